// The stock aging screen's calls: the item list (to find a line's item) and
// the aging lines for a method and day limits. The item ledger is the stock
// summary's call.

import { activeCompanyId, callServer, listOf } from '../../frame/serverCalls';
import type { AgingDays, AgingLine } from './agingModel';

export interface AgingItem {
  item_id?: unknown;
  item_name?: unknown;
}

/** The item list; empty when the answer is not a list. Network failures reject. */
export async function fetchAgingItems(): Promise<AgingItem[]> {
  return listOf<AgingItem>(await callServer(`/api/items/all/${activeCompanyId()}`)) ?? [];
}

/** The aging lines; null when the server refused. Network failures reject. */
export async function fetchAgingLines(method: string, days: AgingDays): Promise<AgingLine[] | null> {
  const answer = await callServer('/api/reports/stock-aging', {
    method: 'POST',
    body: { company_id: activeCompanyId(), valuation_method: method, day_limits: days },
  });
  return listOf<AgingLine>(answer);
}
