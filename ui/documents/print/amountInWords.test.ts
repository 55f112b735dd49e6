import { describe, expect, it } from 'vitest';
import { amountInWords } from './amountInWords';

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
