// The invoice's figures: taxable value, GST split, round-off and grand total.
// Recomputed from every line on each change; nothing is rounded along the way
// (the display rounds to two decimals), only the grand total when the company
// rounds invoices to whole rupees.

import { isCountedItemLine, isCountedLedgerLine, type ItemLine, type LedgerLine } from './lines';
import { numberOf, roundHalfUpToRupee } from './numbers';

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

export function computeInvoiceTotals(
  itemLines: readonly ItemLine[],
  ledgerLines: readonly LedgerLine[],
  { local, autoRoundOff }: { local: boolean; autoRoundOff: boolean },
): InvoiceTotals {
  let taxableValue = 0;
  let cgst = 0;
  let sgst = 0;
  let igst = 0;
  const addTax = (tax: number) => {
    if (local) {
      cgst += tax / 2;
      sgst += tax / 2;
    } else {
      igst += tax;
    }
  };

  const items = itemLines.filter(isCountedItemLine);
  const ledgers = ledgerLines.filter(isCountedLedgerLine);
  const itemBase = items.reduce((sum, line) => sum + numberOf(line.amount), 0);

  // Untaxed charges (freight, packing at 0 %) and untaxed discounts follow the
  // goods: each item line carries its share, in proportion to its amount, and
  // is taxed at its own rate on the result.
  const spreadCharges = ledgers
    .filter((line) => !line.is_rcm && numberOf(line.taxRate) === 0)
    .reduce((sum, line) => sum + numberOf(line.amount), 0);

  for (const line of items) {
    const amount = numberOf(line.amount);
    const lineTaxable = amount + (itemBase > 0 ? (amount / itemBase) * spreadCharges : 0);
    taxableValue += lineTaxable;
    addTax((numberOf(line.taxRate) / 100) * lineTaxable);
  }
  // With no goods to carry them, the untaxed charges stand on their own.
  if (itemBase <= 0) taxableValue += spreadCharges;

  for (const line of ledgers) {
    const rate = numberOf(line.taxRate);
    if (!line.is_rcm && rate === 0) continue;
    const amount = numberOf(line.amount);
    taxableValue += amount;
    // Under reverse charge the buyer pays the tax to the government; the invoice carries none.
    if (line.is_rcm) continue;
    addTax((rate / 100) * Math.abs(amount) * Math.sign(amount));
  }

  const exactTotal = taxableValue + cgst + sgst + igst;
  const grandTotal = autoRoundOff ? roundHalfUpToRupee(exactTotal) : exactTotal;
  return { taxableValue, cgst, sgst, igst, exactTotal, roundOff: grandTotal - exactTotal, grandTotal };
}
