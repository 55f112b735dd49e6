import { describe, expect, it } from 'vitest';
import { offeredLevels, shownFigure, typedFigure, visiblePriceRows, type PriceRow } from './priceListRows';

const row = (item_id: number, item_name: string, standard_rate: number | null, custom_rate = 0): PriceRow => ({
  item_id,
  item_name,
  item_group: item_id % 2 === 0 ? 'Grocery' : 'Bakery',
  standard_rate,
  custom_rate,
  discount: 0,
});

// Thirty items named without digits; item 7 sells at 57, item 12 has the level rate 250.
const letters = (index: number) => String.fromCharCode(65 + Math.floor(index / 26), 65 + (index % 26));
const rows = Array.from({ length: 30 }, (_, index) => row(index + 1, `Item ${letters(index)}`, index === 6 ? 57 : 10, index === 11 ? 250 : 0));
const everyPosition = rows.map((_, index) => index + 1);

describe('price list search', () => {
  it.each<[string, string, number[]]>([
    ['an empty search shows every row', '', everyPosition],
    ['5 finds positions 5, 15, 25 and the rates holding a 5', '5', [5, 7, 12, 15, 25]],
    ['a group, case aside', 'BAKERY', everyPosition.filter((position) => position % 2 === 1)],
    ['a name, case aside', 'item ab', [2]],
    ['an absent level rate reads 0', '0', everyPosition],
  ])('%s', (_case, search, positions) => {
    expect(visiblePriceRows(rows, search).map((entry) => entry.position)).toEqual(positions);
  });

  it('keeps each row\'s position in the whole list', () => {
    expect(visiblePriceRows(rows, 'grocery')[0]).toEqual({ position: 2, row: rows[1] });
  });
});

describe('typed rates', () => {
  it.each<[string, number]>([
    ['', 0],
    ['  ', 0],
    ['abc', 0],
    ['42.5', 42.5],
    ['0', 0],
  ])('%j is read as %d', (typed, value) => expect(typedFigure(typed)).toBe(value));

  it('a cleared rate shows an empty input', () => {
    expect(shownFigure(typedFigure(''))).toBe('');
    expect(shownFigure(46.5)).toBe('46.5');
  });
});

describe('levels offered', () => {
  it.each<[string, string[], string[], string[]]>([
    ['the server adds its levels after this PC\'s', ['Wholesale', 'Retail'], ['Dealer', 'wholesale'], ['Wholesale', 'Retail', 'Dealer']],
    ['a level only this PC names stays', ['Wholesale', 'Distributor'], ['Wholesale'], ['Wholesale', 'Distributor']],
  ])('%s', (_case, local, server, expected) => expect(offeredLevels(local, server)).toEqual(expected));
});
