// The hub master's record and its choice list of hub types.

export const HUB_TYPES_KEY = 'erp_hub_types';
export const DEFAULT_HUB_TYPES: readonly string[] = ['Branch / Main Store', 'Sub-Godown', 'Mobile Delivery Van', 'Damage / Scrap Bin'];

/** The form's record, sent as it stands (no company id: the server takes the session's). */
export interface HubForm {
  hub_id: string | number;
  hub_name: string;
  hub_type: string;
  address: string;
  manager_name: string;
  is_active: boolean;
}

export function newHubForm(types: readonly string[]): HubForm {
  return { hub_id: '', hub_name: '', hub_type: types[0] ?? '', address: '', manager_name: '', is_active: true };
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** A listed hub opened for altering; anything the list lacks starts empty (active unless it says false). */
export function openHubRecord(record: Record<string, unknown>): HubForm {
  return {
    hub_id: (record.hub_id as string | number | undefined) ?? '',
    hub_name: text(record.hub_name),
    hub_type: text(record.hub_type),
    address: text(record.address),
    manager_name: text(record.manager_name),
    is_active: record.is_active !== false,
  };
}

/** The type list after adding `typed`: trimmed, and unchanged (null) when empty or already listed. */
export function withHubType(types: readonly string[], typed: string): string[] | null {
  const entry = typed.trim();
  if (entry === '' || types.includes(entry)) return null;
  return [...types, entry];
}

/** The last remaining type stays: a new hub needs one to start with. */
export function mayDeleteHubType(types: readonly string[]): boolean {
  return types.length > 1;
}
