// The totals of an order or estimate, with the invoice arithmetic of the
// server (figures.ts): each line's taxable value and tax to the paisa, local
// supply split into CGST and SGST, and the total rounded to a whole rupee,
// halves up. The shared cases in testdata/order_totals.json hold the screen
// and the server to the same figures.

import { goodsAmountPaise, halvesOf, roundToRupeePaise, rupeesOf, taxPaise } from '../invoice/figures';

/** One row of the entry grid. */
export interface TradeLine {
  id: number;
  item_id: string;
  item_name: string;
  size: string;
  qty: number | string;
  rate: number | string;
  taxRate: number | string;
}

let nextLineId = 1;

export function blankTradeLine(): TradeLine {
  return { id: nextLineId++, item_id: '', item_name: '', size: '', qty: 1, rate: 0, taxRate: 0 };
}

export interface TradeFigures {
  lines: { taxable: bigint; cgst: bigint; sgst: bigint; igst: bigint }[];
  taxable: bigint;
  cgst: bigint;
  sgst: bigint;
  igst: bigint;
  total: bigint;
  /** What the document saves as its total: the total to a whole rupee. */
  roundedTotal: bigint;
}

export function tradeFigures(lines: readonly Pick<TradeLine, 'qty' | 'rate' | 'taxRate'>[], local: boolean): TradeFigures {
  const figures: TradeFigures = { lines: [], taxable: 0n, cgst: 0n, sgst: 0n, igst: 0n, total: 0n, roundedTotal: 0n };
  for (const line of lines) {
    const taxable = goodsAmountPaise(line.qty, line.rate, 0);
    const tax = taxPaise(taxable, line.taxRate);
    const { cgst, sgst } = local ? halvesOf(tax) : { cgst: 0n, sgst: 0n };
    const igst = local ? 0n : tax;
    figures.lines.push({ taxable, cgst, sgst, igst });
    figures.taxable += taxable;
    figures.cgst += cgst;
    figures.sgst += sgst;
    figures.igst += igst;
  }
  figures.total = figures.taxable + figures.cgst + figures.sgst + figures.igst;
  figures.roundedTotal = roundToRupeePaise(figures.total);
  return figures;
}

/** A line's value (quantity × rate) in rupees, as the grid shows it. */
export function lineValue(line: Pick<TradeLine, 'qty' | 'rate'>): number {
  return rupeesOf(goodsAmountPaise(line.qty, line.rate, 0));
}

export { rupeesOf };
