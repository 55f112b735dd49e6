// The item-wise sales register's rules: which field of a row holds each
// column, the GST rate of a row, the edit record and its recomputation, the
// totals and the CSV export. The server computes the rows and applies a
// corrected one to its invoice.

import { csvLine, type CsvCell } from '../../frame/widgets/csvDownload';

export type SalesRow = Record<string, unknown>;

const FIELDS = {
  date: ['date', 'invoice_date'],
  billNo: ['bill_no', 'invoice_no', 'invoice_number'],
  gstin: ['gst_no', 'gstin'],
  party: ['name', 'party_name'],
  item: ['item', 'item_name'],
  qty: ['qty', 'quantity'],
  rate: ['rate'],
  discount: ['discount', 'disc'],
  basic: ['basic_amount', 'taxable_amount'],
  gstRate: ['gst_per', 'gst_rate', 'tax_per'],
  gst: ['gst', 'gst_amount'],
  total: ['total_amount', 'net_amount', 'grand_total', 'total'],
} as const;

export type SalesField = keyof typeof FIELDS;

/** The first present field of the column (undefined when none is). */
export function fieldOf(row: SalesRow, column: SalesField, extra: readonly string[] = []): unknown {
  for (const key of [...FIELDS[column], ...extra]) {
    const value = row[key];
    if (value !== undefined && value !== null && value !== '') return value;
  }
  return undefined;
}

/** A number of the row; anything that is not one counts 0. */
export function numberOf(value: unknown): number {
  const number = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(number) ? number : 0;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** The first GST rate field above 0; else GST ÷ basic × 100, rounded, when both are above 0; else 0. */
export function rowGstRate(row: SalesRow): number {
  const stated = numberOf(fieldOf(row, 'gstRate'));
  if (stated > 0) return stated;
  const basic = numberOf(fieldOf(row, 'basic'));
  const gst = numberOf(fieldOf(row, 'gst'));
  return basic > 0 && gst > 0 ? Math.round((gst / basic) * 100) : 0;
}

/**
 * A date text as YYYY-MM-DD: split at "-", "/", "T" or blanks; with three
 * parts or more, a four-character first part reads year-month-day, else
 * day-month-year. Empty when it cannot be read.
 */
export function editDate(value: unknown): string {
  const parts = text(value)
    .split(/[-/T\s]+/)
    .filter((part) => part !== '');
  if (parts.length < 3) return '';
  const [year, month, day] = parts[0].length === 4 ? [parts[0], parts[1], parts[2]] : [parts[2], parts[1], parts[0]];
  if (![year, month, day].every((part) => /^\d+$/.test(part))) return '';
  return `${year}-${month.padStart(2, '0')}-${day.padStart(2, '0')}`;
}

/** The edit record of a row: a copy with the date normalised and the columns under their edit names. */
export function editRecordOf(row: SalesRow): SalesRow {
  return {
    ...row,
    date: editDate(fieldOf(row, 'date')),
    bill_no: text(fieldOf(row, 'billNo')),
    item: text(fieldOf(row, 'item')),
    qty: fieldOf(row, 'qty') ?? 0,
    total_amount: fieldOf(row, 'total') ?? 0,
    gst_per: rowGstRate(row),
  };
}

export type EditField = 'date' | 'bill_no' | 'qty' | 'rate' | 'discount';

/**
 * The record after one field changed: quantity, rate and discount as numbers
 * (0 when empty) with basic = quantity × rate − discount and total = basic +
 * the record's GST amount (which is not recomputed here; the server books
 * the tax); the date and bill number as typed.
 */
export function editedRecord(record: SalesRow, field: EditField, value: string): SalesRow {
  if (field === 'date' || field === 'bill_no') return { ...record, [field]: value };
  const next = { ...record, [field]: value.trim() === '' ? 0 : numberOf(value) };
  const basic = roundPaise(numberOf(next.qty) * numberOf(next.rate) - numberOf(next.discount));
  return { ...next, basic_amount: basic, total_amount: roundPaise(basic + numberOf(fieldOf(next, 'gst'))) };
}

function roundPaise(value: number): number {
  return Math.round(value * 100) / 100;
}

export interface SalesTotals {
  qty: number;
  discount: number;
  basic: number;
  gst: number;
  total: number;
}

export function itemWiseTotals(rows: readonly SalesRow[]): SalesTotals {
  const sum = (column: SalesField) => roundPaise(rows.reduce((total, row) => total + numberOf(fieldOf(row, column)), 0));
  return { qty: sum('qty'), discount: sum('discount'), basic: sum('basic'), gst: sum('gst'), total: sum('total') };
}

export const ITEM_WISE_CSV_NAME = 'Item_Wise_Sales_Report.csv';
const CSV_HEADER = 'Date,Bill No.,GSTIN,Party Name,Item Name,Qty,Rate,Discount,Basic Amt,GST %,GST Amt,Total Amount';
const SHORT_DATE = new Intl.DateTimeFormat('en-IN', { timeZone: 'UTC' });

/** "5/4/2025" for 2025-04-05; empty when there is no date. */
export function shortDate(value: unknown): string {
  const iso = editDate(value);
  if (iso === '') return '';
  const [year, month, day] = iso.split('-').map(Number);
  const instant = new Date(Date.UTC(year, month - 1, day));
  return Number.isNaN(instant.getTime()) ? '' : SHORT_DATE.format(instant);
}

function asReceived(value: unknown): string {
  return value === undefined || value === null || value === '' ? '0' : String(value);
}

/** The export text: a byte order mark, the header, and every value of each row in double quotes. */
export function itemWiseCsv(rows: readonly SalesRow[]): string {
  const lines = rows.map((row) => {
    const cells: CsvCell[] = [
      shortDate(fieldOf(row, 'date')),
      text(fieldOf(row, 'billNo')),
      text(fieldOf(row, 'gstin')),
      text(fieldOf(row, 'party', ['customer_name'])),
      text(fieldOf(row, 'item', ['product_name'])),
      asReceived(fieldOf(row, 'qty')),
      asReceived(fieldOf(row, 'rate')),
      asReceived(fieldOf(row, 'discount')),
      asReceived(fieldOf(row, 'basic')),
      `${rowGstRate(row)}%`,
      asReceived(fieldOf(row, 'gst')),
      asReceived(fieldOf(row, 'total')),
    ];
    return csvLine(cells);
  });
  return `\uFEFF${[CSV_HEADER, ...lines].map((line) => `${line}\n`).join('')}`;
}
