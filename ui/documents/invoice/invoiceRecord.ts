// The saved invoice as POST /api/vouchers/sales receives it, built from the
// screen's state in one pure step. Every document type of this screen goes
// through the same record, the voucher type named inside it.

import { linkFields, NO_CHALLAN, type BilledChallan } from './challans';
import { ewayBillText, type EwayBillMode } from './header';
import { savedItemsFromLines, type ItemLine, type LedgerLine, type SavedItem } from './lines';
import { textOf } from './numbers';

export interface DispatchDetails {
  dispatch_doc_no: string;
  dispatch_date: string;
  dispatched_through: string;
  destination: string;
  destination_pincode: string;
  carrier_agent: string;
  lr_rr_no: string;
  vehicle_no: string;
  payment_terms: string;
  buyer_order_no: string;
  buyer_order_date: string;
  terms_of_delivery: string;
  consignee_name: string;
  consignee_address: string;
  consignee_gstin: string;
  consignee_state: string;
}

export function emptyDispatchDetails(): DispatchDetails {
  return {
    dispatch_doc_no: '',
    dispatch_date: '',
    dispatched_through: '',
    destination: '',
    destination_pincode: '',
    carrier_agent: '',
    lr_rr_no: '',
    vehicle_no: '',
    payment_terms: '',
    buyer_order_no: '',
    buyer_order_date: '',
    terms_of_delivery: '',
    consignee_name: '',
    consignee_address: '',
    consignee_gstin: '',
    consignee_state: '',
  };
}

export interface SavedInvoiceInput {
  companyId: number;
  hub: { hub_id?: unknown } | null | undefined;
  voucherTypeName: string;
  voucherNo: string;
  partyText: string;
  party: { ledger_id?: unknown; gstin?: unknown } | null;
  supplierBillNo: string;
  supplierBillDate: string;
  grandTotal: number;
  voucherDate: string;
  dispatch: DispatchDetails;
  itemLines: readonly ItemLine[];
  ledgerLines: readonly LedgerLine[];
  eway: { mode: EwayBillMode; generatedNo: string; manualNo: string; manualDate: string };
  narration: string;
  orderReference: string;
  /** The quotation the invoice was made from; empty for none. */
  quotationReference?: string;
  /** The delivery or receipt note the invoice bills; none when absent. */
  billedChallan?: BilledChallan;
  /** A return's original sale or purchase number; empty for none. */
  originalVchNo?: string;
  /** The reference being altered; null for a new invoice and for a copy. */
  editVchNo: string | null;
}

export interface SavedInvoice {
  company_id: number;
  hub_id: unknown;
  vch_type: string;
  vch_no: string;
  party_name: string;
  ledger_id: unknown;
  vendor_bill_no: string;
  supplier_invoice_no: string;
  vendor_bill_date: string;
  gst_no: string;
  total_amount: number;
  voucher_date: string;
  dispatch_doc_no: string;
  dispatched_through: string;
  destination: string;
  pincode: string;
  lr_rr_no: string;
  payment_terms: string;
  buyer_order_no: string;
  buyer_order_date: string;
  terms_of_delivery: string;
  consignee_name: string;
  consignee_address: string;
  consignee_gstin: string;
  items: SavedItem[];
  send_whatsapp: false;
  eway_bill_no: string;
  narration: string;
  ref_no: string;
  edit_vch_no: string | null;
  quotation_no?: string;
  challan_ref?: string;
  challan_no?: string;
  original_vch_no?: string;
}

export function savedInvoiceRecord(input: SavedInvoiceInput): SavedInvoice {
  const hubId = input.hub?.hub_id;
  const number = input.voucherNo.trim() === 'AUTO' ? '' : input.voucherNo;
  const d = input.dispatch;
  return {
    company_id: input.companyId,
    hub_id: hubId === undefined || hubId === null || hubId === '' ? 1 : hubId,
    vch_type: input.voucherTypeName,
    vch_no: number,
    party_name: input.partyText.trim(),
    ledger_id: input.party?.ledger_id ?? null,
    vendor_bill_no: input.supplierBillNo,
    supplier_invoice_no: input.supplierBillNo,
    vendor_bill_date: input.supplierBillDate,
    gst_no: textOf(input.party?.gstin),
    total_amount: input.grandTotal,
    voucher_date: input.voucherDate,
    dispatch_doc_no: d.dispatch_doc_no,
    dispatched_through: d.dispatched_through,
    destination: d.destination,
    pincode: d.destination_pincode,
    lr_rr_no: d.lr_rr_no,
    payment_terms: d.payment_terms,
    buyer_order_no: d.buyer_order_no,
    buyer_order_date: d.buyer_order_date,
    terms_of_delivery: d.terms_of_delivery,
    consignee_name: d.consignee_name,
    consignee_address: d.consignee_address,
    consignee_gstin: d.consignee_gstin,
    items: savedItemsFromLines(input.itemLines, input.ledgerLines),
    send_whatsapp: false,
    eway_bill_no: ewayBillText(input.eway),
    narration: input.narration,
    ref_no: input.orderReference || '',
    edit_vch_no: input.editVchNo,
    ...(input.quotationReference ? { quotation_no: input.quotationReference } : {}),
    ...linkFields(input.billedChallan ?? NO_CHALLAN, input.originalVchNo ?? ''),
  };
}

/** A reference as handed over by other screens: trimmed, with any stray "undefined" taken out. */
export function cleanReference(reference: unknown): string {
  return textOf(reference).replace(/undefined/g, '').trim();
}
