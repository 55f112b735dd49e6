// The inventory voucher screens' server calls. Saves answer the parsed
// envelope; a call that fails outright rejects and the screen shows its own
// fixed message.

import { apiFetch } from '../../frame/request';
import { activeCompanyId, loadItems, loadSavedVoucher, type Envelope } from '../../documents/invoice/invoiceCalls';

const SERVER = 'http://127.0.0.1:5000';

async function postJson(path: string, body: unknown): Promise<Envelope> {
  const answer: unknown = await (await apiFetch(`${SERVER}${path}`, { method: 'POST', body: JSON.stringify(body) })).json();
  return answer && typeof answer === 'object' ? (answer as Envelope) : {};
}

export { activeCompanyId, loadItems, loadSavedVoucher };
export { loadLedgers } from '../../documents/invoice/invoiceCalls';

export const loadHubs = async (companyId: number): Promise<Envelope> => {
  const answer: unknown = await (await apiFetch(`${SERVER}/api/hubs/all/${companyId}`)).json();
  return answer && typeof answer === 'object' ? (answer as Envelope) : {};
};

export const saveStockJournal = (body: unknown) => postJson('/api/vouchers/stock-journal', body);
export const saveChallan = (body: unknown) => postJson('/api/vouchers/challan', body);
export const savePhysicalStock = (body: unknown) => postJson('/api/vouchers/physical-stock', body);

/** A list answer's records (an empty list when the call refused or failed). */
export function recordsOf<T>(answer: Envelope | null): T[] {
  return answer?.success === true && Array.isArray(answer.data) ? (answer.data as T[]) : [];
}
