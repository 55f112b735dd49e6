// The invoice's figures: taxable value, GST split, round-off and grand total.
// Recomputed from every line on each change, line by line in paise exactly as
// the server books them (figures.ts): each line figure rounded to the paisa
// once, the totals the sums of the line figures; then the grand total is
// rounded to a whole rupee when the company rounds invoices.

import { halvesOf, microOf, paiseOf, proportionPaise, roundToRupeePaise, rupeesOf, taxPaise } from './figures';
import { isCountedItemLine, isCountedLedgerLine, type ItemLine, type LedgerLine } from './lines';

export interface InvoiceTotals {
  taxableValue: number;
  cgst: number;
  sgst: number;
  igst: number;
  /** Taxable value plus every tax, before rounding. */
  exactTotal: number;
  roundOff: number;
  grandTotal: number;
}

/** One counted line's figures in paise. Goods carry their amount; a charge spread over the goods has taxable value 0. */
export interface LineFigures {
  amount: bigint;
  taxable: bigint;
  cgst: bigint;
  sgst: bigint;
  igst: bigint;
}

export interface InvoiceFigures {
  /** The counted item lines, in grid order. */
  items: LineFigures[];
  /** The counted ledger lines, in order; a reverse-charge line's tax is its own, not the invoice's. */
  ledgers: LineFigures[];
  taxable: bigint;
  cgst: bigint;
  sgst: bigint;
  igst: bigint;
  total: bigint;
}

export function computeInvoiceFigures(
  itemLines: readonly ItemLine[],
  ledgerLines: readonly LedgerLine[],
  { local }: { local: boolean },
): InvoiceFigures {
  const split = (tax: bigint) => (local ? { ...halvesOf(tax), igst: 0n } : { cgst: 0n, sgst: 0n, igst: tax });
  const items = itemLines.filter(isCountedItemLine);
  const ledgers = ledgerLines.filter(isCountedLedgerLine);
  const amounts = items.map((line) => paiseOf(line.amount));
  const itemBase = amounts.reduce((sum, amount) => sum + amount, 0n);

  // Untaxed charges (freight, packing at 0 %) and untaxed discounts follow the
  // goods: each item line carries its share, in proportion to its amount, and
  // is taxed at its own rate on the result. Shares come from running totals,
  // so they add up to the charges exactly.
  const spread = (line: LedgerLine) => !line.is_rcm && microOf(line.taxRate) === 0n;
  const charges = ledgers.filter(spread).reduce((sum, line) => sum + paiseOf(line.amount), 0n);

  const totals = { taxable: 0n, cgst: 0n, sgst: 0n, igst: 0n };
  const add = (figures: LineFigures, withTax: boolean) => {
    totals.taxable += figures.taxable;
    if (!withTax) return;
    totals.cgst += figures.cgst;
    totals.sgst += figures.sgst;
    totals.igst += figures.igst;
  };

  let running = 0n;
  let sharedSoFar = 0n;
  const itemFigures = items.map((line, index) => {
    const amount = amounts[index];
    let share = 0n;
    if (itemBase > 0n && charges !== 0n) {
      running += amount;
      const sharedNow = proportionPaise(charges, running, itemBase);
      share = sharedNow - sharedSoFar;
      sharedSoFar = sharedNow;
    }
    const taxable = amount + share;
    const figures = { amount, taxable, ...split(taxPaise(taxable, line.taxRate)) };
    add(figures, true);
    return figures;
  });

  const ledgerFigures = ledgers.map((line) => {
    const amount = paiseOf(line.amount);
    if (spread(line)) {
      // Inside the goods' values; with no goods to carry it, it stands on its own, untaxed.
      const figures = { amount, taxable: itemBase > 0n ? 0n : amount, cgst: 0n, sgst: 0n, igst: 0n };
      add(figures, false);
      return figures;
    }
    const figures = { amount, taxable: amount, ...split(taxPaise(amount, line.taxRate)) };
    // Under reverse charge the buyer pays the tax to the government; the invoice carries none.
    add(figures, !line.is_rcm);
    return figures;
  });

  return {
    items: itemFigures,
    ledgers: ledgerFigures,
    ...totals,
    total: totals.taxable + totals.cgst + totals.sgst + totals.igst,
  };
}

export function computeInvoiceTotals(
  itemLines: readonly ItemLine[],
  ledgerLines: readonly LedgerLine[],
  { local, autoRoundOff }: { local: boolean; autoRoundOff: boolean },
): InvoiceTotals {
  const figures = computeInvoiceFigures(itemLines, ledgerLines, { local });
  const grandTotal = autoRoundOff ? roundToRupeePaise(figures.total) : figures.total;
  return {
    taxableValue: rupeesOf(figures.taxable),
    cgst: rupeesOf(figures.cgst),
    sgst: rupeesOf(figures.sgst),
    igst: rupeesOf(figures.igst),
    exactTotal: rupeesOf(figures.total),
    roundOff: rupeesOf(grandTotal - figures.total),
    grandTotal: rupeesOf(grandTotal),
  };
}
