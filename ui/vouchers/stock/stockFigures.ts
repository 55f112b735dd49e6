// The figures of the inventory voucher screens (stock journal, delivery and
// receipt notes, physical stock), computed as the server books them: a
// line's amount is quantity × rate, each read from its decimal text exactly
// and rounded to the paisa once (the invoice arithmetic of
// documents/invoice/figures); totals are sums of line figures; quantities
// are kept in thousandths, as the stock tables keep them. The cases of
// testdata/stock_voucher_lines.json hold both sides to the same figures.

import { goodsAmountPaise, microOf } from '../../documents/invoice/figures';

/** A goods row as typed: quantity and rate as text (or numbers from a loaded voucher). */
export interface TypedGoods {
  qty: unknown;
  rate: unknown;
}

/** The row's amount in paise: quantity × rate; empty or unreadable figures count as 0. */
export function lineAmountPaise(row: TypedGoods): bigint {
  return goodsAmountPaise(row.qty, row.rate, 0);
}

/** A typed quantity in thousandths of a unit, rounded half away from zero. */
export function quantityMilli(qty: unknown): bigint {
  const micro = microOf(qty);
  const magnitude = ((micro < 0n ? -micro : micro) + 500n) / 1000n;
  return micro < 0n ? -magnitude : magnitude;
}

export interface GoodsTotals {
  qtyMilli: bigint;
  amountPaise: bigint;
}

/** The quantity and amount totals of a grid. */
export function goodsTotals(rows: readonly TypedGoods[]): GoodsTotals {
  let qtyMilli = 0n;
  let amountPaise = 0n;
  for (const row of rows) {
    qtyMilli += quantityMilli(row.qty);
    amountPaise += lineAmountPaise(row);
  }
  return { qtyMilli, amountPaise };
}

/** Paise as the rupee number a message or a field shows. */
export function rupeesOf(paise: bigint): number {
  return Number(paise) / 100;
}

/** Thousandths as the unit number a field shows. */
export function unitsOf(milli: bigint): number {
  return Number(milli) / 1000;
}

/** Counted less the system quantity, in thousandths; a cleared count is a count of nothing. */
export function physicalDifferenceMilli(systemQty: unknown, physicalQty: unknown): bigint {
  return quantityMilli(physicalQty) - quantityMilli(systemQty);
}

export type DifferenceTone = 'excess' | 'short' | 'matched' | 'none';

/** How the difference column shows a row: "+2 (Excess)", "-3 (Short)", "Matched", or "-" without an item. */
export function differenceLabel(diff: number, hasItem: boolean): { text: string; tone: DifferenceTone } {
  if (!hasItem) return { text: '-', tone: 'none' };
  if (diff > 0) return { text: `+${diff} (Excess)`, tone: 'excess' };
  if (diff < 0) return { text: `${diff} (Short)`, tone: 'short' };
  return { text: 'Matched', tone: 'matched' };
}
