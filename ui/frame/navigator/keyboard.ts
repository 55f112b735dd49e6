// The navigator's keyboard table as a pure function: a key press and a little
// context in, what to do out. The listener that applies it lives in
// useGlobalKeyboard.ts; keeping the table here lets it be read (and tested) as a
// table.

export interface KeyPress {
  /** The key's value ("a", "Enter", "F8"); compared in lower case where the table says "character". */
  key: string;
  /** The physical key ("KeyA", "Digit1", "F8"). */
  code: string;
  altKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

/** What holds the focus, as far as the Enter rule cares. */
export type FocusKind = 'field' | 'textarea' | 'button' | 'other';

export interface KeyContext {
  focus: FocusKind;
  currentScreen: string;
  companyType: string | undefined;
  bugReportOpen: boolean;
  toolPanelOpen: boolean;
  toolBarShown: boolean;
}

export type KeyAction =
  | { kind: 'focusNext' }
  | { kind: 'open'; screen: string; stop: boolean }
  | { kind: 'toggleCalculator' }
  | { kind: 'closeBugReport' }
  | { kind: 'closeToolPanel' }
  | { kind: 'hideToolBar' }
  | { kind: 'back' };

const PLAIN_FUNCTION_KEYS: Readonly<Record<string, string>> = {
  F8: 'Sales',
  F9: 'Purchase',
  F6: 'Receipt',
  F5: 'Payment',
  F4: 'Contra',
  F7: 'Journal',
};

const ALT_CODES: Readonly<Record<string, string>> = {
  Digit1: 'PhysicalStock',
  Digit2: 'Gstr2bReconciliation',
  KeyS: 'ItemWiseSalesReport',
};

// Alt + the key's value in lower case. The function keys appear here by their
// value ("f9"), which is how Alt+F9 reaches the table. "k" is deliberately
// absent: Alt+K belongs to the calculator.
const ALT_CHARACTERS: Readonly<Record<string, string>> = {
  s: 'ItemWiseSalesReport',
  a: 'AccountingVoucher',
  c: 'CreditNote',
  d: 'DebitNote',
  z: 'AuditorEye',
  e: 'EstimateRegister',
  j: 'StockJournal',
  x: 'Settings',
  y: 'TallySync',
  '8': 'DeliveryNote',
  '9': 'ReceiptNote',
  l: 'LedgerReport',
  w: 'EwayBillReport',
  i: 'InterestCalculation',
  b: 'BankReconciliation',
  u: 'UserMaster',
  t: 'TdsReports',
  '3': 'SalesOrder',
  '4': 'PurchaseOrder',
  p: 'ProformaInvoice',
  o: 'OrderRegister',
  r: 'StoreReport',
  f9: 'ReceiptNote',
  f8: 'DeliveryNote',
  f6: 'RejectionOut',
};

// Keys a screen keeps for itself while it is shown: the order register's
// tabs are tagged Alt+S and Alt+P, and there the tags win over the global
// Alt+S (item-wise sales) and Alt+P (proforma invoice).
const SCREENS_OWN_ALT_KEYS: Readonly<Record<string, readonly string[]>> = {
  OrderRegister: ['KeyS', 'KeyP'],
};

function isScreensOwnAltKey(key: KeyPress, screen: string): boolean {
  const codes = SCREENS_OWN_ALT_KEYS[screen];
  if (!codes) return false;
  return codes.includes(key.code) || codes.includes(`Key${key.key.toUpperCase()}`);
}

const onlyAlt = (key: KeyPress) => key.altKey && !key.ctrlKey && !key.shiftKey;
const onlyCtrl = (key: KeyPress) => key.ctrlKey && !key.altKey && !key.shiftKey;

/** The action for a key press, or null when the key passes on untouched. */
export function resolveNavigatorKey(key: KeyPress, context: KeyContext): KeyAction | null {
  if (key.key === 'Enter') {
    return context.focus === 'field' ? { kind: 'focusNext' } : null;
  }

  if (key.code === 'F11') return { kind: 'open', screen: 'CompanyProfile', stop: false };

  const plain = PLAIN_FUNCTION_KEYS[key.code];
  if (plain && !key.altKey && !key.ctrlKey) return { kind: 'open', screen: plain, stop: false };

  if (key.code === 'KeyK' && key.altKey) return { kind: 'toggleCalculator' };

  if (key.key === 'Escape') {
    if (context.bugReportOpen) return { kind: 'closeBugReport' };
    if (context.toolPanelOpen) return { kind: 'closeToolPanel' };
    if (context.toolBarShown) return { kind: 'hideToolBar' };
    if (context.currentScreen !== 'Dashboard') return { kind: 'back' };
    return null;
  }

  if (onlyAlt(key)) {
    if (isScreensOwnAltKey(key, context.currentScreen)) return null;
    const byCode = ALT_CODES[key.code];
    if (byCode) return { kind: 'open', screen: byCode, stop: true };
    const byCharacter = ALT_CHARACTERS[key.key.toLowerCase()];
    if (byCharacter) return { kind: 'open', screen: byCharacter, stop: true };
    return null;
  }

  if (onlyCtrl(key)) {
    if (key.code === 'F6' || key.key === 'F6') return { kind: 'open', screen: 'RejectionIn', stop: true };
    if (key.key.toLowerCase() === 'm' || key.code === 'KeyM') {
      return context.companyType === 'Manufacturing' ? { kind: 'open', screen: 'Manufacturing', stop: true } : null;
    }
  }
  return null;
}

/** Which Escape steps stop the key from reaching later handlers. */
export function stopsKey(action: KeyAction): boolean {
  switch (action.kind) {
    case 'open':
      return action.stop;
    case 'closeToolPanel':
    case 'hideToolBar':
    case 'back':
      return true;
    default:
      return false;
  }
}
