import { describe, expect, it } from 'vitest';
import sharedViews from '../../../testdata/stock_views.json';
import { categoryNames, filterStockLines, itemLedgerRows, quantityOrDash, quantityText, stockRows, stockTotals, type StockLine } from './stockModel';

// The cases the server's tests read too (testdata/stock_views.json).
describe('group and category totals, as the server totals them', () => {
  it.each(sharedViews.cases.map((c) => [c.what, c] as const))('%s', (_what, c) => {
    const figures = (rows: ReturnType<typeof stockRows>) =>
      rows.map(({ name, opening, inwards, outwards, closing }) => ({ name, opening, inwards, outwards, closing }));
    expect(figures(stockRows(c.lines, 'Groups'))).toEqual(c.groups);
    expect(figures(stockRows(c.lines, 'Categories'))).toEqual(c.categories);
  });
});

const LINES: StockLine[] = [
  { item_id: 1, item_name: 'Cotton Shirt', item_group: 'Garments', item_category: 'Shirts, Summer', item_size: 'XL', opening: '10', inwards: 5, outwards: 3, closing: 12 },
  { item_id: 2, item_name: 'Denim Jeans', item_group: 'Garments', item_category: 'Jeans', item_size: 'M', opening: 0, inwards: 0, outwards: 0, closing: 0 },
  { item_name: 'Loose Sugar', item_group: '', item_category: '', item_size: '', opening: 0, inwards: 40, outwards: 43, closing: -3 },
];

describe('filters', () => {
  it.each([
    ['an empty search keeps everything', '', '', ['Cotton Shirt', 'Denim Jeans', 'Loose Sugar']],
    ['the name, any case', 'JEANS', '', ['Denim Jeans']],
    ['the group', 'garments', '', ['Cotton Shirt', 'Denim Jeans']],
    ['the category', 'summer', '', ['Cotton Shirt']],
    ['the size filter on its own', '', 'x', ['Cotton Shirt']],
    ['both together', 'garments', 'm', ['Denim Jeans']],
    ['a comparison asks the closing quantity', '< 0', '', ['Loose Sugar']],
    ['>= 12 takes the equal one', '>= 12', '', ['Cotton Shirt']],
  ])('%s', (_case, search, size, names) => {
    expect(filterStockLines(LINES, search, size).map((line) => line.item_name)).toEqual(names);
  });

  it('items keep the server order; a line without item_id opens no ledger', () => {
    const rows = stockRows(LINES, 'Items');
    expect(rows.map((row) => row.name)).toEqual(['Cotton Shirt', 'Denim Jeans', 'Loose Sugar']);
    expect(rows.map((row) => row.itemId)).toEqual([1, 2, null]);
    expect(rows[0].opening).toBe(10);
  });

  it('the grand total sums the rows shown', () => {
    expect(stockTotals(stockRows(filterStockLines(LINES, 'garments', ''), 'Items'))).toEqual({ opening: 10, inwards: 5, outwards: 3, closing: 12 });
  });
});

describe('category names', () => {
  it.each([
    ['Shirts, Summer', ['Shirts', 'Summer']],
    ['', ['Uncategorized']],
    [null, ['Uncategorized']],
    ['Not Applicable', ['Not Applicable']],
  ])('%s', (text, names) => expect(categoryNames(text)).toEqual(names));
});

describe('quantities', () => {
  it.each([
    [2.5, '2.50'],
    [1.23456, '1.235'],
    [123456.5, '1,23,456.50'],
    [-3, '-3.00'],
    [0, '0.00'],
  ])('%s shows %s', (value, shown) => expect(quantityText(value)).toBe(shown));

  it('zero shows as a dash where the screen says so', () => {
    expect(quantityOrDash(0)).toBe('-');
    expect(quantityOrDash(4)).toBe('4.00');
  });
});

describe('item ledger lines', () => {
  const movements = [
    { vch_date: '2025-04-10T00:00:00', party_name: 'Gupta Wholesale', vch_type: 'Purchase', vch_no: '7', inward: 10, outward: 0 },
    { vch_date: '', party_name: '', vch_type: '', vch_no: '', inward: 0, outward: '2.5' },
    { vch_date: '2025-04-12', party_name: 'Agarwal Kirana', vch_type: 'Sales', vch_no: '8', inward: 0.1, outward: 0.2 },
  ];

  it.each([
    ['a positive opening stands under inward', 5, { inward: 5, outward: 0, balance: 5 }, [15, 12.5, 12.4]],
    ['a negative opening stands as a positive outward', -3, { inward: 0, outward: 3, balance: -3 }, [7, 4.5, 4.4]],
    ['a zero opening still heads the movements', 0, { inward: 0, outward: 0, balance: 0 }, [10, 7.5, 7.4]],
  ])('%s', (_case, opening, first, balances) => {
    const rows = itemLedgerRows(opening, movements, '2025-05-01');
    expect(rows[0]).toMatchObject({ opening: true, party: 'Opening Balance', date: '-', vchType: '-', vchNo: '-', ...first });
    expect(rows.slice(1).map((row) => row.balance)).toEqual(balances);
  });

  it('missing fields read as today, Unknown and "-"', () => {
    const [, first, second] = itemLedgerRows(0, movements, '2025-05-01');
    expect(first.date).toBe('2025-04-10');
    expect(second).toMatchObject({ date: '2025-05-01', party: 'Unknown', vchType: '-', vchNo: '-', outward: 2.5 });
  });

  it('no movements and no opening: no lines at all', () => {
    expect(itemLedgerRows(0, [], '2025-05-01')).toEqual([]);
    expect(itemLedgerRows(2, [], '2025-05-01')).toHaveLength(1);
  });
});
