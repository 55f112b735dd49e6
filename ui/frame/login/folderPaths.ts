// Moving through folders in the data-path browser. The server may run on
// Windows (drive paths such as C:\Data) or on Linux (/home/a); the browser
// follows the style of the path it is showing. An empty path stands for the
// list of drives (on Linux: the roots the server offers, such as / and the home
// folder).

/** Linux paths are absolute from "/"; anything else is taken as a Windows path. */
export function isPosixPath(path: string): boolean {
  return path.startsWith('/');
}

/** The folder `entry` inside `path`; at the drive list the entry is itself a path. */
export function childPath(path: string, entry: string): string {
  if (path === '') return entry;
  const separator = isPosixPath(path) ? '/' : '\\';
  return path.endsWith(separator) ? path + entry : path + separator + entry;
}

/**
 * One level up; '' means the drive list.
 * - Windows: a drive ("C:" or "C:\", at most 3 characters) goes to the drive
 *   list; otherwise cut before the last "\" ("C:\Data" → "C:"), keeping the "\"
 *   when nothing would be left before it.
 * - Linux: "/" goes to the roots list; otherwise the parent ("/home/a" →
 *   "/home", "/home" → "/").
 */
export function parentPath(path: string): string {
  if (isPosixPath(path)) {
    const trimmed = path.replace(/\/+$/, '');
    if (trimmed === '') return '';
    const cut = trimmed.lastIndexOf('/');
    return cut <= 0 ? '/' : trimmed.slice(0, cut);
  }
  if (path.length <= 3) return '';
  const cut = path.lastIndexOf('\\');
  if (cut === -1) return '';
  const before = path.slice(0, cut);
  return before === '' ? path.slice(0, cut + 1) : before;
}
