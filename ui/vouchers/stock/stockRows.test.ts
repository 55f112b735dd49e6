import { describe, expect, it } from 'vitest';
import {
  blankChallanLine,
  blankJournalRow,
  blankVerificationRow,
  challanLinesToSend,
  chooseVerifiedItem,
  countVerifiedItem,
  itemChoiceLabel,
  journalGridsFromSaved,
  removeChallanLine,
  rowsToAdjust,
  setChallanLine,
  setJournalRow,
  verificationDifference,
  withoutRow,
  type StockItem,
} from './stockRows';

const items: StockItem[] = [
  { item_id: 7, item_name: 'Sugar', opening_value: 45, current_stock: 10, unit: 'Kg' },
  { item_id: 8, item_name: 'Salt', opening_value: '', current_stock: null, unit: '' },
];

function ids() {
  let next = 100;
  return () => next++;
}

describe('stock journal rows', () => {
  it.each([
    ['choosing an item takes its name and selling rate', [['itemId', '7']], { itemName: 'Sugar', rate: '45', amount: 0 }],
    ['a quantity then gives quantity × rate', [['itemId', '7'], ['qty', '5']], { amount: 225 }],
    ['an item without a selling rate has rate 0 and amount 0', [['itemId', '8'], ['qty', '5']], { rate: '0', amount: 0 }],
    ['a typed rate replaces it', [['itemId', '8'], ['qty', '5'], ['rate', '12.5']], { amount: 62.5 }],
    ['"-- Select --" clears the item', [['itemId', '7'], ['itemId', '']], { itemName: '', rate: '0' }],
  ] as const)('%s', (_name, edits, expected) => {
    let row = blankJournalRow(1);
    for (const [field, value] of edits) row = setJournalRow(row, field, value, items);
    expect(row).toMatchObject(expected);
  });

  it('keeps the only row when it is removed, and removes one of two', () => {
    expect(withoutRow([blankJournalRow(1)], 1)).toHaveLength(1);
    expect(withoutRow([blankJournalRow(1), blankJournalRow(2)], 1).map((r) => r.id)).toEqual([2]);
  });

  it('splits a saved journal into its grids, with an empty row for an empty side', () => {
    const grids = journalGridsFromSaved([{ item_id: 7, item_name: 'Sugar', qty: 2, rate: 50.5, side: 'source' }]);
    expect(grids.source).toMatchObject([{ itemId: '7', itemName: 'Sugar', qty: '2', amount: 101 }]);
    expect(grids.destination).toEqual([blankJournalRow(1)]);
  });

  it('labels an item with its stock and unit', () => {
    expect(itemChoiceLabel(items[0])).toBe('Sugar --- 📦 Stock: 10 Kg');
    expect(itemChoiceLabel(items[1])).toBe('Salt --- 📦 Stock: 0 Nos');
  });
});

describe('challan lines', () => {
  it.each([
    ['an exact item name sets the selling rate and appends a row', 0, 'name', 'Sugar', { rate: '45', amount: 0 }, 2],
    ['a name that is no item keeps the rate', 0, 'name', 'Sug', { rate: '', amount: 0 }, 2],
    ['a quantity does not append', 0, 'qty', '3', { amount: 0 }, 1],
  ] as const)('%s', (_name, index, field, value, expected, length) => {
    const lines = setChallanLine([blankChallanLine(1)], index, field, value, items, ids());
    expect(lines[index]).toMatchObject(expected);
    expect(lines).toHaveLength(length);
  });

  it('gives 5 × the selling rate for a quantity of 5', () => {
    const newId = ids();
    let lines = setChallanLine([blankChallanLine(1)], 0, 'name', 'Sugar', items, newId);
    lines = setChallanLine(lines, 0, 'qty', '5', items, newId);
    expect(lines[0].amount).toBe(225);
    expect(challanLinesToSend(lines)).toEqual([{ item_name: 'Sugar', qty: '5', rate: '45' }]);
  });

  it('replaces the only line by a new one, and removes one of two', () => {
    const only = removeChallanLine([{ ...blankChallanLine(1), name: 'Sugar', qty: '2', amount: 90 }], 0, ids());
    expect(only).toEqual([blankChallanLine(100)]);
    expect(removeChallanLine([blankChallanLine(1), blankChallanLine(2)], 0, ids()).map((l) => l.id)).toEqual([2]);
  });
});

describe('physical stock rows', () => {
  it.each([
    ['counted 7 of 10', '7', -3, '-3 (Short)'],
    ['counted 12 of 10', '12', 2, '+2 (Excess)'],
    ['a cleared count', '', -10, '-10 (Short)'],
    ['counted as in the books', '10', 0, 'Matched'],
  ])('%s', (_name, typed, diff, label) => {
    const row = countVerifiedItem(chooseVerifiedItem(blankVerificationRow(1), items[0]), typed);
    expect(row.diff).toBe(diff);
    expect(verificationDifference(row).text).toBe(label);
  });

  it('keeps decimals: 10.5 counted as 10 is -0.5', () => {
    const row = countVerifiedItem({ ...chooseVerifiedItem(blankVerificationRow(1), items[0]), system_qty: 10.5 }, '10');
    expect(row.diff).toBe(-0.5);
  });

  it('sends only rows with an item and a difference', () => {
    const short = countVerifiedItem(chooseVerifiedItem(blankVerificationRow(1), items[0]), '7');
    const matched = chooseVerifiedItem(blankVerificationRow(2), items[1]);
    expect(rowsToAdjust([short, matched, blankVerificationRow(3)])).toEqual([short]);
  });
});
