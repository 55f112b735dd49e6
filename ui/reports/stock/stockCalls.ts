// The stock summary's two calls to the accounting server.

import { reportCompanyId } from '../../frame/reports/reportSession';
import { answerKey, arrayOf, readAnswer, SERVER } from '../../frame/reports/reportRequest';
import { amountValue } from '../../frame/widgets/indianNumber';
import { apiFetch } from '../../frame/request';
import type { Hub } from '../../frame/navigator/screenTypes';
import type { ItemMovement, StockLine } from './stockModel';

export interface StockRange {
  from: string;
  to: string;
}

export type Loaded<T> = { ok: true; value: T } | { ok: false; message: string };

function post(path: string, body: unknown): Promise<Response> {
  return apiFetch(`${SERVER}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
}

/** Every item's quantities for the range at the active hub ("ALL" without one). Network failures reject. */
export async function fetchStockSummary(range: StockRange, hub: Hub | null | undefined): Promise<Loaded<StockLine[]>> {
  const answer = await readAnswer(
    await post('/api/reports/stock', {
      company_id: reportCompanyId(),
      from_date: range.from,
      to_date: range.to,
      hub_id: hub ? hub.hub_id : 'ALL',
    }),
  );
  if (!answer.success) return { ok: false, message: answer.message || 'Unknown Error' };
  return { ok: true, value: arrayOf<StockLine>(answer.data) };
}

export interface ItemLedgerAnswer {
  movements: ItemMovement[];
  opening: number;
}

/** One item's movements for the range; the request names the item alone. Network failures reject. */
export async function fetchItemLedger(itemId: number, range: StockRange): Promise<Loaded<ItemLedgerAnswer>> {
  const answer = await readAnswer(
    await post('/api/reports/item-ledger', { item_id: itemId, from_date: range.from, to_date: range.to }),
  );
  if (!answer.success) return { ok: false, message: answer.message || 'Unknown Error' };
  return {
    ok: true,
    value: { movements: arrayOf<ItemMovement>(answer.data), opening: amountValue(answerKey(answer, 'opening_balance') ?? 0) },
  };
}
