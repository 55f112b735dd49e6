// The day book's lines as the screen shows them: each fetched voucher with
// its running balance carried from the range's opening, the search, the
// hidden lines, the totals and the CSV file.

import { amountSearch, type SearchableLine } from '../../frame/reports/amountSearch';
import { formatDate } from '../../frame/dates';
import { amountText, balanceText, indianAmount } from '../../frame/reports/reportFormat';
import { csvLine, type CsvCell } from '../../frame/widgets/csvDownload';
import { amountValue } from '../../frame/widgets/indianNumber';

/** One voucher as the server's day book answers it (the fields the screen reads). */
export interface DaybookEntry {
  date?: unknown;
  vch_date?: unknown;
  vch_no?: unknown;
  unique_id?: unknown;
  vch_type?: unknown;
  party_name?: unknown;
  particulars?: unknown;
  narration?: unknown;
  inward?: unknown;
  outward?: unknown;
  [field: string]: unknown;
}

export const CANCELLED_MARK = '*** CANCELLED ***';

export interface DaybookLine {
  /** The entry's place in the fetched list: hiding goes by it. */
  rowId: number;
  entry: DaybookEntry;
  date: string;
  party: string;
  cancelled: boolean;
  inward: number;
  outward: number;
  /** Signed running balance, debit positive. */
  balance: number;
  balanceText: string;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

function present(value: unknown): boolean {
  return value !== null && value !== undefined && value !== '';
}

/** Every fetched entry with its running balance, before any search or hiding. */
export function daybookLines(entries: readonly DaybookEntry[], opening: number): DaybookLine[] {
  let balance = opening;
  return entries.map((entry, rowId) => {
    const inward = amountValue(entry.inward);
    const outward = amountValue(entry.outward);
    balance += inward - outward;
    const party = text(present(entry.party_name) ? entry.party_name : entry.particulars);
    return {
      rowId,
      entry,
      date: text(present(entry.date) ? entry.date : entry.vch_date),
      party,
      cancelled: party === CANCELLED_MARK,
      inward,
      outward,
      balance,
      balanceText: balanceText(balance),
    };
  });
}

/** An amount cell: the formatted amount when above zero. */
export function shownAmount(amount: number): string {
  return amount > 0 ? indianAmount(amount) : '-';
}

// What the search looks at on each line, built once per fetched line and
// kept while the line lives, so typing in the search box only compares.
const searchable = new WeakMap<DaybookLine, SearchableLine>();

function searchableOf(line: DaybookLine): SearchableLine {
  let found = searchable.get(line);
  if (!found) {
    found = {
      amounts: [line.inward, line.outward, Math.abs(line.balance)],
      texts: [
        formatDate(line.date),
        text(line.entry.vch_no),
        text(line.entry.vch_type),
        line.party,
        text(line.entry.narration),
        text(line.entry.inward),
        text(line.entry.outward),
        line.inward > 0 ? indianAmount(line.inward) : '',
        line.outward > 0 ? indianAmount(line.outward) : '',
        String(Math.abs(line.balance)),
        line.balanceText,
      ],
    };
    searchable.set(line, found);
  }
  return found;
}

export function daybookSearch(search: string): (line: DaybookLine) => boolean {
  const matches = amountSearch(search);
  return (line) => matches(searchableOf(line));
}

/** The lines shown: those the search keeps, without the hidden ones. */
export function visibleDaybookLines(lines: readonly DaybookLine[], search: string, hidden: ReadonlySet<number | string>): DaybookLine[] {
  const matches = daybookSearch(search);
  return lines.filter((line) => !hidden.has(line.rowId) && matches(line));
}

export interface DaybookTotals {
  inward: number;
  outward: number;
  closingText: string;
}

/** Totals of the shown lines; the closing is the last shown line's balance, else the opening. */
export function daybookTotals(visible: readonly DaybookLine[], opening: number): DaybookTotals {
  const last = visible[visible.length - 1];
  return {
    inward: visible.reduce((sum, line) => sum + line.inward, 0),
    outward: visible.reduce((sum, line) => sum + line.outward, 0),
    closingText: last ? last.balanceText : balanceText(opening),
  };
}

export function daybookFileName(now: number = Date.now()): string {
  return `Tavrello_Daybook_${now}.csv`;
}

/** The exported file: a title, the column line, one line per shown voucher and the totals. */
export function daybookCsv(visible: readonly DaybookLine[], range: { from: string; to: string }): string {
  const totals = daybookTotals(visible, 0);
  const rows: string[] = [
    `DAYBOOK REPORT (${formatDate(range.from)} to ${formatDate(range.to)})`,
    '',
    'Date,Vch No.,Vch Type,Particulars,Inward (Rs),Outward (Rs),Running Balance',
    ...visible.map((line) =>
      csvLine([
        line.date,
        text(line.entry.vch_no),
        text(line.entry.vch_type),
        line.party,
        line.inward,
        line.outward,
        line.balanceText,
      ] satisfies CsvCell[]),
    ),
    '',
    csvLine([{ raw: '' }, { raw: '' }, { raw: '' }, { raw: 'TOTAL' }, totals.inward, totals.outward, totals.closingText]),
  ];
  return rows.map((row) => `${row}\n`).join('');
}

export { amountText };
