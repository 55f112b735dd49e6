import { describe, expect, it } from 'vitest';
import { amountInWords, amountWithPaiseInWords } from './amountInWords';

describe('amountInWords', () => {
  it.each<[unknown, string]>([
    [1864, 'ONE THOUSAND EIGHT HUNDRED AND SIXTY FOUR ONLY'],
    [123456789, 'TWELVE CRORE THIRTY FOUR LAKH FIFTY SIX THOUSAND SEVEN HUNDRED AND EIGHTY NINE ONLY'],
    [100, 'ONE HUNDRED ONLY'],
    [20, 'TWENTY ONLY'],
    [1010, 'ONE THOUSAND AND TEN ONLY'],
    [2000000, 'TWENTY LAKH ONLY'],
    [1000000000, 'Overflow'],
    // Around the edges of the groups.
    [1, 'ONE ONLY'],
    [19, 'NINETEEN ONLY'],
    [99, 'NINETY NINE ONLY'],
    [101, 'ONE HUNDRED AND ONE ONLY'],
    [1000, 'ONE THOUSAND ONLY'],
    [100000, 'ONE LAKH ONLY'],
    [10000000, 'ONE CRORE ONLY'],
    [999999999, 'NINETY NINE CRORE NINETY NINE LAKH NINETY NINE THOUSAND NINE HUNDRED AND NINETY NINE ONLY'],
    [11011011, 'ONE CRORE TEN LAKH ELEVEN THOUSAND AND ELEVEN ONLY'],
    // A whole amount sent as text is spelled like the number.
    ['1864', 'ONE THOUSAND EIGHT HUNDRED AND SIXTY FOUR ONLY'],
  ])('%s', (amount, words) => {
    expect(amountInWords(amount)).toBe(words);
  });

  it.each<[string, unknown]>([
    ['nothing', undefined],
    ['null', null],
    ['empty text', ''],
    ['zero', 0],
    ['zero as text', '0'],
    ['not a number', Number.NaN],
    ['letters', 'abc'],
    ['paise', 1863.7],
    ['paise as text', '1863.70'],
    ['a negative amount', -500],
  ])('%s gives empty text', (_case, amount) => {
    expect(amountInWords(amount)).toBe('');
  });

  it('a ten-character amount with paise overflows before it is read', () => {
    expect(amountInWords('1234567.89')).toBe('Overflow');
  });
});

describe('amountWithPaiseInWords', () => {
  it.each<[unknown, string]>([
    [1864, 'ONE THOUSAND EIGHT HUNDRED AND SIXTY FOUR ONLY'],
    ['5000.00', 'FIVE THOUSAND ONLY'],
    [1864.5, 'ONE THOUSAND EIGHT HUNDRED AND SIXTY FOUR AND FIFTY PAISE ONLY'],
    ['2000000.05', 'TWENTY LAKH AND FIVE PAISE ONLY'],
    [0.75, 'SEVENTY FIVE PAISE ONLY'],
    [100.1, 'ONE HUNDRED AND TEN PAISE ONLY'],
    [1000000000.5, 'Overflow'],
    [0, ''],
    [-12.5, ''],
    ['abc', ''],
  ])('%s', (amount, words) => {
    expect(amountWithPaiseInWords(amount)).toBe(words);
  });
});
