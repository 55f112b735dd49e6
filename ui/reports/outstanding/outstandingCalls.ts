// The outstanding call, shared by the outstanding and the interest screens.

import type { Hub } from '../../frame/navigator/screenTypes';
import { answerKey, arrayOf, readAnswer, SERVER } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { apiFetch } from '../../frame/request';
import type { PartyRecord } from './outstandingModel';

export interface OutstandingAnswer {
  success: boolean;
  message: string;
  parties: PartyRecord[];
  asOn: string;
}

export function outstandingAddress(range: { from: string; to: string }, hub: Hub | null | undefined): string {
  const query = new URLSearchParams({ company_id: String(reportCompanyId()), from: range.from, to: range.to });
  if (hub) query.set('hub_id', String(hub.hub_id));
  return `${SERVER}/api/reports/outstanding?${query.toString()}`;
}

/** Each party with its bills as on the range's end; a refusal gives no parties. Network failures reject. */
export async function fetchOutstanding(
  range: { from: string; to: string },
  hub: Hub | null | undefined,
): Promise<OutstandingAnswer> {
  const answer = await readAnswer(await apiFetch(outstandingAddress(range, hub)));
  if (!answer.success) return { success: false, message: answer.message, parties: [], asOn: range.to };
  const asOn = answerKey(answer, 'as_on');
  return {
    success: true,
    message: answer.message,
    parties: arrayOf<PartyRecord>(answer.data),
    asOn: typeof asOn === 'string' ? asOn : range.to,
  };
}
