import { describe, expect, it } from 'vitest';
import shared from '../../../testdata/stock_voucher_lines.json';
import { differenceLabel, goodsTotals, lineAmountPaise, physicalDifferenceMilli, quantityMilli } from './stockFigures';

describe('challan and stock journal lines (shared with the server)', () => {
  it.each(shared.lines.map((c) => [c.name, c] as const))('%s', (_name, c) => {
    expect(c.rows.map((row) => Number(lineAmountPaise(row)))).toEqual(c.amounts_paise);
    const totals = goodsTotals(c.rows);
    expect(Number(totals.qtyMilli)).toBe(c.total_qty_milli);
    expect(Number(totals.amountPaise)).toBe(c.total_paise);
  });
});

describe('line rules of the screens', () => {
  it.each([
    ['empty figures count as 0', { qty: '', rate: '' }, 0],
    ['unreadable text counts as 0', { qty: 'abc', rate: '5' }, 0],
    ['numbers from a loaded voucher', { qty: 5, rate: 120 }, 60000],
    ['five at a selling rate', { qty: '5', rate: 45.5 }, 22750],
  ])('%s', (_name, row, paise) => {
    expect(Number(lineAmountPaise(row))).toBe(paise);
  });

  it('sums a grid of two rows as the stock journal shows it (Qty: 5, ₹ 131.00)', () => {
    expect(goodsTotals([{ qty: '2', rate: '50.5' }, { qty: '3', rate: '10' }])).toEqual({ qtyMilli: 5000n, amountPaise: 13100n });
  });

  it('reads quantities to the thousandth, half away from zero', () => {
    expect(quantityMilli('1.0005')).toBe(1001n);
    expect(quantityMilli('-1.0005')).toBe(-1001n);
    expect(quantityMilli('')).toBe(0n);
  });
});

describe('physical stock difference (shared with the server)', () => {
  it.each(shared.physical.map((c) => [c.name, c] as const))('%s', (_name, c) => {
    expect(Number(physicalDifferenceMilli(c.system_qty, c.physical_qty))).toBe(c.diff_milli);
  });

  it.each([
    [-3, true, '-3 (Short)', 'short'],
    [2, true, '+2 (Excess)', 'excess'],
    [-0.5, true, '-0.5 (Short)', 'short'],
    [0, true, 'Matched', 'matched'],
    [0, false, '-', 'none'],
  ])('shows %s as the difference column does', (diff, hasItem, text, tone) => {
    expect(differenceLabel(diff, hasItem)).toEqual({ text, tone });
  });
});
