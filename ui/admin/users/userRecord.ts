// The user master's records: the form, the permissions as the server lists
// them, and what the list shows of each user.

import { ADMIN_ROLE, canOpen, type UserPermissions } from '../../frame/menu/gates';

export interface Permissions {
  canAdd: boolean;
  canEdit: boolean;
  canDelete: boolean;
  screens: string[];
}

export interface UserForm {
  user_id: number | string;
  username: string;
  password: string;
  role: 'Admin' | 'Staff';
  permissions: Permissions;
}

/** Screens an Admin may grant a staff user, in the order the form shows them. */
export const GRANTABLE_SCREENS: readonly { screen: string; label: string }[] = [
  { screen: 'Sales', label: '🧾 Sales' },
  { screen: 'Purchase', label: '🛒 Purchase' },
  { screen: 'AccountingVoucher', label: '💸 Payment/Receipt/Contra' },
  { screen: 'ItemMaster', label: '📦 Item Master' },
  { screen: 'LedgerMaster', label: '📘 Ledger Master' },
  { screen: 'BomMaster', label: '⚙️ BOM & Mfg.' },
  { screen: 'StockJournal', label: '📦 Stock Journal' },
  { screen: 'DaybookReport', label: '📅 Daybook' },
  { screen: 'Registers', label: '📚 Registers' },
  { screen: 'FinalAccounts', label: '⚖️ Final Accounts (P&L)' },
  { screen: 'StockSummary', label: '📦 Stock Summary' },
];

export const EDIT_RIGHTS: readonly { flag: 'canAdd' | 'canEdit' | 'canDelete'; label: string }[] = [
  { flag: 'canAdd', label: 'Can ADD New' },
  { flag: 'canEdit', label: 'Can EDIT Old' },
  { flag: 'canDelete', label: 'Can DELETE' },
];

const NO_RIGHTS: Permissions = Object.freeze({ canAdd: false, canEdit: false, canDelete: false, screens: [] });

export function newUserPermissions(): Permissions {
  return { canAdd: true, canEdit: false, canDelete: false, screens: ['Sales', 'Purchase', 'DaybookReport'] };
}

export function newUserForm(): UserForm {
  return { user_id: '', username: '', password: '', role: 'Staff', permissions: newUserPermissions() };
}

/**
 * Permissions as listed: an object or its JSON text. Anything missing or
 * unreadable is no rights at all, never the new-user defaults.
 */
export function parsePermissions(value: unknown): Permissions {
  let parsed = value;
  if (typeof value === 'string') {
    try {
      parsed = JSON.parse(value);
    } catch {
      return { ...NO_RIGHTS, screens: [] };
    }
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return { ...NO_RIGHTS, screens: [] };
  const record = parsed as Record<string, unknown>;
  const screens = Array.isArray(record.screens) ? record.screens.filter((s): s is string => typeof s === 'string') : [];
  return {
    canAdd: record.canAdd === true,
    canEdit: record.canEdit === true,
    canDelete: record.canDelete === true,
    screens,
  };
}

/** "All Access" for an Admin, else how many screens are granted. */
export function accessLevel(role: unknown, permissions: unknown): string {
  if (role === ADMIN_ROLE) return 'All Access';
  return `${parsePermissions(permissions).screens.length} Screens`;
}

/** A listed user loaded into the form; its password is what the list holds (never a real one). */
export function formFromListed(user: Record<string, unknown>): UserForm {
  const hasPermissions = user.permissions !== undefined && user.permissions !== null && user.permissions !== '';
  return {
    user_id: typeof user.user_id === 'number' || typeof user.user_id === 'string' ? user.user_id : '',
    username: typeof user.username === 'string' ? user.username : '',
    password: typeof user.password === 'string' ? user.password : '',
    role: user.role === ADMIN_ROLE ? 'Admin' : 'Staff',
    permissions: hasPermissions ? parsePermissions(user.permissions) : newUserPermissions(),
  };
}

export function toggleScreen(permissions: Permissions, screen: string, granted: boolean): Permissions {
  const without = permissions.screens.filter((name) => name !== screen);
  return { ...permissions, screens: granted ? [...without, screen] : without };
}

/**
 * What is missing before a save. A new user needs a password; an existing one
 * keeps the stored password when the field is left empty, so the Admin can
 * change grants without knowing it.
 */
export function missingForSave(form: UserForm): string | null {
  const isNew = form.user_id === '' || form.user_id === null;
  if (form.username.trim() === '' || (isNew && form.password === '')) return 'Username and Password are required!';
  return null;
}

/** Whether the user the form describes would be let into `screen` (the dashboard's own test). */
export function formOpens(form: UserForm, screen: string): boolean {
  return canOpen({ role: form.role, permissions: form.permissions as UserPermissions }, screen);
}
