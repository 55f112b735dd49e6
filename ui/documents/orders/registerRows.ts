// What the order and estimate registers show: the documents of the type
// shown, dated inside the range, narrowed by the search text; the range kept
// in browser session storage; the estimates' CSV export.

import { toIsoDate } from '../../frame/dates';
import { readSession, writeSession } from '../../frame/storageKeys';
import { csvDownload, csvRaw, type CsvCell } from '../../frame/widgets/csvDownload';
import { itemsSummary } from './tradeRecord';

/** The field names of a family's records. */
export interface RegisterFields {
  type: string;
  date: string;
  number: string;
}

export const ORDER_FIELDS: RegisterFields = { type: 'order_type', date: 'order_date', number: 'order_no' };
export const ESTIMATE_FIELDS: RegisterFields = { type: 'estimate_type', date: 'estimate_date', number: 'estimate_no' };

export interface DateRange {
  from: string;
  to: string;
}

/** The stored range, else the first of this month to today. */
export function registerRange(keys: { from: string; to: string }, today: Date = new Date()): DateRange {
  const firstOfMonth = toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1));
  return { from: readSession(keys.from) || firstOfMonth, to: readSession(keys.to) || toIsoDate(today) };
}

export function storeRegisterDate(key: string, value: string): void {
  writeSession(key, value);
}

function itemNames(items: unknown): string {
  return Array.isArray(items) ? items.map((item) => String((item as Record<string, unknown>)?.item_name ?? '')).join(' ') : '';
}

export function shownDocuments(
  records: readonly Record<string, unknown>[],
  fields: RegisterFields,
  type: string,
  range: DateRange,
  search: string,
): Record<string, unknown>[] {
  const wanted = search.trim().toLowerCase();
  return records.filter((record) => {
    if (record[fields.type] !== type) return false;
    const date = String(record[fields.date] ?? '').split('T')[0];
    if (date < range.from || date > range.to) return false;
    if (!wanted) return true;
    const text = [record[fields.number], record.party_name, record.total_amount, itemNames(record.items)]
      .map((part) => String(part ?? ''))
      .join(' ')
      .toLowerCase();
    return text.includes(wanted);
  });
}

/** How an order row shows its status, and what its close button does (none once completed). */
export interface OrderRowState {
  label: string;
  tone: 'is-green' | 'is-red' | 'is-amber';
  action: { label: string; closed: boolean; question: string } | null;
}

export function orderRowState(row: Record<string, unknown>, number: string): OrderRowState {
  const label = String(row.status ?? '');
  const tone = label === 'Completed' ? 'is-green' : label === 'Cancelled' ? 'is-red' : 'is-amber';
  if (row.closed === true) {
    return { label, tone, action: { label: '↩️ Reopen', closed: false, question: `Reopen order ${number}? Its open quantity will be pending again.` } };
  }
  if (label === 'Completed') return { label, tone, action: null };
  return {
    label,
    tone,
    action: { label: '🚫 Close', closed: true, question: `Close order ${number}? Its open quantity will no longer be pending; invoiced quantities stay.` },
  };
}

const enIn = (date: string) => new Date(`${date}T00:00:00`).toLocaleDateString('en-IN');

/** The lines of the estimate register's CSV: the title, an empty line, the header. */
export function estimateCsv(rows: readonly Record<string, unknown>[], type: string, range: DateRange) {
  const header = `${type} Register (${enIn(range.from)} to ${enIn(range.to)})\n\nDate,Doc No.,Party Name,Items Included,Amount (Rs)`;
  const lines: CsvCell[][] = rows.map((row) => [
    csvRaw(enIn(String(row.estimate_date ?? '').split('T')[0])),
    csvRaw(String(row.estimate_no ?? '')),
    String(row.party_name ?? ''),
    itemsSummary(row.items, ' | '),
    csvRaw(String(row.total_amount ?? '')),
  ]);
  return { name: `${type}_Register.csv`, header, lines };
}

export function exportEstimateRegister(rows: readonly Record<string, unknown>[], type: string, range: DateRange): boolean {
  if (rows.length === 0) return false;
  const csv = estimateCsv(rows, type, range);
  csvDownload(csv.name, csv.header, csv.lines);
  return true;
}
