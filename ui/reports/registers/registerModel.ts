// The voucher registers: one voucher type's day book entries, each with its
// debit and credit, searched, or totalled by day, month or quarter.

import { bucketOf, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { REGISTER_TABS } from '../../frame/reports/registerHandOver';
import { daysInMonth, indianAmount, isoOf, type DayParts } from '../../frame/reports/reportFormat';
import { parseAmountComparison, satisfies } from '../../frame/reports/amountSearch';
import { amountValue } from '../../frame/widgets/indianNumber';
import { csvLine } from '../../frame/widgets/csvDownload';
import { formatDate } from '../../frame/dates';

export { REGISTER_TABS };

/** The tabs whose vouchers print as invoices. */
export const PRINTABLE_TABS: ReadonlySet<string> = new Set(['Sales', 'Delivery Note', 'Receipt Note', 'Credit Note', 'Debit Note', 'Purchase']);

export interface RegisterEntry {
  date?: unknown;
  vch_date?: unknown;
  vch_no?: unknown;
  unique_id?: unknown;
  vch_type?: unknown;
  party_name?: unknown;
  particulars?: unknown;
  narration?: unknown;
  inward?: unknown;
  debit?: unknown;
  outward?: unknown;
  credit?: unknown;
  total_amount?: unknown;
  amount?: unknown;
  grand_total?: unknown;
  parent_type?: unknown;
  entry_mode?: unknown;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const firstPresent = (...values: unknown[]) => values.find((value) => value !== undefined && value !== null);

/** Sales, credit notes and payments read a bare total as credit; the rest as debit. */
const TOTAL_AS_CREDIT = new Set(['Sales', 'Credit Note', 'Payment']);

export function registerTotal(entry: RegisterEntry): number {
  return amountValue(firstPresent(entry.total_amount, entry.amount, entry.grand_total));
}

export function registerAmounts(entry: RegisterEntry, tab: string): { debit: number; credit: number; total: number } {
  const debit = amountValue(firstPresent(entry.inward, entry.debit));
  const credit = amountValue(firstPresent(entry.outward, entry.credit));
  const total = registerTotal(entry);
  if (debit === 0 && credit === 0 && total > 0) {
    return TOTAL_AS_CREDIT.has(tab) ? { debit: 0, credit: total, total } : { debit: total, credit: 0, total };
  }
  return { debit, credit, total };
}

export function registerDateText(entry: RegisterEntry): string {
  return text(firstPresent(entry.date, entry.vch_date));
}

/**
 * A register date: cut at "T" or a blank; three parts read year-month-day
 * when the first has four characters, else day-month-year unless the middle
 * is above 12 (month-day-year). Anything else goes through the browser's
 * reading; what does not read at all counts as today.
 */
export function parseRegisterDate(value: unknown, today: Date = new Date()): DayParts {
  const cut = text(value).trim().split(/[T ]/)[0];
  const parts = cut.split(/[/-]/);
  if (parts.length === 3 && parts.every((part) => /^\d+$/.test(part))) {
    const [a, b, c] = parts.map(Number);
    const parsed = parts[0].length === 4 ? { year: a, month: b, day: c } : b > 12 ? { year: c, month: a, day: b } : { year: c, month: b, day: a };
    if (parsed.month >= 1 && parsed.month <= 12 && parsed.day >= 1 && parsed.day <= daysInMonth(parsed.year, parsed.month)) return parsed;
  }
  const general = new Date(cut);
  const date = cut !== '' && !Number.isNaN(general.getTime()) ? general : today;
  return { year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate() };
}

export function formatRegisterDate(value: unknown): string {
  const raw = text(value).trim();
  if (raw === '') return '-';
  const cut = raw.split(/[T ]/)[0];
  const parts = cut.split(/[/-]/);
  if (parts.length !== 3 && Number.isNaN(new Date(cut).getTime())) return raw;
  return formatDate(isoOf(parseRegisterDate(raw)));
}

export function entriesOfTab(entries: readonly RegisterEntry[], tab: string): RegisterEntry[] {
  const wanted = tab.toLowerCase();
  return entries.filter((entry) => text(entry.vch_type).toLowerCase() === wanted);
}

export interface RegisterBucket {
  name: string;
  key: string;
  firstDate: string;
  lastDate: string;
  count: number;
  debit: number;
  credit: number;
  closing: number;
  side: 'Dr' | 'Cr' | '';
}

const MONTH_LIMIT = 120;
const QUARTER_LIMIT = 40;

/** The summary over the tab's entries; months (or quarters) of the range stand even when empty. */
export function registerSummary(
  entries: readonly RegisterEntry[],
  tab: string,
  period: SummaryPeriod,
  range: { from: string; to: string },
): RegisterBucket[] {
  if (range.from > range.to) return [];
  const buckets = new Map<string, RegisterBucket>();
  const place = (day: DayParts) => {
    const identity = bucketOf(day, period);
    let bucket = buckets.get(identity.key);
    if (!bucket) {
      bucket = { ...identity, count: 0, debit: 0, credit: 0, closing: 0, side: '' };
      buckets.set(identity.key, bucket);
    }
    return bucket;
  };
  const start = parseRegisterDate(range.from);
  const end = parseRegisterDate(range.to);
  if (period !== 'Daily') {
    const step = period === 'Monthly' ? 1 : 3;
    const limit = period === 'Monthly' ? MONTH_LIMIT : QUARTER_LIMIT;
    let { year, month } = start;
    for (let made = 0; made < limit && (year < end.year || (year === end.year && month <= end.month)); made++) {
      place({ year, month, day: 1 });
      month += step;
      while (month > 12) {
        month -= 12;
        year += 1;
      }
    }
  }
  for (const entry of entries) {
    const bucket = place(parseRegisterDate(registerDateText(entry)));
    const { debit, credit } = registerAmounts(entry, tab);
    bucket.count += 1;
    bucket.debit = Math.round((bucket.debit + debit) * 100) / 100;
    bucket.credit = Math.round((bucket.credit + credit) * 100) / 100;
  }
  // Keys as text: the quarter keys follow the mended day book order (by first date) instead.
  const ordered = [...buckets.values()].sort((a, b) => (a.firstDate < b.firstDate ? -1 : a.firstDate > b.firstDate ? 1 : 0));
  let balance = 0;
  for (const bucket of ordered) {
    balance = Math.round((balance + bucket.debit - bucket.credit) * 100) / 100;
    bucket.closing = Math.abs(balance);
    bucket.side = balance > 0 ? 'Dr' : balance < 0 ? 'Cr' : '';
  }
  return ordered;
}

export function registerTotals(rows: readonly { debit: number; credit: number }[]): { debit: number; credit: number } {
  const sum = rows.reduce((totals, row) => ({ debit: totals.debit + Math.round(row.debit * 100), credit: totals.credit + Math.round(row.credit * 100) }), { debit: 0, credit: 0 });
  return { debit: sum.debit / 100, credit: sum.credit / 100 };
}

export function registerPartyText(entry: RegisterEntry): string {
  return text(firstPresent(entry.party_name, entry.particulars));
}

const shortIndianDate = (day: DayParts) => `${day.day}/${day.month}/${day.year}`;

/** A matcher for the detailed view's search over the tab's entries. */
export function registerSearch(search: string, tab: string): (entry: RegisterEntry) => boolean {
  const query = search.trim().toLowerCase();
  if (query === '') return () => true;
  const comparison = parseAmountComparison(query);
  if (comparison && comparison.operator !== '=') return (entry) => satisfies(registerTotal(entry), comparison);
  const bare = query.replace(/,/g, '');
  return (entry) => {
    const { debit, credit, total } = registerAmounts(entry, tab);
    const texts = [
      shortIndianDate(parseRegisterDate(registerDateText(entry))),
      text(entry.vch_no),
      registerPartyText(entry),
      text(entry.narration),
    ];
    const amounts = [debit, credit, total].filter((amount) => amount > 0);
    if (texts.some((field) => field.toLowerCase().includes(query))) return true;
    if (amounts.some((amount) => indianAmount(amount).includes(query))) return true;
    return amounts.some((amount) => String(amount).includes(bare));
  };
}

export interface RegisterLine {
  rowId: number;
  entry: RegisterEntry;
  debit: number;
  credit: number;
}

export function registerLines(entries: readonly RegisterEntry[], tab: string): RegisterLine[] {
  return entries.map((entry, rowId) => ({ rowId, entry, ...registerAmounts(entry, tab) }));
}

const stamp = (range: { from: string; to: string }) => `(${formatDate(range.from)} to ${formatDate(range.to)})`;

export function detailedRegisterCsv(tab: string, range: { from: string; to: string }, lines: readonly RegisterLine[]): string {
  const totals = registerTotals(lines);
  return [
    `${tab} Register ${stamp(range)}`,
    '',
    'Date,Vch No.,Particulars,Debit (Rs),Credit (Rs)',
    ...lines.map((line) => csvLine([registerDateText(line.entry), text(line.entry.vch_no), registerPartyText(line.entry), line.debit, line.credit])),
    '',
    csvLine(['', '', 'GRAND TOTAL', totals.debit, totals.credit]),
  ]
    .map((line) => `${line}\n`)
    .join('');
}

export function summaryRegisterCsv(tab: string, range: { from: string; to: string }, buckets: readonly RegisterBucket[]): string {
  const totals = registerTotals(buckets);
  return [
    `${tab} Summary ${stamp(range)}`,
    '',
    'Period,Vouchers,Debit (Rs),Credit (Rs)',
    ...buckets.map((bucket) => csvLine([bucket.name, bucket.count, bucket.debit, bucket.credit])),
    '',
    csvLine(['GRAND TOTAL', '', totals.debit, totals.credit]),
  ]
    .map((line) => `${line}\n`)
    .join('');
}
