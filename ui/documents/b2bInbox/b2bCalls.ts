// The B2B inbox's server calls. The inbox is always the logged-in
// company's, asked for by the company's own GSTIN.

import { callServer, type Answer } from '../../frame/serverCalls';

export interface InboundLine {
  item_name: string;
  hsn_code?: string;
  qty: number;
  unit?: string;
  rate: number;
  taxable_amount?: number;
  tax_percent: number;
  total: number;
}

export interface InboundBill {
  id: number;
  date: string;
  sender_name: string;
  sender_gstin: string;
  software_source: string;
  invoice_no: string;
  amount: number;
  tax_amount?: number;
  items: InboundLine[];
}

export interface RefusedFile {
  file: string;
  reason: string;
}

/** The source as the table shows it: "B2B" when the bill names none. */
export function sourceLabel(bill: Pick<InboundBill, 'software_source'>): string {
  const source = String(bill.software_source ?? '').trim();
  return source === '' ? 'B2B' : source;
}

/** The company's GSTIN from its profile; empty when it has none. */
export async function companyGstin(companyId: number): Promise<string> {
  const answer = await callServer(`/api/company/${companyId}`);
  const profile = answer.data && typeof answer.data === 'object' ? (answer.data as Record<string, unknown>) : {};
  return answer.success ? String(profile.gstin ?? '').trim() : '';
}

export function syncInward(gstin: string): Promise<Answer> {
  return callServer(`/api/edi/sync-inward/${encodeURIComponent(gstin)}`);
}

export function importEInvoice(companyId: number, content: string): Promise<Answer> {
  return callServer('/api/edi/import', { method: 'POST', body: { company_id: companyId, content } });
}

export function postInboundBill(id: number, hardCopyReceived: boolean): Promise<Answer> {
  return callServer(`/api/edi/post/${id}`, { method: 'POST', body: { hard_copy_received: hardCopyReceived } });
}

export function markCleared(id: number): Promise<Answer> {
  return callServer(`/api/edi/mark-cleared/${id}`, { method: 'POST' });
}
