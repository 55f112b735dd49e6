import { describe, expect, it } from 'vitest';
import { numberText } from './numberText';

describe('what a number field lets through', () => {
  it.each([
    ['digits', '1250', {}, '1250'],
    ['one decimal point', '12.50', {}, '12.50'],
    ['a starting point', '.5', {}, '.5'],
    ['a second point is dropped', '1.2.3', {}, '1.23'],
    ['a word leaves nothing', 'rice', {}, ''],
    ['an exponent is no number here', '1e5', {}, '15'],
    ['a plus sign', '+12', {}, '12'],
    ['grouping commas of a pasted figure', '1,23,456.78', {}, '123456.78'],
    ['blanks', ' 12 ', {}, '12'],
    ['a minus where negatives are not allowed', '-5', {}, '5'],
    ['a leading minus where they are', '-5', { negative: true }, '-5'],
    ['a lone minus while typing', '-', { negative: true }, '-'],
    ['a minus after digits', '5-', { negative: true }, '5'],
    ['a second minus', '--5', { negative: true }, '-5'],
    ['a minus and a point', '-.5', { negative: true }, '-.5'],
    ['letters around a negative figure', 'x-1a.5b', { negative: true }, '-1.5'],
    ['Devanagari digits are not read as figures', '१२', {}, ''],
    ['empty', '', {}, ''],
  ])('%s: %j gives %j', (_title, typed, rules, kept) => {
    expect(numberText(typed, rules)).toBe(kept);
  });
});
