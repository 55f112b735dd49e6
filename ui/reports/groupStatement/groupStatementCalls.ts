// The group statement's calls, with the session token (an expired session
// returns to the login).

import { answerKey, arrayOf, readAnswer, SERVER } from '../../frame/reports/reportRequest';
import { authorizedFetch } from '../../frame/request';
import type { SummaryLine, VoucherLine } from './groupStatementModel';

/** The account groups that hold ledgers, in character-code order; null when refused. */
export async function loadGroupNames(companyId: number | string): Promise<string[] | null> {
  const answer = await readAnswer(await authorizedFetch(`${SERVER}/api/ledgers/all/${companyId}`));
  if (!answer.success) return null;
  const names = new Set<string>();
  for (const ledger of arrayOf<{ group_name?: unknown }>(answer.data)) {
    if (typeof ledger.group_name === 'string' && ledger.group_name !== '') names.add(ledger.group_name);
  }
  return [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

export interface GroupStatementRequest {
  companyId: number | string;
  group: string;
  from: string;
  to: string;
  hubId: number | string;
}

export type GroupStatementAnswer =
  | { success: true; summary: SummaryLine[]; vouchers: VoucherLine[] }
  | { success: false; message: string };

export async function loadGroupStatement(request: GroupStatementRequest): Promise<GroupStatementAnswer> {
  const response = await authorizedFetch(`${SERVER}/api/reports/group-statement`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      company_id: request.companyId,
      group_name: request.group,
      from_date: request.from,
      to_date: request.to,
      hub_id: request.hubId,
    }),
  });
  const answer = await readAnswer(response);
  if (!answer.success) return { success: false, message: answer.message };
  return {
    success: true,
    summary: arrayOf<SummaryLine>(answerKey(answer, 'summary')),
    vouchers: arrayOf<VoucherLine>(answerKey(answer, 'vouchers')),
  };
}
