// GST of an item-less sale or purchase. The rate is the party (second)
// account's; the supply is local when the cash/bank side names no state or
// names the home state. Amounts stay unrounded: the server recomputes them in
// paise and the screen only shows two decimals.

import { isTradingKind } from './kinds';

export const HOME_STATE = 'madhya pradesh';

export interface VoucherTax {
  rate: number;
  taxable: number;
  cgst: number;
  sgst: number;
  igst: number;
  grandTotal: number;
  intraState: boolean;
}

function numberOf(value: unknown): number {
  const n = typeof value === 'number' ? value : parseFloat(String(value ?? ''));
  return Number.isFinite(n) ? n : 0;
}

export function voucherTax(amountText: string, gstRate: unknown, firstAccountState: string | null | undefined): VoucherTax {
  const rate = numberOf(gstRate);
  const taxable = numberOf(amountText);
  const tax = (rate / 100) * taxable;
  const state = (firstAccountState ?? '').trim().toLowerCase();
  const intraState = state === '' || state === HOME_STATE;
  return {
    rate,
    taxable,
    cgst: intraState ? tax / 2 : 0,
    sgst: intraState ? tax / 2 : 0,
    igst: intraState ? 0 : tax,
    grandTotal: taxable + tax,
    intraState,
  };
}

/** The amount sent: sales and purchase carry their tax, every other kind the plain amount. */
export function savedAmount(kind: string, tax: VoucherTax): number {
  return isTradingKind(kind) ? tax.grandTotal : tax.taxable;
}

/** Whether the screen shows the tax box. */
export function showsTaxBox(kind: string, tax: VoucherTax): boolean {
  return isTradingKind(kind) && tax.rate > 0;
}
