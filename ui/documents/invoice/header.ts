// The header's rules: which way a voucher type goes, which types the screen
// offers, the working period, the e-way bill text and the TCS alert.

import type { NumberedVoucherType } from '../../frame/numbering';
import { numberOf, textOf } from './numbers';

const OUTWARD_TYPES = ['Sales', 'Delivery Note', 'Rejection Out', 'Credit Note'];
const PURCHASE_PRICED_TYPES = ['Purchase', 'Receipt Note'];

/**
 * Goods going out to a customer. Only these exact names count: a user's type
 * under Sales with its own name (Retail Sales) is treated as inward here.
 */
export function isOutward(typeName: string): boolean {
  return OUTWARD_TYPES.includes(typeName.trim());
}

/** Lines of these types take the item's purchase rate and never ask for a party rate. */
export function isPurchasePriced(typeName: string): boolean {
  return PURCHASE_PRICED_TYPES.includes(typeName);
}

/** Supplier bill fields belong to goods received. */
export function hasSupplierBill(typeName: string): boolean {
  return PURCHASE_PRICED_TYPES.includes(typeName);
}

export interface InvoiceVoucherType extends NumberedVoucherType {
  name: string;
  allow_zero_value?: string;
  print_after_save?: string;
}

/**
 * The types under a document type (by parent or by name), each name once
 * (trimmed, ignoring case; the first stays). When there are none the document
 * type itself is offered as a bare type.
 */
export function offeredVoucherTypes(records: readonly InvoiceVoucherType[], documentType: string): InvoiceVoucherType[] {
  const seen = new Set<string>();
  const offered: InvoiceVoucherType[] = [];
  for (const record of records) {
    if (record.parent_type !== documentType && record.name !== documentType) continue;
    const key = textOf(record.name).trim().toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    offered.push(record);
  }
  return offered.length > 0 ? offered : [{ name: documentType }];
}

/** The type the screen starts with: the one named as the document type, else the first offered. */
export function startingVoucherType(offered: readonly InvoiceVoucherType[], documentType: string): InvoiceVoucherType {
  return offered.find((record) => record.name === documentType) ?? offered[0] ?? { name: documentType };
}

export { defaultVoucherDate, type Period } from '../../frame/entry/voucherDate';

export type EwayBillMode = 'None' | 'Auto' | 'Manual';

/**
 * The e-way bill as the invoice records it: a generated number marked
 * "(Auto)", a number made elsewhere with its date as DD-MM-YYYY, or nothing.
 */
export function ewayBillText({
  mode,
  generatedNo,
  manualNo,
  manualDate,
}: {
  mode: EwayBillMode;
  generatedNo: string;
  manualNo: string;
  manualDate: string;
}): string {
  if (mode === 'Auto' && generatedNo) return `${generatedNo} (Auto)`;
  if (mode === 'Manual' && manualNo) {
    if (!manualDate) return manualNo;
    const [year, month, day] = manualDate.split('-');
    return `${manualNo} (Dt: ${day}-${month}-${year})`;
  }
  return '';
}

/** TCS is due once a customer's turnover for the year passes ₹50 lakh. */
export const TCS_TURNOVER_LIMIT = 5_000_000;

export function showsTcsAlert(
  outward: boolean,
  party: { is_tcs_applicable?: unknown; opening_balance?: unknown } | null,
  grandTotal: number,
): boolean {
  if (!outward || !party) return false;
  const flag = party.is_tcs_applicable;
  const applicable = flag === true || flag === 1 || flag === '1' || flag === 'Yes' || flag === 'true';
  return applicable && numberOf(party.opening_balance) + grandTotal > TCS_TURNOVER_LIMIT;
}

/** The party's phone for WhatsApp: `mobile_no`, else `phone`, when it has at least 10 characters. */
export function partyPhone(party: { mobile_no?: unknown; phone?: unknown } | null): string | null {
  const phone = textOf(party?.mobile_no) || textOf(party?.phone);
  return phone.length >= 10 ? phone : null;
}
