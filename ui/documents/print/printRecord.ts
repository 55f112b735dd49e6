// Reading the print data record: which layout a document gets, its title, and
// the header fields. The print endpoints of the invoices, orders, estimates and
// vouchers name some fields differently, so most values are "the first of
// these fields that holds something".

import { formatDate } from '../../frame/dates';
import type { PrintData } from '../../frame/navigator/screenTypes';
import type { PrintItem } from './printArithmetic';

export type PrintRecordFields = Record<string, unknown>;
export type PrintLayout = 'none' | 'voucher' | 'invoice';

/** The accounting vouchers print on the small voucher sheet; everything else is an invoice. */
export const VOUCHER_SHEET_TYPES: readonly string[] = ['Receipt', 'Payment', 'Contra', 'Journal'];

export const DASH = '-';

function hasValue(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  if (typeof value === 'string') return value.trim() !== '';
  return typeof value === 'number' || typeof value === 'boolean';
}

/** The first named field that holds something, as text; empty text when none does. */
export function firstPresent(record: PrintRecordFields | null | undefined, ...fields: string[]): string {
  if (!record) return '';
  for (const field of fields) {
    const value = record[field];
    if (hasValue(value)) return String(value);
  }
  return '';
}

/** Text or the dash that stands for "not given" on paper. */
export function orDash(text: string): string {
  return text === '' ? DASH : text;
}

/** A nested record that may arrive as an object or as JSON text. */
export function recordOf(value: unknown): PrintRecordFields {
  if (value && typeof value === 'object' && !Array.isArray(value)) return value as PrintRecordFields;
  if (typeof value === 'string' && value.trim().startsWith('{')) {
    try {
      const parsed: unknown = JSON.parse(value);
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) return parsed as PrintRecordFields;
    } catch {
      // Not JSON after all: nothing to read from it.
    }
  }
  return {};
}

/** The lines of a print data record: a list, JSON text of a list, or nothing. */
export function itemsOf(value: unknown): PrintItem[] {
  let list = value;
  if (typeof value === 'string') {
    try {
      list = JSON.parse(value);
    } catch {
      return [];
    }
  }
  if (!Array.isArray(list)) return [];
  return list.filter((item): item is PrintItem => item !== null && typeof item === 'object');
}

export function documentType(invoice: PrintRecordFields | null | undefined): string {
  return firstPresent(invoice, 'vch_type', 'voucher_type');
}

export function layoutFor(printData: PrintData | null | undefined): PrintLayout {
  if (!printData || !printData.invoice) return 'none';
  return VOUCHER_SHEET_TYPES.includes(documentType(printData.invoice)) ? 'voucher' : 'invoice';
}

/** The heading of the invoice layout. */
export function invoiceTitle(invoice: PrintRecordFields): string {
  const estimate = firstPresent(invoice, 'estimate_type');
  if (estimate === 'Quotation' || estimate === 'Proforma Invoice') return estimate;
  // An order is no tax invoice, though a sales order's type names sales.
  const order = firstPresent(invoice, 'order_type');
  if (order === 'Sales Order' || order === 'Purchase Order') return order;
  const type = documentType(invoice);
  if (type.toLowerCase().includes('sales')) return 'Tax Invoice';
  return `${type} Voucher`.trim();
}

/** Page rules for the print dialog: A4 upright with a small margin, or A5 across without one. */
export function pageRuleFor(layout: PrintLayout): string {
  if (layout === 'voucher') return '@page { size: A5 landscape; margin: 0; }';
  return '@page { size: A4 portrait; margin: 5mm; }';
}

/** Every header value the invoice layout prints, already resolved to text. */
export interface InvoiceHeader {
  title: string;
  documentType: string;
  number: string;
  date: string;
  deliveryNoteNo: string;
  deliveryNoteDate: string;
  supplierRef: string;
  paymentTerms: string;
  buyerOrderNo: string;
  dispatchedThrough: string;
  buyerName: string;
  buyerAddress: string;
  buyerState: string;
  buyerGstin: string;
  buyerPhone: string;
  consigneeName: string;
  consigneeAddress: string;
  consigneeState: string;
  consigneeGstin: string;
  transporter: string;
  lrNo: string;
  vehicleNo: string;
  destination: string;
  irn: string;
  ewayBillNo: string;
  signedQrCode: string;
  terms: string;
  narration: string;
}

/** A narration the system wrote for itself, which means nothing to a buyer. */
export const SYSTEM_NARRATION = 'Auto-System-Entry';

export function readInvoiceHeader(invoice: PrintRecordFields): InvoiceHeader {
  const dispatch = recordOf(invoice.dispatch_details);
  const narration = firstPresent(invoice, 'narration');
  return {
    title: invoiceTitle(invoice),
    documentType: documentType(invoice),
    number: firstPresent(invoice, 'invoice_number', 'vch_no'),
    date: formatDate(firstPresent(invoice, 'invoice_date', 'vch_date')),
    deliveryNoteNo: firstPresent(invoice, 'delivery_note_no', 'dispatch_doc_no'),
    deliveryNoteDate: formatDate(firstPresent(invoice, 'delivery_note_date')),
    supplierRef: firstPresent(invoice, 'supplier_invoice_no', 'vendor_bill_no'),
    paymentTerms: firstPresent(invoice, 'payment_terms'),
    buyerOrderNo: firstPresent(invoice, 'buyer_order_no'),
    dispatchedThrough: firstPresent(invoice, 'dispatched_through'),
    buyerName: firstPresent(invoice, 'ledger_name', 'party_name'),
    buyerAddress: firstPresent(invoice, 'address'),
    buyerState: firstPresent(invoice, 'state'),
    buyerGstin: firstPresent(invoice, 'gst_no', 'gstin', 'gst_number'),
    buyerPhone: firstPresent(invoice, 'mobile_no', 'phone'),
    consigneeName: firstPresent(invoice, 'consignee_name'),
    consigneeAddress: firstPresent(invoice, 'consignee_address'),
    consigneeState: firstPresent(invoice, 'consignee_state'),
    consigneeGstin: firstPresent(invoice, 'consignee_gstin'),
    transporter: firstPresent(invoice, 'dispatched_through', 'carrier_agent'),
    lrNo: firstPresent(invoice, 'lr_rr_no', 'dispatch_doc_no'),
    vehicleNo: firstPresent(invoice, 'vehicle_no') || firstPresent(dispatch, 'vehicle_no') || firstPresent(invoice, 'dispatch_vehicle_no'),
    destination: firstPresent(invoice, 'destination'),
    irn: firstPresent(invoice, 'irn_number'),
    ewayBillNo: firstPresent(invoice, 'eway_bill_no') || firstPresent(dispatch, 'ewb_no'),
    signedQrCode: firstPresent(invoice, 'signed_qr_code'),
    terms: firstPresent(invoice, 'default_terms'),
    narration: narration === SYSTEM_NARRATION ? '' : narration,
  };
}

/** The two accounts of a voucher sheet, on the sides its type puts them. */
export interface VoucherSheetLines {
  documentType: string;
  number: string;
  date: string;
  debit: string;
  credit: string;
  narration: string;
}

export function readVoucherSheet(invoice: PrintRecordFields): VoucherSheetLines {
  const type = documentType(invoice);
  const cashOrBank = firstPresent(invoice, 'ledger_name', 'account_name') || 'Cash / Bank A/c';
  const other = firstPresent(invoice, 'party_name', 'particulars') || 'Particulars A/c';
  // Money coming in debits the cash or bank account; paying, moving cash and
  // journals debit the other side.
  const receipt = type === 'Receipt';
  return {
    documentType: type,
    number: firstPresent(invoice, 'vch_no'),
    date: formatDate(firstPresent(invoice, 'vch_date')),
    debit: receipt ? cashOrBank : other,
    credit: receipt ? other : cashOrBank,
    narration: firstPresent(invoice, 'narration'),
  };
}

/** The company profile fields the print reads, with the phone chosen from its several fields. */
export interface SellerDetails {
  name: string;
  address: string;
  state: string;
  country: string;
  email: string;
  gstin: string;
  bankName: string;
  accountNo: string;
  ifsc: string;
  phone: string;
}

export function readSeller(profile: PrintRecordFields | null | undefined): SellerDetails {
  return {
    name: firstPresent(profile, 'company_name'),
    address: firstPresent(profile, 'address'),
    state: firstPresent(profile, 'state'),
    country: firstPresent(profile, 'country'),
    email: firstPresent(profile, 'email'),
    gstin: firstPresent(profile, 'gstin'),
    bankName: firstPresent(profile, 'bank_name'),
    accountNo: firstPresent(profile, 'account_no'),
    ifsc: firstPresent(profile, 'ifsc_code'),
    phone: firstPresent(profile, 'whatsapp_no', 'catalog_whatsapp_no', 'company_phone', 'mobile_number', 'phone'),
  };
}

/** A print setting shows its block unless it is exactly false. */
export function shows(setting: unknown): boolean {
  return setting !== false;
}
