import { describe, expect, it } from 'vitest';
import { gstinCheckCharacter, gstinProblem } from './gstin';

describe('gstinProblem', () => {
  it.each([
    ['', ''],
    ['   ', ''],
    ['27AAPFU0939F1ZV', ''],
    ['27aapfu0939f1zv ', ''],
    // A UIN carries another identifier in characters 3 to 12 under the same check character.
    ['0717UNO00157UNO', ''],
    ['23AAACB1234F1ZX', "The GSTIN's last character does not match: please check it for a typing mistake."],
    ['27AAPFU0939F1ZW', "The GSTIN's last character does not match: please check it for a typing mistake."],
    ['27AAPFU0939F1Z', 'A GSTIN has exactly 15 characters.'],
    ['27AAPFU0939F1ZVV', 'A GSTIN has exactly 15 characters.'],
    ['27AAPFU0939F-ZV', 'A GSTIN has only the letters A-Z and the digits 0-9.'],
    ['00AAPFU0939F1ZV', 'The GSTIN does not start with a known state code.'],
  ])('%j: %j', (typed, problem) => {
    expect(gstinProblem(typed)).toBe(problem);
  });

  it('computes the check character of the first 14 characters', () => {
    expect(gstinCheckCharacter('23AAACB1234F1Z')).toBe('H');
    expect(gstinCheckCharacter('27AAPFU0939F1Z')).toBe('V');
    expect(gstinCheckCharacter('27aapfu0939f1z')).toBeNull();
  });
});
