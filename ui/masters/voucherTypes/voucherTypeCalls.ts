// The voucher type master's calls to the accounting server.

import { activeCompanyId, callServer, type Answer } from '../shared/masterCalls';

export function loadVoucherTypes(): Promise<Answer> {
  return callServer(`/api/voucher-types/all/${activeCompanyId()}`);
}

export function saveVoucherType(body: Record<string, unknown>, id: number | string | null): Promise<Answer> {
  if (id === null) return callServer('/api/voucher-types', { method: 'POST', body });
  return callServer(`/api/voucher-types/${encodeURIComponent(String(id))}`, { method: 'PUT', body });
}

export function deleteVoucherType(id: number | string): Promise<Answer> {
  return callServer(`/api/voucher-types/${encodeURIComponent(String(id))}`, { method: 'DELETE' });
}
