// The final accounts' calls. They go with the session token but straight to
// the server (plainFetch): a 401 here is shown on the screen's error page
// rather than reloading the page.

import { arrayOf, SERVER } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import type { Hub } from '../../frame/navigator/screenTypes';
import { plainFetch } from '../../frame/request';
import { mergeDuplicates, readFinalAccounts, type FinalAccountsData, type LedgerGroupEntry } from './finalAccountsModel';

export type FinalAccountsAnswer =
  | { kind: 'loaded'; data: FinalAccountsData }
  | { kind: 'refused'; message: string }
  | { kind: 'offline' };

export async function fetchFinalAccounts(range: { from: string; to: string }, hub: Hub | null | undefined): Promise<FinalAccountsAnswer> {
  let body: unknown;
  try {
    const response = await plainFetch(`${SERVER}/api/reports/final-accounts`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        company_id: reportCompanyId(),
        from_date: range.from,
        to_date: range.to,
        hub_id: hub ? hub.hub_id : 'ALL',
      }),
    });
    body = await response.json();
  } catch (error) {
    console.error('final accounts could not be fetched', error);
    return { kind: 'offline' };
  }
  const envelope = body && typeof body === 'object' ? (body as Record<string, unknown>) : {};
  if (envelope.success !== true) {
    return { kind: 'refused', message: typeof envelope.message === 'string' ? envelope.message : '' };
  }
  const data = readFinalAccounts(envelope);
  return data ? { kind: 'loaded', data: mergeDuplicates(data) } : { kind: 'offline' };
}

/** Ledger names with their groups, to place lines the server sent without a group. */
export async function fetchLedgerGroups(companyId: number | string): Promise<LedgerGroupEntry[] | null> {
  const response = await plainFetch(`${SERVER}/api/ledgers/all/${encodeURIComponent(String(companyId))}`);
  const body = (await response.json()) as Record<string, unknown>;
  return body && body.success === true ? arrayOf<LedgerGroupEntry>(body.data) : null;
}
