// The server calls of the order and estimate screens. Each answers the parsed
// envelope; a call that fails outright rejects, and the screen shows its own
// fixed message.

import { apiFetch } from '../../frame/request';
import { activeCompanyId } from '../../frame/serverCalls';

const SERVER = 'http://127.0.0.1:5000';

export type Envelope = Record<string, unknown> & { success?: unknown; message?: unknown; data?: unknown };

async function envelopeOf(response: Response): Promise<Envelope> {
  const body: unknown = await response.json();
  return body && typeof body === 'object' ? (body as Envelope) : {};
}

function call(path: string, init?: RequestInit): Promise<Envelope> {
  return apiFetch(`${SERVER}${path}`, init).then(envelopeOf);
}

const sendJson = (path: string, method: string, body: unknown) => call(path, { method, body: JSON.stringify(body) });

export { activeCompanyId };

/** The two families: orders under /api/orders, estimates under /api/estimates. */
export type TradeFamily = 'order' | 'estimate';

const BASE: Record<TradeFamily, string> = { order: '/api/orders', estimate: '/api/estimates' };

const reference = (number: string, type: string) => `${encodeURIComponent(number)}?type=${encodeURIComponent(type)}`;

export const loadLedgers = () => call(`/api/ledgers/all/${activeCompanyId()}`);
export const loadItems = () => call(`/api/items/all/${activeCompanyId()}`);
export const loadVoucherTypes = () => call(`/api/voucher-types/all/${activeCompanyId()}`);
export const loadCompanyProfile = () => call(`/api/company/${activeCompanyId()}`);

export const listDocuments = (family: TradeFamily) => call(`${BASE[family]}/all/${activeCompanyId()}`);
export const printDocument = (family: TradeFamily, number: string, type: string) =>
  call(`${BASE[family]}/print/${reference(number, type)}`);
export const loadEstimate = (number: string, type: string) => call(`/api/estimates/single/${reference(number, type)}`);
export const saveDocument = (family: TradeFamily, body: unknown, editing: { number: string; type: string } | null) =>
  editing
    ? sendJson(`${BASE[family]}/${reference(editing.number, editing.type)}`, 'PUT', body)
    : sendJson(BASE[family], 'POST', body);
export const deleteDocument = (family: TradeFamily, number: string, type: string) =>
  call(`${BASE[family]}/${reference(number, type)}`, { method: 'DELETE' });

/** Closes an order (its open quantity stops being pending) or reopens it. */
export const setOrderClosed = (number: string, type: string, closed: boolean) =>
  sendJson(`/api/orders/close/${reference(number, type)}`, 'POST', { company_id: activeCompanyId(), closed });

/** The records of a list answer, or null when it holds none. */
export function recordsOf<T = Record<string, unknown>>(answer: Envelope): T[] | null {
  return answer.success === true && Array.isArray(answer.data) ? (answer.data as T[]) : null;
}

/** A list that may come as JSON text. */
export function listFromMaybeJson(value: unknown): Record<string, unknown>[] {
  let list = value;
  if (typeof value === 'string') {
    try {
      list = JSON.parse(value);
    } catch {
      return [];
    }
  }
  return Array.isArray(list) ? list.filter((entry) => entry && typeof entry === 'object') : [];
}
