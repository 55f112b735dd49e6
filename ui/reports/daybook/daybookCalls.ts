// The day book's one call to the accounting server.

import { reportCompanyId } from '../../frame/reports/reportSession';
import { answerKey, arrayOf, readAnswer, SERVER } from '../../frame/reports/reportRequest';
import { signedBalance } from '../../frame/reports/reportFormat';
import { apiFetch } from '../../frame/request';
import type { Hub } from '../../frame/navigator/screenTypes';
import type { DaybookEntry } from './daybookLines';

export interface DaybookAnswer {
  success: boolean;
  entries: DaybookEntry[];
  /** Signed opening of the range, debit positive. */
  opening: number;
}

export function daybookAddress(range: { from: string; to: string }, hub: Hub | null | undefined): string {
  const query = new URLSearchParams({ company_id: String(reportCompanyId()), from: range.from, to: range.to });
  if (hub) query.set('hub_id', String(hub.hub_id));
  return `${SERVER}/api/reports/daybook?${query.toString()}`;
}

/** The vouchers of the range; a refusal comes back as `success: false` with no entries. Network failures reject. */
export async function fetchDaybook(range: { from: string; to: string }, hub: Hub | null | undefined): Promise<DaybookAnswer> {
  const answer = await readAnswer(await apiFetch(daybookAddress(range, hub)));
  if (!answer.success) return { success: false, entries: [], opening: 0 };
  const side = answerKey(answer, 'balance_type');
  return {
    success: true,
    entries: arrayOf<DaybookEntry>(answerKey(answer, 'entries')),
    opening: signedBalance(answerKey(answer, 'opening_balance') ?? 0, side === 'Cr' ? 'Cr' : 'Dr'),
  };
}
