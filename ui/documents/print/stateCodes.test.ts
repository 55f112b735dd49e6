import { describe, expect, it } from 'vitest';
import { stateCode, stateCodeEntries } from './stateCodes';

describe('stateCode', () => {
  it.each<[unknown, string]>([
    ['Madhya Pradesh', '23'],
    ['Gujarat', '24'],
    ['  GUJARAT  ', '24'],
    ['jammu and kashmir', '01'],
    ['Andhra Pradesh', '28'],
    ['Telangana', '36'],
    ['Ladakh', '38'],
    ['Daman and Diu', '25'],
    ['Dadra and Nagar Haveli', '26'],
    ['Andaman and Nicobar Islands', '35'],
    // Outside the table.
    ['California', '-'],
    ['Dadra and Nagar Haveli and Daman and Diu', '-'],
    ['', '-'],
    ['   ', '-'],
    [undefined, '-'],
    [null, '-'],
    [23, '-'],
    ['constructor', '-'],
  ])('%j gives %s', (name, code) => {
    expect(stateCode(name)).toBe(code);
  });

  it('has 37 states, one code each, with no 37 or 97', () => {
    const codes = stateCodeEntries().map(([, code]) => code);
    expect(codes).toHaveLength(37);
    expect(new Set(codes).size).toBe(37);
    expect(codes).not.toContain('37');
    expect(codes).not.toContain('97');
    expect(codes.every((code) => /^\d{2}$/.test(code))).toBe(true);
  });
});
