// The cash and bank book's calls; the bank reconciliation asks the same book
// call in its own form (`is_brs`) and stores the bank dates.

import { arrayOf, readAnswer, SERVER, type ReportAnswer } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { authorizedFetch } from '../../frame/request';
import type { Book, LedgerRecord } from './cashBankBook';

const JSON_HEADERS = { 'Content-Type': 'application/json' };

function post(path: string, body: unknown): Promise<Response> {
  return authorizedFetch(`${SERVER}${path}`, { method: 'POST', headers: JSON_HEADERS, body: JSON.stringify(body) });
}

/** Every ledger with its live balance; null when the server refuses. */
export async function loadLedgers(): Promise<LedgerRecord[] | null> {
  const answer = await readAnswer(await authorizedFetch(`${SERVER}/api/ledgers/all/${reportCompanyId()}`));
  return answer.success ? arrayOf<LedgerRecord>(answer.data) : null;
}

/** Ids are kept as text (session storage, a choice's value); the server wants the number. */
function idValue(id: string | number): string | number {
  return typeof id === 'string' && /^\d+$/.test(id.trim()) ? Number(id) : id;
}

export interface BookRequest {
  ledgerId: string | number;
  from: string;
  to: string;
  /** The reconciliation's form: the bank's rows to clear and the statement at the range's end. */
  isBrs: boolean;
  showReconciled: boolean;
}

export async function fetchBook(request: BookRequest): Promise<ReportAnswer> {
  return readAnswer(
    await post('/api/reports/cash-bank-book', {
      company_id: reportCompanyId(),
      ledger_id: idValue(request.ledgerId),
      from_date: request.from,
      to_date: request.to,
      is_brs: request.isBrs,
      show_reconciled: request.showReconciled,
    }),
  );
}

/** The answer's book, a missing one counting as empty. */
export function bookOf(answer: ReportAnswer): Book {
  return answer.data && typeof answer.data === 'object' && !Array.isArray(answer.data) ? (answer.data as Book) : {};
}

export interface BankLedger {
  ledger_id?: unknown;
  ledger_name?: unknown;
}

export async function loadBankLedgers(companyId: string | number): Promise<BankLedger[] | null> {
  const answer = await readAnswer(
    await authorizedFetch(`${SERVER}/api/banking/ledgers?company_id=${encodeURIComponent(String(companyId))}`),
  );
  return answer.success ? arrayOf<BankLedger>(answer.data) : null;
}

export async function saveReconciliation(ledgerId: string | number, clearedEntries: readonly unknown[]): Promise<ReportAnswer> {
  return readAnswer(
    await post('/api/banking/reconcile', { company_id: reportCompanyId(), ledger_id: idValue(ledgerId), cleared_entries: clearedEntries }),
  );
}
