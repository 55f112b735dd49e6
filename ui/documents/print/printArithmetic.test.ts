import { describe, expect, it } from 'vitest';
import {
  computePrintFigures,
  halfRateText,
  homeState,
  isLocalSupply,
  printsLocal,
  roundOffText,
  roundToRupee,
  type PrintItem,
} from './printArithmetic';

const MP = 'Madhya Pradesh';
const goods = (qty: unknown, rate: unknown, tax: unknown, extra: PrintItem = {}): PrintItem => ({
  item_name: 'Item',
  unit: 'Nos',
  qty,
  rate,
  tax_percent: tax,
  ...extra,
});
const lumpSum = (name: string, amount: number, tax: number, field: 'amount' | 'total' = 'total'): PrintItem => ({
  item_name: name,
  unit: 'L/S',
  qty: 1,
  rate: amount,
  tax_percent: tax,
  [field]: amount,
});

describe('computePrintFigures', () => {
  it('a buyer in another state pays IGST on every line', () => {
    const figures = computePrintFigures([goods(2, 500, 18)], 'Gujarat', MP);
    expect(figures).toMatchObject({ local: false, totalTaxable: 1000, cgst: 0, sgst: 0, igst: 180, roundedTotal: 1180 });
  });

  it('a buyer in the company state pays CGST and SGST halves', () => {
    const figures = computePrintFigures([goods(2, 500, 18)], 'madhya pradesh', MP);
    expect(figures).toMatchObject({ local: true, cgst: 90, sgst: 90, igst: 0, roundedTotal: 1180 });
  });

  it('an empty quantity counts as one', () => {
    const [row] = computePrintFigures([goods('', 100, 18)], '', MP).goodsRows;
    expect(row).toMatchObject({ quantity: 1, net: 100, tax: 18, total: 118 });
  });

  it.each<[string, PrintItem, number]>([
    ['discount percent of quantity × rate', goods(10, 50, 0, { discount: 10 }), 450],
    ['a missing rate', goods(3, undefined, 18), 0],
    ['quantity zero', goods(0, 40, 0), 40],
    ['numeric texts', goods('2.5', '10', '0', { discount: '20' }), 20],
    ['unreadable quantity', goods('abc', 70, 0), 70],
  ])('goods net: %s', (_case, item, net) => {
    expect(computePrintFigures([item], '', MP).goodsRows[0].net).toBeCloseTo(net, 10);
  });

  it('untaxed freight is shared by the goods in proportion to their nets and listed by name', () => {
    const figures = computePrintFigures(
      [goods(2, 150, 5), goods(1, 100, 18), lumpSum('Freight', 100, 0)],
      '',
      MP,
    );
    expect(figures.totalTaxable).toBeCloseTo(500, 10);
    expect(figures.rateSummary).toEqual([
      { rate: 5, taxable: 375, tax: 18.75 },
      { rate: 18, taxable: 125, tax: 22.5 },
    ]);
    expect(figures.cgst).toBeCloseTo(20.625, 10);
    expect(figures.sgst).toBeCloseTo(20.625, 10);
    // The item table shows each line without its share.
    expect(figures.goodsRows.map((row) => [row.net, row.tax, row.total])).toEqual([
      [300, 15, 315],
      [100, 18, 118],
    ]);
    expect(figures.lumpSumRows).toEqual([{ name: 'Freight', amount: 100 }]);
    expect(figures.exactTotal).toBeCloseTo(541.25, 10);
    expect(figures.roundedTotal).toBe(541);
    expect(figures.roundOff).toBeCloseTo(-0.25, 10);
  });

  it('a lump sum alone at GST 0 stands untaxed', () => {
    const figures = computePrintFigures([lumpSum('Consulting', 1000, 0)], '', MP);
    expect(figures).toMatchObject({ totalTaxable: 1000, exactTotal: 1000, roundedTotal: 1000, roundOff: 0 });
    expect(figures.rateSummary).toEqual([]);
  });

  it('a taxed lump sum adds its own tax, negative for a negative amount', () => {
    const figures = computePrintFigures(
      [goods(1, 1000, 18), lumpSum('Packing', 200, 18, 'amount'), lumpSum('Discount', -100, 18)],
      'Gujarat',
      MP,
    );
    expect(figures.totalTaxable).toBe(1100);
    expect(figures.igst).toBeCloseTo(198, 10);
    expect(figures.rateSummary).toEqual([{ rate: 18, taxable: 1100, tax: 198 }]);
    expect(figures.lumpSumRows).toEqual([
      { name: 'Packing', amount: 200 },
      { name: 'Discount', amount: -100 },
    ]);
  });

  it('a lump sum reads `amount` before `total`', () => {
    const line = { ...lumpSum('Freight', 100, 0, 'amount'), total: 999 };
    expect(computePrintFigures([line], '', MP).totalTaxable).toBe(100);
  });

  it('rounds a total of 1,863.70 up to 1,864 with +0.30 whatever the settings say', () => {
    const figures = computePrintFigures([goods(1, 1863.7, 0)], '', MP);
    expect(figures.roundedTotal).toBe(1864);
    expect(roundOffText(figures.roundOff)).toBe('+0.30');
  });

  it('lists the rates lowest first', () => {
    const figures = computePrintFigures([goods(1, 100, 18), goods(1, 100, 5), goods(1, 100, 12), goods(1, 100, 0)], '', MP);
    expect(figures.rateSummary.map((row) => row.rate)).toEqual([5, 12, 18]);
  });

  it('an empty document prints zeros', () => {
    expect(computePrintFigures([], '', MP)).toMatchObject({ totalTaxable: 0, roundedTotal: 0, goodsRows: [], lumpSumRows: [] });
  });
});

describe('home state and supply', () => {
  it.each<[unknown, string]>([
    ['Gujarat', 'Gujarat'],
    ['', MP],
    ['  ', MP],
    [undefined, MP],
    [42, MP],
  ])('home state of %j is %s', (state, home) => {
    expect(homeState(state)).toBe(home);
  });

  it.each<[unknown, string, boolean]>([
    ['', MP, true],
    [undefined, MP, true],
    ['MADHYA PRADESH', MP, true],
    [' Madhya Pradesh ', MP, true],
    ['Gujarat', MP, false],
    ['Gujarat', 'gujarat', true],
  ])('buyer %j, company %s: local %s', (buyer, company, local) => {
    expect(isLocalSupply(buyer, company)).toBe(local);
  });

  // The books' own decision wins: an export or an SEZ unit has no state, or
  // the company's, and is still interstate.
  it.each<[unknown, unknown, boolean]>([
    [false, '', false],
    [false, 'Madhya Pradesh', false],
    [true, 'Gujarat', true],
    [undefined, 'Gujarat', false],
    [undefined, '', true],
    ['false', '', true],
  ])('saved is_local %j, buyer %j: local %s', (saved, buyer, local) => {
    expect(printsLocal(saved, buyer, MP)).toBe(local);
    const figures = computePrintFigures([goods(2, 500, 18)], buyer, MP, saved);
    expect(figures).toMatchObject(local ? { local, cgst: 90, sgst: 90, igst: 0 } : { local, cgst: 0, sgst: 0, igst: 180 });
  });
});

describe('rounding texts', () => {
  it.each<[number, number]>([
    [0.5, 1],
    [1.5, 2],
    [2.49, 2],
    [-1.5, -1],
    [1863.4999999999998, 1864],
    [1863.49, 1863],
  ])('roundToRupee(%s) = %s', (amount, rounded) => {
    expect(roundToRupee(amount)).toBe(rounded);
  });

  it.each<[number, string]>([
    [0.3, '+0.30'],
    [-0.25, '-0.25'],
    [0, ''],
    [0.004, ''],
    [-0.004, ''],
    [0.5, '+0.50'],
  ])('roundOffText(%s) = %j', (roundOff, text) => {
    expect(roundOffText(roundOff)).toBe(text);
  });

  it.each<[number, string]>([
    [5, '2.5'],
    [18, '9'],
    [12, '6'],
    [3, '1.5'],
    [0.25, '0.125'],
  ])('half of %s%% is %s', (rate, half) => {
    expect(halfRateText(rate)).toBe(half);
  });
});
