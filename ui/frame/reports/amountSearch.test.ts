import { describe, expect, it } from 'vitest';
import { amountSearch, parseAmountComparison, type SearchableLine } from './amountSearch';

const sale: SearchableLine = { amounts: [0, 1500, 2500], texts: ['1/4/2025', 'S/001', 'Sales', 'Verma Agencies', '1,500.00'] };
const rent: SearchableLine = { amounts: [1000, 0, 1500], texts: ['2/4/2025', 'P/007', 'Payment', 'Office Rent', 'cash paid'] };

describe('amountSearch', () => {
  it.each([
    ['> 1000', { operator: '>', value: 1000 }],
    ['>=1000', { operator: '>=', value: 1000 }],
    ['  <= 12.5 ', { operator: '<=', value: 12.5 }],
    ['=1500', { operator: '=', value: 1500 }],
    ['<0', { operator: '<', value: 0 }],
    ['1,500', null],
    ['> 1,000', null],
    ['>abc', null],
    ['=> 10', null],
    ['> 10.', null],
  ])('reads %j as %j', (text, expected) => {
    expect(parseAmountComparison(text)).toEqual(expected);
  });

  it.each([
    // search, everyWord, [sale matches, rent matches]
    ['', false, [true, true]],
    ['   ', false, [true, true]],
    ['> 1000', false, [true, true]], // the sale's outward 1500 counts though its inward is 0
    ['>1500', false, [true, false]],
    ['>= 1500', false, [true, true]],
    ['< 1', false, [true, true]], // a zero amount is an amount too
    ['= 2500', false, [true, false]],
    ['=1000', false, [false, true]],
    ['1,500', false, [true, false]], // a text search: finds the formatted amount
    ['VERMA', false, [true, false]],
    ['s/00', false, [true, false]],
    ['rent cash', false, [false, false]], // the whole text must occur in one field
    ['rent cash', true, [false, true]], // every word somewhere in the line
    ['cash rent', true, [false, true]],
    ['rent sales', true, [false, false]],
  ] as const)('%j (every word: %s) keeps %j', (search, everyWord, expected) => {
    const matches = amountSearch(search, { everyWord });
    expect([matches(sale), matches(rent)]).toEqual(expected);
  });
});
