// The bank reconciliation's rows and statement, recomputed on every typed
// bank date. The server answers, with the rows listed for clearing, what is
// still uncleared among the entries it did not list (an older cheque still
// out, an entry cleared after the statement date); the screen adds the
// listed rows the bank had not cleared by the range's end.

import { amountValue } from '../../frame/widgets/indianNumber';
import { csvLine } from '../../frame/widgets/csvDownload';
import { formatDate } from '../../frame/dates';

export interface BookEntry {
  date?: unknown;
  vch_type?: unknown;
  vch_no?: unknown;
  particulars?: unknown;
  debit?: unknown;
  credit?: unknown;
  bank_date?: unknown;
  voucher_id?: unknown;
  unique_id?: unknown;
  parent_type?: unknown;
  entry_mode?: unknown;
}

export interface ReconciliationRow {
  id: number;
  date: string;
  vch_type: string;
  vch_no: string;
  particulars: string;
  withdrawal: number;
  deposit: number;
  bank_date: string;
  original_bank_date: string;
  /** Which voucher the bank date belongs to, as the server names it. */
  voucher_id: number | null;
  unique_id: string;
  /** Which entry screen made the voucher, for opening it from the row. */
  parent_type: string;
  entry_mode: string;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export function reconciliationRows(entries: readonly BookEntry[]): ReconciliationRow[] {
  return entries.map((entry, index) => {
    const credit = amountValue(entry.credit);
    const debit = amountValue(entry.debit);
    const bankDate = text(entry.bank_date);
    const voucherId = Number(entry.voucher_id);
    return {
      id: index + 1,
      date: text(entry.date),
      vch_type: text(entry.vch_type),
      vch_no: text(entry.vch_no),
      particulars: text(entry.particulars),
      withdrawal: credit > 0 ? credit : 0,
      deposit: debit > 0 ? debit : 0,
      bank_date: bankDate,
      original_bank_date: bankDate,
      voucher_id: Number.isInteger(voucherId) && voucherId > 0 ? voucherId : null,
      unique_id: text(entry.unique_id),
      parent_type: text(entry.parent_type),
      entry_mode: text(entry.entry_mode),
    };
  });
}

export interface Carried {
  withdrawals: number;
  deposits: number;
}

export interface StatementFigures {
  bookBalance: number;
  unclearedWithdrawals: number;
  unclearedDeposits: number;
  bankBalance: number;
}

/** Uncleared at the statement date: no bank date yet, or one after it. */
export function unclearedAt(bankDate: string, asOf: string): boolean {
  return bankDate === '' || (asOf !== '' && bankDate > asOf);
}

const paise = (rupees: number) => Math.round(rupees * 100);

/** Worked in paise so that many rows add up exactly as the server's do. */
export function statementFigures(
  bookBalance: number,
  carried: Carried,
  rows: readonly Pick<ReconciliationRow, 'withdrawal' | 'deposit' | 'bank_date'>[],
  asOf: string,
): StatementFigures {
  let withdrawals = paise(carried.withdrawals);
  let deposits = paise(carried.deposits);
  for (const row of rows) {
    if (!unclearedAt(row.bank_date, asOf)) continue;
    withdrawals += paise(row.withdrawal);
    deposits += paise(row.deposit);
  }
  const book = paise(bookBalance);
  return {
    bookBalance: book / 100,
    unclearedWithdrawals: withdrawals / 100,
    unclearedDeposits: deposits / 100,
    bankBalance: (book + withdrawals - deposits) / 100,
  };
}

/** The rows whose bank date was typed, changed or removed since they were read. */
export function changedRows(rows: readonly ReconciliationRow[]): ReconciliationRow[] {
  return rows.filter((row) => row.bank_date !== row.original_bank_date);
}

export function withBankDate(rows: readonly ReconciliationRow[], id: number, bankDate: string): ReconciliationRow[] {
  return rows.map((row) => (row.id === id ? { ...row, bank_date: bankDate } : row));
}

/** Rows kept in session storage come back only when they still have the row's shape. */
export function restoredRows(stored: string | null): ReconciliationRow[] {
  if (!stored) return [];
  try {
    const parsed: unknown = JSON.parse(stored);
    if (!Array.isArray(parsed)) return [];
    return parsed.filter(
      (row): row is ReconciliationRow =>
        !!row && typeof row === 'object' && typeof row.id === 'number' && typeof row.bank_date === 'string',
    );
  } catch {
    return [];
  }
}

export function brsFileName(bankName: string): string {
  return `Tavrello_BRS_${bankName || 'Bank'}.csv`;
}

export function brsCsv(rows: readonly ReconciliationRow[], bankName: string, range: { from: string; to: string }): string {
  const lines = [
    `BANK RECONCILIATION STATEMENT: ${bankName}`,
    `Period: ${formatDate(range.from)} to ${formatDate(range.to)}`,
    '',
    'Date,Particulars,Vch Type,Withdrawal (Cr),Deposit (Dr),Bank Date',
    ...rows.map((row) =>
      csvLine([
        { raw: formatDate(row.date) },
        { raw: row.particulars },
        { raw: row.vch_type },
        { raw: row.withdrawal > 0 ? String(row.withdrawal) : '' },
        { raw: row.deposit > 0 ? String(row.deposit) : '' },
        { raw: row.bank_date },
      ]),
    ),
  ];
  return lines.map((line) => `${line}\n`).join('');
}
