import { describe, expect, it } from 'vitest';
import shared from '../../../testdata/order_totals.json';
import { tradeFigures } from './tradeTotals';

interface SharedCase {
  name: string;
  local: boolean;
  items: { qty: string | number; rate: string | number; gst: string | number }[];
  expect: {
    items: { taxable: number; cgst: number; sgst: number; igst: number }[];
    taxable: number;
    cgst: number;
    sgst: number;
    igst: number;
    total: number;
    rounded_total: number;
  };
}

describe('order and estimate totals (cases shared with the server)', () => {
  it.each((shared.cases as SharedCase[]).map((c) => [c.name, c] as const))('%s', (_name, c) => {
    const figures = tradeFigures(
      c.items.map((item) => ({ qty: item.qty, rate: item.rate, taxRate: item.gst })),
      c.local,
    );
    expect(figures.lines.map((line) => ({
      taxable: Number(line.taxable),
      cgst: Number(line.cgst),
      sgst: Number(line.sgst),
      igst: Number(line.igst),
    }))).toEqual(c.expect.items);
    expect(Number(figures.taxable)).toBe(c.expect.taxable);
    expect(Number(figures.cgst)).toBe(c.expect.cgst);
    expect(Number(figures.sgst)).toBe(c.expect.sgst);
    expect(Number(figures.igst)).toBe(c.expect.igst);
    expect(Number(figures.total)).toBe(c.expect.total);
    expect(Number(figures.roundedTotal)).toBe(c.expect.rounded_total);
  });
});
