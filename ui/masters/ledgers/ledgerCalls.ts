// The ledger master's calls to the accounting server.

import { activeCompanyId, callServer, type Answer } from '../shared/masterCalls';

export function loadLedgers(): Promise<Answer> {
  return callServer(`/api/ledgers/all/${activeCompanyId()}`);
}

export function loadLedgerGroups(): Promise<Answer> {
  return callServer(`/api/ledger-groups/${activeCompanyId()}`);
}

export function saveLedger(body: Record<string, unknown>, ledgerId: number | string | null): Promise<Answer> {
  if (ledgerId === null) return callServer('/api/ledgers', { method: 'POST', body });
  return callServer(`/api/ledgers/${encodeURIComponent(String(ledgerId))}`, { method: 'PUT', body });
}

export function deleteLedger(ledgerId: number | string): Promise<Answer> {
  return callServer(`/api/ledgers/${encodeURIComponent(String(ledgerId))}?company_id=${activeCompanyId()}`, {
    method: 'DELETE',
  });
}

export const GROUP_NATURES = [
  { value: 'Assets', label: 'Assets (Debtors, Cash, Bank, etc.)' },
  { value: 'Liabilities', label: 'Liabilities (Creditors, Capital, etc.)' },
  { value: 'Expenses', label: 'Expenses (Direct/Indirect)' },
  { value: 'Incomes', label: 'Incomes (Direct/Indirect)' },
] as const;

export function createLedgerGroup(groupName: string, parentGroup: string, primaryType: string): Promise<Answer> {
  return callServer('/api/ledger-groups', {
    method: 'POST',
    body: {
      company_id: activeCompanyId(),
      group_name: groupName,
      parent_group: parentGroup || null,
      primary_type: primaryType,
    },
  });
}

export function guessLedgerGroup(ledgerName: string, apiKey: string): Promise<Answer> {
  return callServer('/api/smart/guess-group', { method: 'POST', body: { ledgerName, apiKey } });
}

export function fetchGstinDetails(gstin: string, key: string): Promise<Answer> {
  return callServer(`/api/gstin/${encodeURIComponent(gstin)}?key=${encodeURIComponent(key)}`);
}
