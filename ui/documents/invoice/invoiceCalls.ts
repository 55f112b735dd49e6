// The invoice screen's server calls. Each answers the parsed envelope; a call
// that fails outright (no server, not JSON) rejects and the screen shows its
// own fixed message. The save is the exception: its answer is read as text
// first, so a server that answers something other than JSON can be named.

import { apiFetch, plainFetch } from '../../frame/request';
import { readStored, TOKEN_KEY } from '../../frame/storageKeys';
import { activeCompanyId } from '../../frame/serverCalls';

const SERVER = 'http://127.0.0.1:5000';

export type Envelope = Record<string, unknown> & { success?: unknown; message?: unknown; data?: unknown };

async function envelopeOf(response: Response): Promise<Envelope> {
  const body: unknown = await response.json();
  return body && typeof body === 'object' ? (body as Envelope) : {};
}

async function getJson(path: string): Promise<Envelope> {
  return envelopeOf(await apiFetch(`${SERVER}${path}`));
}

async function sendJson(path: string, method: string, body: unknown): Promise<Envelope> {
  return envelopeOf(await apiFetch(`${SERVER}${path}`, { method, body: JSON.stringify(body) }));
}

export { activeCompanyId };

export const loadItems = (companyId: number) => getJson(`/api/items/all/${companyId}`);
export const loadLedgers = (companyId: number) => getJson(`/api/ledgers/all/${companyId}`);
export const loadVoucherTypes = (companyId: number) => getJson(`/api/voucher-types/all/${companyId}`);
export const loadCompanyProfile = (companyId: number) => getJson(`/api/company/${companyId}`);

export function loadSavedVoucher(reference: string, documentType: string, companyId: number) {
  return getJson(
    `/api/vouchers/${encodeURIComponent(reference)}?type=${encodeURIComponent(documentType)}&company_id=${companyId}`,
  );
}

export function fetchPartyRate(body: {
  item_id: unknown;
  party_ledger_id: unknown;
  is_price_level_enabled?: unknown;
  party_price_level: string;
  invoice_date?: string;
}) {
  return sendJson('/api/smart/get-item-rate', 'POST', body);
}

export const parseDictation = (text: string, apiKey: string) =>
  sendJson('/api/smart/voice-entry', 'POST', { text, apiKey });

export const loadPendingOrders = (orderType: string, ledgerId: unknown) =>
  getJson(`/api/orders/pending/${encodeURIComponent(orderType)}/${encodeURIComponent(String(ledgerId))}`);

/** The party's challans an invoice of the type can still bill. */
export const loadUnbilledChallans = (invoiceType: string, ledgerId: unknown) =>
  getJson(`/api/challans/unbilled/${encodeURIComponent(invoiceType)}/${encodeURIComponent(String(ledgerId))}`);

export const loadEstimates = (companyId: number) => getJson(`/api/estimates/all/${companyId}`);

export const loadQuotation = (quotationNo: string) =>
  getJson(`/api/estimates/single/${encodeURIComponent(quotationNo)}?type=Quotation`);

export const loadOrder = (orderNo: string, orderType: string) =>
  getJson(`/api/orders/print/${encodeURIComponent(orderNo)}?type=${encodeURIComponent(orderType)}`);

export const ewayDistance = (toPin: string) =>
  sendJson('/api/ewaybill/distance', 'POST', { from_pin: ORIGIN_PINCODE, to_pin: toPin });

export const lookupGstin = (gstin: string) => getJson(`/api/gstin/${encodeURIComponent(gstin)}`);

export const generateEwayBill = (body: { invoice_no: string; distance: string; vehicle_no: string }) =>
  sendJson('/api/ewaybill/generate', 'POST', body);

export function loadPrintData(number: string, voucherType: string, companyId: number) {
  return getJson(
    `/api/invoice/print/${encodeURIComponent(number)}?type=${encodeURIComponent(voucherType)}&company_id=${companyId}`,
  );
}

export const cancelVoucher = (body: { vch_no: string; vch_type: string; company_id: number }) =>
  sendJson('/api/vouchers/cancel', 'POST', body);

export function deleteVoucher(reference: string, voucherType: string, companyId: number) {
  return sendJson(
    `/api/vouchers/${encodeURIComponent(reference)}?type=${encodeURIComponent(voucherType)}&company_id=${companyId}`,
    'DELETE',
    undefined,
  );
}

/** The e-way bill distances are measured from the dispatching warehouse's PIN code. */
export const ORIGIN_PINCODE = '452001';

export type SaveAnswer =
  | { kind: 'answer'; envelope: Envelope }
  | { kind: 'notJson'; text: string };

/** The save: the answer read as text, then as JSON when it is. */
export async function postInvoice(record: unknown): Promise<SaveAnswer> {
  const response = await apiFetch(`${SERVER}/api/vouchers/sales`, { method: 'POST', body: JSON.stringify(record) });
  const text = await response.text();
  try {
    const parsed: unknown = JSON.parse(text);
    return { kind: 'answer', envelope: parsed && typeof parsed === 'object' ? (parsed as Envelope) : {} };
  } catch {
    return { kind: 'notJson', text };
  }
}

/**
 * The WhatsApp send after a save: a plain request that carries the token by
 * hand, not awaited by the screen; failures are only logged.
 */
export function sendInvoiceOnWhatsApp(body: Record<string, unknown>): void {
  plainFetch(`${SERVER}/api/smart/send-invoice-wa`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${readStored(TOKEN_KEY) ?? ''}` },
    body: JSON.stringify(body),
  }).catch((error: unknown) => console.error('WhatsApp send failed:', error));
}

/** A list answer's records; null when the answer is not a successful list. */
export function recordsOf<T>(envelope: Envelope): T[] | null {
  return envelope.success === true && Array.isArray(envelope.data) ? (envelope.data as T[]) : null;
}

export function messageOf(envelope: Envelope): string {
  return typeof envelope.message === 'string' ? envelope.message : '';
}

/** The `items` of an answer: a list, or the JSON text of one; anything else is empty. */
export function listFromMaybeJson(value: unknown): Record<string, unknown>[] {
  let list = value;
  if (typeof list === 'string') {
    try {
      list = JSON.parse(list);
    } catch {
      return [];
    }
  }
  return Array.isArray(list) ? (list as Record<string, unknown>[]) : [];
}
