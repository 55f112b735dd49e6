// Who may open which screen. The server enforces roles and rights on every call;
// these tests only keep the menus and shortcut keys from offering what the user
// would be refused anyway.

import { allMenuEntries, entryScreen, type MenuCondition, type MenuSection, MENU_SECTIONS } from './menuDefinitions';

export const ADMIN_ROLE = 'Admin';

/** What the login answer grants a user who is not an Admin. */
export interface UserPermissions {
  canAdd?: boolean;
  canEdit?: boolean;
  canDelete?: boolean;
  screens?: string[];
  [field: string]: unknown;
}

export interface UserAccess {
  role: string;
  permissions: UserPermissions | null;
}

/** The permission test: Admin may open everything; others what `screens` grants. */
export function canOpen(access: UserAccess, screen: string): boolean {
  if (access.role === ADMIN_ROLE) return true;
  const screens = access.permissions?.screens;
  if (!Array.isArray(screens)) return false;
  return screens.includes(screen);
}

/** The role or permission part of a menu condition; nothing when it has neither. */
export type Gate = { admin: true } | { perm: string };

function gateOfCondition(condition: MenuCondition | undefined): Gate | null {
  if (condition?.admin) return { admin: true };
  if (condition?.perm) return { perm: condition.perm };
  return null;
}

// Screens served by the accounting voucher module answer to the gate of its
// menu entry, though the menu names none of them.
const ACCOUNTING_VOUCHER_FAMILY = [
  'Receipt',
  'Payment',
  'Contra',
  'Journal',
  'AccountingSales',
  'AccountingPurchase',
  'AccCreditNote',
  'AccDebitNote',
];

/** Screen name → gate, from the menu's entries. */
export function buildGateTable(sections: readonly MenuSection[] = MENU_SECTIONS): ReadonlyMap<string, Gate> {
  const gates = new Map<string, Gate>();
  for (const entry of allMenuEntries(sections)) {
    const screen = entryScreen(entry);
    const gate = gateOfCondition(entry.when);
    if (screen && gate && !gates.has(screen)) gates.set(screen, gate);
  }
  const accountingGate = gates.get('AccountingVoucher');
  if (accountingGate) for (const screen of ACCOUNTING_VOUCHER_FAMILY) gates.set(screen, accountingGate);
  return gates;
}

const GATES = buildGateTable();

export function gateOf(screen: string): Gate | null {
  return GATES.get(screen) ?? null;
}

/** Whether a shortcut key may open `screen` for this user. */
export function passesGate(access: UserAccess, screen: string): boolean {
  const gate = gateOf(screen);
  if (gate === null) return true;
  if ('admin' in gate) return access.role === ADMIN_ROLE;
  return canOpen(access, gate.perm);
}

export interface MenuVisibility extends UserAccess {
  companyType: string | undefined;
  settings: Record<string, unknown>;
}

/** Whether a menu entry (or section) is shown: every part of its condition must hold. */
export function conditionHolds(
  condition: (MenuCondition & { anyPerm?: readonly string[] }) | undefined,
  context: MenuVisibility,
): boolean {
  if (!condition) return true;
  if (condition.admin && context.role !== ADMIN_ROLE) return false;
  if (condition.perm && !canOpen(context, condition.perm)) return false;
  if (condition.anyPerm && !condition.anyPerm.some((name) => canOpen(context, name))) return false;
  if (condition.mfg && context.companyType !== 'Manufacturing') return false;
  if (condition.settings && !condition.settings.every((flag) => context.settings[flag] === true)) return false;
  return true;
}
