import { describe, expect, it } from 'vitest';
import { childPath, parentPath } from './folderPaths';

describe('folder browser paths', () => {
  it.each([
    ['drive list → the drive itself (Windows)', '', 'C:\\', 'C:\\'],
    ['drive list → a root (Linux)', '', '/home/asha', '/home/asha'],
    ['Windows path ending in "\\"', 'C:\\', 'Data', 'C:\\Data'],
    ['Windows path', 'C:\\Data', 'Tavrello', 'C:\\Data\\Tavrello'],
    ['Linux root', '/', 'home', '/home'],
    ['Linux path', '/home', 'asha', '/home/asha'],
    ['Linux path ending in "/"', '/home/asha/', 'books', '/home/asha/books'],
    ['a name with spaces', 'D:\\My Files', 'Tally Data', 'D:\\My Files\\Tally Data'],
  ])('into a folder: %s', (_title, path, entry, expected) => {
    expect(childPath(path, entry)).toBe(expected);
  });

  it.each([
    ['C:\\Data goes to C: (before the last backslash)', 'C:\\Data', 'C:'],
    ['C: (two characters) goes to the drive list', 'C:', ''],
    ['C:\\ (three characters) goes to the drive list', 'C:\\', ''],
    ['a deeper Windows path', 'D:\\Accounts\\2025\\Tavrello', 'D:\\Accounts\\2025'],
    ['a path whose only backslash is first keeps it', '\\Data', '\\'],
    ['Linux: /home/a goes to /home', '/home/a', '/home'],
    ['Linux: /home goes to /', '/home', '/'],
    ['Linux: / goes to the roots list', '/', ''],
    ['Linux: a trailing slash is not a level', '/home/asha/', '/home'],
    ['Linux: a short path is still a path (no drive rule)', '/ab', '/'],
  ])('up: %s', (_title, path, expected) => {
    expect(parentPath(path)).toBe(expected);
  });
});
