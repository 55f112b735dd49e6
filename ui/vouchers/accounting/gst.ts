// GST of an item-less sale or purchase. The rate is the party (second)
// account's; local or interstate follows the first (cash/bank or party)
// account by the invoice entry's rule: local when it names no state or the
// company's own state (as the server posts it), always interstate when it
// is abroad or an SEZ unit. Amounts stay unrounded: the server recomputes them in paise and the screen only
// shows two decimals.

import { homeStateOf, isLocalSupply, type HomeState } from '../../frame/gstState';
import { isTradingKind } from './kinds';

/** The first account's fields that decide where the supply takes place. */
export interface SupplyAccount {
  state?: string | null;
  gstin?: string | null;
  country?: string | null;
  registration_type?: string | null;
}

/** The home state until the company's profile has been read: Madhya Pradesh. */
export const HOME_STATE: HomeState = homeStateOf(null);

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

export function voucherTax(
  amountText: string,
  gstRate: unknown,
  firstAccount: SupplyAccount | null | undefined,
  home: HomeState = HOME_STATE,
): VoucherTax {
  const rate = numberOf(gstRate);
  const taxable = numberOf(amountText);
  const tax = (rate / 100) * taxable;
  const intraState = isLocalSupply({
    partyGstin: firstAccount?.gstin,
    partyState: firstAccount?.state,
    partyCountry: firstAccount?.country,
    partyRegistrationType: firstAccount?.registration_type,
    home,
  });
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
