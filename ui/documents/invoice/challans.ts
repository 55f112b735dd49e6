// The challan an invoice bills and the original voucher a return refers to:
// which documents offer them, what is sent, and what a reopened voucher shows.

import { textOf } from './numbers';

/** A delivery or receipt note the party's invoice can still bill, as the server lists it. */
export interface UnbilledChallan {
  unique_id: string;
  vch_no: string;
  vch_date?: string;
  vch_type?: string;
  total_amount?: number | string;
  items?: { item_name?: unknown; qty?: unknown }[];
}

/** The challan the invoice bills: the reference sent and the number shown. */
export interface BilledChallan {
  ref: string;
  no: string;
}

export const NO_CHALLAN: BilledChallan = { ref: '', no: '' };

/**
 * The kind of challan a document bills: a sale its delivery note, a purchase
 * its receipt note; other documents bill none.
 */
export function billedChallanKind(documentType: string): 'Delivery Note' | 'Receipt Note' | null {
  if (documentType === 'Sales') return 'Delivery Note';
  if (documentType === 'Purchase') return 'Receipt Note';
  return null;
}

/** Returns name the original sale or purchase they are valued against. */
export function takesOriginalVoucher(documentType: string): boolean {
  return ['Credit Note', 'Debit Note', 'Rejection In', 'Rejection Out'].includes(documentType);
}

/** The challan chosen from the list: billed by its unique reference, shown by its number. */
export function challanChosen(challan: UnbilledChallan): BilledChallan {
  return { ref: challan.unique_id, no: challan.vch_no };
}

/**
 * The challan a reopened invoice bills, from its saved fields: the number
 * the screen saved beside the reference, else the reference as sent.
 */
export function billedChallanOf(voucher: Record<string, unknown>): BilledChallan {
  const ref = textOf(voucher.challan_ref).trim();
  if (!ref) return NO_CHALLAN;
  return { ref, no: textOf(voucher.challan_no).trim() || ref };
}

/** What a challan carries, in one line of the picker: "Widget × 20, Bolt × 5". */
export function challanGoods(challan: UnbilledChallan): string {
  return (challan.items ?? []).map((item) => `${textOf(item.item_name)} × ${textOf(item.qty)}`).join(', ');
}

/** The fields of the saved invoice that name the challan or the original voucher; none when empty. */
export function linkFields(challan: BilledChallan, originalVchNo: string): Record<string, string> {
  const fields: Record<string, string> = {};
  if (challan.ref) {
    fields.challan_ref = challan.ref;
    fields.challan_no = challan.no;
  }
  if (originalVchNo.trim()) fields.original_vch_no = originalVchNo.trim();
  return fields;
}
