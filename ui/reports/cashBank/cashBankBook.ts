// The cash and bank book: the account list's groups, the book's running
// balance, its search, its summary by period and its CSV.

import { amountText, balanceText, indianAmount, parseReportDate, sideOf, signedBalance, type BalanceSide } from '../../frame/reports/reportFormat';
import { parseAmountComparison, satisfies } from '../../frame/reports/amountSearch';
import { periodSummary, summaryTotals, type SummaryBucket, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { amountValue } from '../../frame/widgets/indianNumber';
import { csvLine } from '../../frame/widgets/csvDownload';
import { formatDate } from '../../frame/dates';

export interface LedgerRecord {
  ledger_id?: unknown;
  ledger_name?: unknown;
  group_name?: unknown;
  opening_balance?: unknown;
  balance_type?: unknown;
}

export interface AccountGroup {
  title: string;
  ledgers: LedgerRecord[];
  /** Signed, debit positive. */
  total: number;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const groupHas = (ledger: LedgerRecord, word: string) => text(ledger.group_name).toLowerCase().includes(word);

export function isCashOrBank(ledger: LedgerRecord): boolean {
  return groupHas(ledger, 'cash') || groupHas(ledger, 'bank');
}

function groupOf(title: string, ledgers: LedgerRecord[]): AccountGroup {
  const total = ledgers.reduce((sum, ledger) => sum + signedBalance(ledger.opening_balance, ledger.balance_type), 0);
  return { title, ledgers, total: Math.round(total * 100) / 100 };
}

export function accountGroups(ledgers: readonly LedgerRecord[]): { cash: AccountGroup; bank: AccountGroup; grandTotal: number } {
  const cash = groupOf('📁 Cash-in-Hand', ledgers.filter((ledger) => groupHas(ledger, 'cash')));
  const bank = groupOf('📁 Bank Accounts', ledgers.filter((ledger) => groupHas(ledger, 'bank')));
  return { cash, bank, grandTotal: Math.round((cash.total + bank.total) * 100) / 100 };
}

export interface BookEntry {
  date?: unknown;
  vch_type?: unknown;
  vch_no?: unknown;
  particulars?: unknown;
  debit?: unknown;
  credit?: unknown;
  unique_id?: unknown;
  voucher_id?: unknown;
  parent_type?: unknown;
  entry_mode?: unknown;
}

export interface Book {
  opening_balance?: unknown;
  balance_type?: unknown;
  entries?: unknown;
  total_inward?: unknown;
  total_outward?: unknown;
  /** Signed, debit positive: the book's balance at the range's end. */
  closing_balance?: unknown;
  /** The reconciliation's figures, in the reconciliation form of the call only. */
  statement?: unknown;
}

export interface BookLine {
  rowId: number;
  entry: BookEntry;
  date: string;
  debit: number;
  credit: number;
  /** Signed running balance after the entry. */
  balance: number;
  balanceText: string;
}

export function bookOpening(book: Book | null): number {
  return book ? signedBalance(book.opening_balance, book.balance_type) : 0;
}

export function bookEntries(book: Book | null): BookEntry[] {
  return book && Array.isArray(book.entries) ? (book.entries as BookEntry[]) : [];
}

export function bookLines(book: Book | null): BookLine[] {
  let running = Math.round(bookOpening(book) * 100);
  return bookEntries(book).map((entry, rowId) => {
    const debit = amountValue(entry.debit);
    const credit = amountValue(entry.credit);
    running += Math.round(debit * 100) - Math.round(credit * 100);
    const balance = running / 100;
    return { rowId, entry, date: text(entry.date), debit, credit, balance, balanceText: balanceText(balance) };
  });
}

export interface Closing {
  amount: number;
  side: BalanceSide;
}

/** The last line's balance, or the opening when there is none. */
export function closingOf(book: Book | null, lines: readonly BookLine[]): Closing {
  const last = lines[lines.length - 1];
  if (last) return { amount: Math.abs(last.balance), side: sideOf(last.balance) };
  return { amount: Math.abs(amountValue(book?.opening_balance)), side: book?.balance_type === 'Cr' ? 'Cr' : 'Dr' };
}

/**
 * ">5000" and friends compare the debit, or the credit of a line without
 * one; "=" is no comparison here and is looked for as text like anything else.
 */
export function searchBook(lines: readonly BookLine[], search: string): BookLine[] {
  const query = search.trim().toLowerCase();
  if (query === '') return [...lines];
  const comparison = parseAmountComparison(query);
  if (comparison && comparison.operator !== '=') {
    return lines.filter((line) => satisfies(line.debit > 0 ? line.debit : line.credit, comparison));
  }
  return lines.filter((line) =>
    [
      formatDate(line.date),
      line.date,
      text(line.entry.vch_type),
      text(line.entry.vch_no),
      text(line.entry.particulars),
      line.debit > 0 ? String(line.debit) : '',
      line.credit > 0 ? String(line.credit) : '',
      line.balanceText,
    ].some((field) => field.toLowerCase().includes(query)),
  );
}

/** The book by period, the balance carried from the opening plus whatever precedes the range. */
export function bookSummary(book: Book | null, lines: readonly BookLine[], period: SummaryPeriod, from: string): SummaryBucket[] {
  let opening = bookOpening(book);
  const inRange: BookLine[] = [];
  for (const line of lines) {
    const day = parseReportDate(line.date);
    if (day && from !== '' && line.date.slice(0, 10) < from) opening += line.debit - line.credit;
    else inRange.push(line);
  }
  return periodSummary(inRange, {
    period,
    opening,
    dateOf: (line) => line.date,
    inwardOf: (line) => line.debit,
    outwardOf: (line) => line.credit,
  });
}

const rounded = (value: number) => Math.round(value * 100) / 100;
const plain = (value: number) => String(rounded(value));

export function bookFileName(ledgerName: string, view: string): string {
  return `CashBankBook_${ledgerName}_${view}.csv`;
}

export function detailedBookCsv(
  ledgerName: string,
  range: { from: string; to: string },
  lines: readonly BookLine[],
  opening: Closing | null,
  closing: Closing | null,
): string {
  const rows = [
    `${ledgerName} Book (${formatDate(range.from)} to ${formatDate(range.to)})`,
    '',
    'Date,Vch Type,Vch No,Particulars,Debit (Inflow),Credit (Outflow),Balance',
  ];
  if (opening) rows.push(`,, ,OPENING BALANCE,${plain(opening.amount)},0,${plain(opening.amount)} ${opening.side}`);
  for (const line of lines) {
    rows.push(
      csvLine([
        { raw: formatDate(line.date) },
        { raw: text(line.entry.vch_type) },
        { raw: text(line.entry.vch_no) },
        text(line.entry.particulars),
        { raw: line.debit > 0 ? plain(line.debit) : '' },
        { raw: line.credit > 0 ? plain(line.credit) : '' },
        { raw: `${plain(Math.abs(line.balance))} ${sideOf(line.balance)}` },
      ]),
    );
  }
  if (closing) rows.push(`,, ,CLOSING BALANCE,0,0,${plain(closing.amount)} ${closing.side}`);
  return rows.map((line) => `${line}\n`).join('');
}

export function summaryBookCsv(ledgerName: string, range: { from: string; to: string }, buckets: readonly SummaryBucket[]): string {
  const totals = summaryTotals(buckets);
  const rows = [
    `${ledgerName} Book Summary (${formatDate(range.from)} to ${formatDate(range.to)})`,
    '',
    'Period,Vouchers,Debit (Receipts),Credit (Payments),Closing Balance',
    ...buckets.map((bucket) =>
      csvLine([bucket.name, bucket.count, rounded(bucket.inward), rounded(bucket.outward), `${plain(bucket.closing)} ${bucket.side}`]),
    ),
    '',
    csvLine(['GRAND TOTAL', '', rounded(totals.inward), rounded(totals.outward)]),
  ];
  return rows.map((line) => `${line}\n`).join('');
}

/** "₹ 5,000.00 Dr" as the account list and the boxes show a balance. */
export function rupeeBalance(amount: number, side: BalanceSide): string {
  return `₹ ${indianAmount(Math.abs(amount))} ${side}`;
}

export { amountText };
