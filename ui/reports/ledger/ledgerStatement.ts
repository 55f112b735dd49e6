// The ledger statement as the screen shows it. Unlike the day book, the
// balance is carried only through the lines that are shown: a hidden line or
// one the search leaves out does not move it, so the statement on screen
// always adds up from its own opening.

import { amountSearch, type SearchableLine } from '../../frame/reports/amountSearch';
import { periodSummary, type SummaryBucket, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { formatDate } from '../../frame/dates';
import { balanceText, indianAmount, parseReportDate, signedBalance } from '../../frame/reports/reportFormat';
import { entryScreenFor, hasVoucher } from '../../frame/reports/voucherDrillDown';
import { csvLine } from '../../frame/widgets/csvDownload';
import { amountValue } from '../../frame/widgets/indianNumber';

/** One line of the server's statement. */
export interface StatementLine {
  vch_date?: unknown;
  vch_no?: unknown;
  vch_type?: unknown;
  particulars?: unknown;
  narration?: unknown;
  dr?: unknown;
  cr?: unknown;
  running_balance?: unknown;
  opening_balance?: unknown;
  balance_type?: unknown;
  [field: string]: unknown;
}

export interface StatementRow {
  /** The line's place in the fetched list: hiding goes by it. */
  rowId: number;
  line: StatementLine;
  opening: boolean;
  dr: number;
  cr: number;
  balanceText: string;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

export function isOpeningLine(line: StatementLine): boolean {
  return text(line.particulars).toLowerCase().includes('opening');
}

/** The signed opening from the opening line (Cr negative); 0 without one. */
export function openingOf(lines: readonly StatementLine[]): number {
  const opening = lines.find(isOpeningLine);
  return opening ? signedBalance(opening.opening_balance, opening.balance_type === 'Cr' ? 'Cr' : 'Dr') : 0;
}

/** The leading number of a text such as "1,200.00 Cr"; NaN when there is none. */
export function leadingAmount(value: unknown): number {
  return Number.parseFloat(text(value).replace(/,/g, ''));
}

/** An amount without its grouping commas, as the search sees it (1500 and 1,500 both find 1,500.00). */
function searchAmount(amount: number): string {
  return amount > 0 ? indianAmount(amount).replace(/,/g, '') : '';
}

// Built once per server line and kept while the line lives, so each
// keystroke in the search box only compares.
const searchable = new WeakMap<StatementLine, SearchableLine>();

function searchableOf(line: StatementLine): SearchableLine {
  let found = searchable.get(line);
  if (!found) {
    const dr = amountValue(line.dr);
    const cr = amountValue(line.cr);
    found = {
      amounts: [dr, cr, leadingAmount(line.running_balance)],
      texts: [text(line.vch_date), text(line.vch_no), text(line.vch_type), text(line.particulars), text(line.narration), searchAmount(dr), searchAmount(cr)],
    };
    searchable.set(line, found);
  }
  return found;
}

export function statementSearch(search: string): (line: StatementLine) => boolean {
  const matches = amountSearch(search.replace(/,/g, ''), { everyWord: true });
  return (line) => matches(searchableOf(line));
}

/** The lines shown, in order, with the balance carried through them alone. */
export function statementRows(lines: readonly StatementLine[], search: string, hidden: ReadonlySet<number>): StatementRow[] {
  const matches = statementSearch(search);
  let balance = openingOf(lines);
  const rows: StatementRow[] = [];
  lines.forEach((line, rowId) => {
    if (!matches(line) || hidden.has(rowId)) return;
    const opening = isOpeningLine(line);
    const dr = amountValue(line.dr);
    const cr = amountValue(line.cr);
    if (!opening) balance += dr - cr;
    rows.push({ rowId, line, opening, dr, cr, balanceText: opening ? text(line.running_balance) : balanceText(balance) });
  });
  return rows;
}

export interface StatementTotals {
  dr: number;
  cr: number;
  closingText: string;
}

export function statementTotals(rows: readonly StatementRow[]): StatementTotals {
  const last = rows[rows.length - 1];
  return {
    dr: rows.reduce((sum, row) => sum + row.dr, 0),
    cr: rows.reduce((sum, row) => sum + row.cr, 0),
    closingText: last ? last.balanceText : '0.00',
  };
}

export function statementSummary(lines: readonly StatementLine[], period: SummaryPeriod): SummaryBucket[] {
  return periodSummary(
    lines.filter((line) => !isOpeningLine(line) && parseReportDate(line.vch_date) !== null),
    {
      period,
      opening: openingOf(lines),
      dateOf: (line) => line.vch_date,
      inwardOf: (line) => amountValue(line.dr),
      outwardOf: (line) => amountValue(line.cr),
    },
  );
}

const REVERSED_WORDS = ['sales', 'income', 'profit', 'revenue', 'purchase', 'expense', 'loss'];

/**
 * On an income or expense account a debit is the unusual side, so its colours
 * turn round: debits and Dr balances red, credits and Cr balances green.
 */
export function coloursReversed(partyName: string): boolean {
  const name = partyName.toLowerCase();
  return REVERSED_WORDS.some((word) => name.includes(word));
}

/** The colour of a debit or a credit on this account: 'in' (green) or 'out' (red). */
export function toneOf(kind: 'dr' | 'cr', reversed: boolean): 'in' | 'out' {
  const debitIsIn = !reversed;
  return (kind === 'dr') === debitIsIn ? 'in' : 'out';
}

export function balanceTone(balance: string, reversed: boolean): 'in' | 'out' {
  return toneOf(balance.includes('Dr') ? 'dr' : 'cr', reversed);
}

/**
 * A range end as the server wants it (YYYY-MM-DD): ISO kept; day-month-year
 * with hyphens and month/day/year with slashes turned round; anything else
 * read as a date (its UTC day), or sent as it is when it does not read.
 */
export function normaliseDate(value: string): string {
  if (value === '') return '';
  if (value.includes('-')) {
    const parts = value.split('-');
    if (parts[0].length === 4) return value;
    if (parts[0].length <= 2 && parts.length === 3) return `${parts[2]}-${parts[1]}-${parts[0]}`;
  }
  if (value.includes('/')) {
    const [month, day, year] = value.split('/');
    return `${year}-${(month ?? '').padStart(2, '0')}-${(day ?? '').padStart(2, '0')}`;
  }
  const parsed = new Date(value);
  return Number.isNaN(parsed.getTime()) ? value : parsed.toISOString().slice(0, 10);
}

export interface LedgerEntry {
  ledger_id?: number | string;
  ledger_name?: string;
  group_name?: string;
  mobile_no?: string;
  email?: string;
  city?: string;
  pincode?: string;
  [field: string]: unknown;
}

/** The ledger a typed party names (trimmed, any case), if it is in the list. */
export function findLedger(party: string, ledgers: readonly LedgerEntry[]): LedgerEntry | undefined {
  const wanted = party.trim().toLowerCase();
  return ledgers.find((ledger) => text(ledger.ledger_name).trim().toLowerCase() === wanted);
}

/** The party as the statement call names it: the ledger's exact name and id, else the text with no id. */
export function resolveParty(party: string, ledgers: readonly LedgerEntry[]): { name: string; ledgerId: number | string | null } {
  const ledger = findLedger(party, ledgers);
  if (ledger && ledger.ledger_name !== undefined) return { name: ledger.ledger_name, ledgerId: ledger.ledger_id ?? null };
  return { name: party.trim(), ledgerId: null };
}

/** The picker's choices: names containing the text, sorted by name. */
export function partyChoices(ledgers: readonly LedgerEntry[], typed: string): LedgerEntry[] {
  const wanted = typed.trim().toLowerCase();
  return ledgers
    .filter((ledger) => text(ledger.ledger_name).toLowerCase().includes(wanted))
    .sort((a, b) => text(a.ledger_name).localeCompare(text(b.ledger_name)));
}

/** What a line opens: the screen that made its voucher, with the voucher number; nothing for the opening line. */
export function statementDrillDown(row: StatementRow): { screen: string; reference: string | null } | null {
  if (row.opening || !hasVoucher(row.line)) return null;
  const screen = entryScreenFor(row.line);
  if (screen === '') return null;
  // The manufacturing screen opens for a new entry, as from the day book.
  if (screen === 'Manufacturing') return { screen, reference: null };
  return { screen, reference: text(row.line.vch_no) };
}

/** The counter-account a line's particulars name, when it is one to open. */
export function counterAccount(row: StatementRow): string | null {
  if (row.opening) return null;
  const name = text(row.line.particulars).trim();
  return name === '' || name === 'Unknown' ? null : name;
}

/** The statement's date column: 1-Apr-24; "-" on the opening line. */
export function shownDate(row: StatementRow): string {
  return row.opening ? '-' : formatDate(row.line.vch_date);
}

function quoted(value: string): string {
  return `"${value.replace(/"/g, '""')}"`;
}

export function statementFileName(party: string): string {
  return `Tavrello_Ledger_${party}.csv`;
}

export function summaryFileName(party: string): string {
  return `Tavrello_Summary_${party}.csv`;
}

export function statementCsv(rows: readonly StatementRow[], party: string, range: { from: string; to: string }): string {
  const totals = statementTotals(rows);
  const lines = [
    `LEDGER STATEMENT - ${party} (${formatDate(range.from)} to ${formatDate(range.to)})`,
    '',
    'Date,Particulars,Vch Type,Vch No.,Debit (Rs),Credit (Rs),Balance',
    ...rows.map((row) => {
      const date = row.opening || text(row.line.vch_date) === '' ? '-' : formatDate(row.line.vch_date);
      const narration = text(row.line.narration);
      const particulars = !row.opening && narration !== '' ? `${text(row.line.particulars)} (${narration})` : text(row.line.particulars);
      const type = row.opening ? '-' : text(row.line.vch_type) || '-';
      const number = row.opening ? '-' : text(row.line.vch_no) || '-';
      return [quoted(date), quoted(particulars), quoted(type), quoted(number), row.dr, row.cr, quoted(row.balanceText)].join(',');
    }),
    '',
    csvLine([{ raw: '' }, { raw: '' }, { raw: 'GRAND TOTAL' }, { raw: '' }, totals.dr, totals.cr, totals.closingText]),
  ];
  return lines.map((line) => `${line}\n`).join('');
}

export function summaryCsv(buckets: readonly SummaryBucket[], period: SummaryPeriod, party: string, range: { from: string; to: string }): string {
  const dr = buckets.reduce((sum, bucket) => sum + bucket.inward, 0);
  const cr = buckets.reduce((sum, bucket) => sum + bucket.outward, 0);
  const lines = [
    `LEDGER SUMMARY (${period}) - ${party} (${formatDate(range.from)} to ${formatDate(range.to)})`,
    '',
    'Particulars (Period),Vouchers,Debit (Rs),Credit (Rs)',
    ...buckets.map((bucket) => [quoted(bucket.name), bucket.count, bucket.inward, bucket.outward].join(',')),
    '',
    `GRAND TOTAL,,${dr},${cr}`,
  ];
  return lines.map((line) => `${line}\n`).join('');
}

/** The fields both statement sendings share. */
export function sendingBody(args: {
  ledgerId: number | string | null;
  party: string;
  rows: readonly StatementRow[];
  range: { from: string; to: string };
}): Record<string, unknown> {
  const closing = statementTotals(args.rows).closingText;
  return {
    ledger_id: args.ledgerId,
    party_name: args.party,
    amount: leadingAmount(closing),
    from_date: args.range.from,
    to_date: args.range.to,
    balance_type: closing.includes('Dr') ? 'Dr' : 'Cr',
    entries: args.rows.map((row) => ({ ...row.line, balance: row.balanceText })),
  };
}
