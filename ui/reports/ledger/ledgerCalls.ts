// The ledger statement's calls. All go with the session token through
// authorizedFetch: an expired session returns to the login.

import { arrayOf, readAnswer, SERVER, type ReportAnswer } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { authorizedFetch } from '../../frame/request';
import type { LedgerEntry, StatementLine } from './ledgerStatement';

const JSON_HEADERS = { 'Content-Type': 'application/json' };

function post(path: string, body: unknown): Promise<Response> {
  return authorizedFetch(`${SERVER}${path}`, { method: 'POST', headers: JSON_HEADERS, body: JSON.stringify(body) });
}

export interface CompanyLetterhead {
  company_name?: string;
  address?: string;
  state?: string;
  pincode?: string;
  gstin?: string;
  [field: string]: unknown;
}

export async function loadLetterhead(): Promise<CompanyLetterhead | null> {
  const answer = await readAnswer(await authorizedFetch(`${SERVER}/api/company/${reportCompanyId()}`));
  return answer.success && answer.data && typeof answer.data === 'object' ? (answer.data as CompanyLetterhead) : null;
}

export async function loadLedgerList(): Promise<LedgerEntry[] | null> {
  const answer = await readAnswer(await authorizedFetch(`${SERVER}/api/ledgers/all/${reportCompanyId()}`));
  return answer.success ? arrayOf<LedgerEntry>(answer.data) : null;
}

export interface StatementRequest {
  partyName: string;
  ledgerId: number | string | null;
  from: string;
  to: string;
}

export async function loadStatement(request: StatementRequest): Promise<{ success: boolean; message: string; lines: StatementLine[] }> {
  const answer = await readAnswer(
    await post('/api/reports/ledger', {
      company_id: reportCompanyId(),
      party_name: request.partyName,
      ledger_id: request.ledgerId,
      from_date: request.from,
      to_date: request.to,
      from: request.from,
      to: request.to,
    }),
  );
  return { success: answer.success, message: answer.message, lines: arrayOf<StatementLine>(answer.data) };
}

export async function sendStatement(channel: 'whatsapp' | 'email', body: Record<string, unknown>): Promise<ReportAnswer> {
  const path = channel === 'whatsapp' ? '/api/smart/send-whatsapp-statement' : '/api/smart/send-email-statement';
  return readAnswer(await post(path, body));
}
