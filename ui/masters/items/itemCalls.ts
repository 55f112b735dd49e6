// The item master's calls to the accounting server.

import { activeCompanyId, callServer, type Answer } from '../shared/masterCalls';

export function loadItems(): Promise<Answer> {
  return callServer(`/api/items/all/${activeCompanyId()}`);
}

export function loadItemGroups(): Promise<Answer> {
  return callServer(`/api/item-groups/${activeCompanyId()}`);
}

export function saveItem(body: Record<string, unknown>, itemId: number | string | null): Promise<Answer> {
  if (itemId === null) return callServer('/api/items', { method: 'POST', body });
  return callServer(`/api/items/${encodeURIComponent(String(itemId))}`, { method: 'PUT', body });
}

export function deleteItem(itemId: number | string): Promise<Answer> {
  return callServer(`/api/items/${encodeURIComponent(String(itemId))}?company_id=${activeCompanyId()}`, {
    method: 'DELETE',
  });
}

export function createItemGroup(groupName: string, parentGroup: string): Promise<Answer> {
  return callServer('/api/item-groups', {
    method: 'POST',
    body: { company_id: activeCompanyId(), group_name: groupName, parent_group: parentGroup || null },
  });
}

export function findHsnAndRate(itemName: string, apiKey: string): Promise<Answer> {
  return callServer('/api/smart/find-hsn', { method: 'POST', body: { item_name: itemName, apiKey } });
}
