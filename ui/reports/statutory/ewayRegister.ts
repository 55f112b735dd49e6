// The e-way bill report's rows: the outward documents of the GST report with
// their stored e-way bills, the three column filters, and the CSV.

import { formatDate } from '../../frame/dates';
import { amountValue } from '../../frame/widgets/indianNumber';
import { csvLine } from '../../frame/widgets/csvDownload';

export interface OutwardDocument {
  vch_date?: string;
  invoice_date?: string;
  eway_bill_no?: string;
  eway_bill_date?: string;
  eway_valid_upto?: string;
  vehicle_no?: string;
  distance_km?: number;
  vch_no?: string;
  invoice_number?: string;
  unique_id?: string;
  vch_type?: string;
  party_name?: string;
  gst_number?: string;
  gstin?: string;
  total_amount?: number;
  grand_total?: number;
}

export interface EwayFilters {
  eway: string;
  number: string;
  party: string;
}

export const NO_FILTERS: EwayFilters = { eway: '', number: '', party: '' };
export const NOT_GENERATED = 'Not Generated';

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export const documentDate = (document: OutwardDocument) => text(document.vch_date || document.invoice_date);
export const documentNumber = (document: OutwardDocument) => text(document.vch_no || document.invoice_number);
export const documentGstin = (document: OutwardDocument) => text(document.gst_number || document.gstin);
export const documentAmount = (document: OutwardDocument) => amountValue(document.total_amount ?? document.grand_total);

/** The e-way bill number as the table shows it: "Not Generated" when empty or "-". */
export function shownEwayNumber(document: OutwardDocument): string {
  const number = text(document.eway_bill_no).trim();
  return number === '' || number === '-' ? NOT_GENERATED : number;
}

export function isGenerated(document: OutwardDocument): boolean {
  return shownEwayNumber(document) !== NOT_GENERATED;
}

/** Each filter must be found (any case) in its column; empty filters pass everything. */
export function filteredDocuments(documents: readonly OutwardDocument[], filters: EwayFilters): OutwardDocument[] {
  const eway = filters.eway.toLowerCase();
  const number = filters.number.toLowerCase();
  const party = filters.party.toLowerCase();
  return documents.filter(
    (document) =>
      text(document.eway_bill_no).toLowerCase().includes(eway) &&
      documentNumber(document).toLowerCase().includes(number) &&
      text(document.party_name).toLowerCase().includes(party),
  );
}

/** A date the table can show, "-" when unreadable. */
export function shownDate(value: string): string {
  return /^\d{4}-\d{2}-\d{2}/.test(value) ? formatDate(value.slice(0, 10)) : '-';
}

export function ewayCsv(documents: readonly OutwardDocument[], range: { from: string; to: string }): string {
  const lines = [
    `E-Way Bill Register (${formatDate(range.from)} to ${formatDate(range.to)})`,
    '',
    'Date,E-Way Bill No.,Voucher No.,Party Name,GSTIN,Invoice Amount (Rs)',
    ...documents.map((document) =>
      csvLine([
        shownDate(documentDate(document)),
        text(document.eway_bill_no) || NOT_GENERATED,
        documentNumber(document),
        text(document.party_name),
        documentGstin(document) || 'URD',
        documentAmount(document),
      ]),
    ),
  ];
  return lines.map((line) => `${line}\n`).join('');
}
