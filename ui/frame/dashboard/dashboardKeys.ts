// The dashboard's own keys as a pure table: a key press and the dashboard's
// state in, what to do out. They run before the navigator's keys; the ones
// marked `stop` do not reach the navigator at all (Alt+E is the MSME report
// here, not the estimate register).

import type { KeyPress } from '../navigator/keyboard';

export interface DashboardKeyContext {
  /** The focus is in an input, a text area or a select. */
  typing: boolean;
  menuOpen: boolean;
  periodDialogOpen: boolean;
  salesTabsShown: boolean;
  fullScreen: boolean;
  companyType: string | undefined;
}

export type DashboardKeyAction =
  | { kind: 'moveFocus'; step: 1 | -1 }
  | { kind: 'toggleMenu' }
  | { kind: 'open'; screen: string; closeMenu: boolean; stop: boolean }
  | { kind: 'salesTabs' }
  | { kind: 'periodDialog' }
  | { kind: 'closeMenu' }
  | { kind: 'hideSalesTabs' }
  | { kind: 'leaveFullScreen' };

const CTRL_CHARACTERS: Readonly<Record<string, string>> = {
  a: 'AccountingVoucher',
  b: 'BankReconciliation',
  c: 'CreditNote',
  d: 'DebitNote',
  e: 'ExpiryReport',
  g: 'GroupStatement',
  h: 'StockAgingReport',
  i: 'InterestCalculation',
  j: 'StockJournal',
  l: 'LedgerReport',
  o: 'OrderRegister',
  p: 'ProformaInvoice',
  q: 'EstimateRegister',
  r: 'RejectionRegister',
  s: 'ItemWiseSalesReport',
  t: 'TdsReports',
  u: 'UserMaster',
  v: 'ProvisionalVouchers',
  w: 'StoreReport',
  x: 'Settings',
  y: 'TallySync',
  z: 'ComparativeMIS',
};

const CTRL_CODES: Readonly<Record<string, string>> = {
  Digit1: 'PhysicalStock',
  Digit3: 'SalesOrder',
  Digit4: 'PurchaseOrder',
  F8: 'DeliveryNote',
  F9: 'ReceiptNote',
  F6: 'RejectionIn',
};

const LETTER_CODES: Readonly<Record<string, string>> = {
  KeyL: 'LedgerMaster',
  KeyI: 'ItemMaster',
  KeyV: 'VoucherTypeMaster',
  KeyQ: 'Quotation',
  KeyP: 'Purchase',
  KeyT: 'StockSummary',
  KeyD: 'DaybookReport',
  KeyC: 'CashBankBook',
  KeyR: 'Registers',
  KeyO: 'OutstandingReport',
  KeyF: 'FinalAccounts',
  KeyG: 'GstReports',
};

const MANUFACTURING = 'Manufacturing';

const onlyCtrl = (key: KeyPress) => key.ctrlKey && !key.altKey && !key.shiftKey;
const onlyAlt = (key: KeyPress) => key.altKey && !key.ctrlKey && !key.shiftKey;
const noModifiers = (key: KeyPress) => !key.altKey && !key.ctrlKey && !key.shiftKey && !key.metaKey;

const open = (screen: string, stop = true): DashboardKeyAction => ({ kind: 'open', screen, closeMenu: true, stop });

/** The action for a key press on the dashboard, or null to leave it to others. */
export function resolveDashboardKey(key: KeyPress, context: DashboardKeyContext): DashboardKeyAction | null {
  if (key.key === 'Escape') {
    if (!noModifiers(key) || context.periodDialogOpen) return null;
    if (context.menuOpen) return { kind: 'closeMenu' };
    if (context.salesTabsShown) return { kind: 'hideSalesTabs' };
    if (context.fullScreen) return { kind: 'leaveFullScreen' };
    return null;
  }
  if (context.typing) return null;

  if (context.menuOpen && !key.altKey && !key.ctrlKey && !key.metaKey) {
    if (key.key === 'ArrowDown' || key.key === 'ArrowRight') return { kind: 'moveFocus', step: 1 };
    if (key.key === 'ArrowUp' || key.key === 'ArrowLeft') return { kind: 'moveFocus', step: -1 };
    if (key.key === 'Tab') return { kind: 'moveFocus', step: key.shiftKey ? -1 : 1 };
  }

  if (key.code === 'F11') return open('CompanyProfile', false);

  if (onlyCtrl(key)) {
    const character = key.key.toLowerCase();
    // Not stopped: the navigator's Ctrl+M opens manufacturing as well.
    if (character === 'm') return { kind: 'toggleMenu' };
    if (character === 'n') return context.companyType === MANUFACTURING ? open(MANUFACTURING) : null;
    const byCharacter = CTRL_CHARACTERS[character];
    if (byCharacter) return open(byCharacter);
    const byCode = CTRL_CODES[key.code];
    return byCode ? open(byCode) : null;
  }

  if (onlyAlt(key)) {
    if (key.code === 'KeyM') return { kind: 'toggleMenu' };
    if (key.code === 'F2' || key.key === 'F2') return { kind: 'periodDialog' };
    if (key.code === 'F3' || key.key === 'F3') return { kind: 'open', screen: 'SelectCompany', closeMenu: false, stop: false };
    if (key.code === 'F6' || key.key === 'F6') return open('RejectionOut', false);
    if (key.code === 'KeyE') return open('MsmeReport');
    return null;
  }

  if (noModifiers(key) && !context.periodDialogOpen) {
    if (key.code === 'KeyS') return { kind: 'salesTabs' };
    if (key.code === 'KeyB') return context.companyType === MANUFACTURING ? open('BomMaster') : null;
    const byLetter = LETTER_CODES[key.code];
    if (byLetter) return open(byLetter);
  }
  return null;
}

/** The screen whose gate an action must pass before it does anything. */
export function gatedScreen(action: DashboardKeyAction): string | null {
  if (action.kind === 'open') return action.screen;
  if (action.kind === 'salesTabs') return 'Sales';
  return null;
}

/** Whether the key must not reach the navigator's handler. */
export function stopsDashboardKey(action: DashboardKeyAction): boolean {
  if (action.kind === 'open') return action.stop;
  return action.kind === 'salesTabs';
}
