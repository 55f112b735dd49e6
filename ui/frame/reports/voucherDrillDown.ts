// Which entry screen a report line opens, and with which voucher reference.

/** The screens that open for a new entry: they take no voucher reference. */
const NEW_ENTRY_SCREENS = new Set(['Manufacturing']);

export interface DrillDownTarget {
  screen: string;
  /** The voucher to load; null for the screens that open empty. */
  reference: string | null;
}

export interface VoucherLine {
  vch_no?: unknown;
  vch_type?: unknown;
  unique_id?: unknown;
  /** The type's parent type ("Sales" for "Retail Sales"), when the report answers it. */
  parent_type?: unknown;
  /** "accounting" for a voucher made in the accounting voucher entry. */
  entry_mode?: unknown;
}

/**
 * The accounting voucher entry's screen of each kind. An item-less sale is a
 * "Sales" voucher like an item invoice, but only the screen that made it can
 * alter it without rebooking it as something else.
 */
const ACCOUNTING_SCREENS: Readonly<Record<string, string>> = {
  Sales: 'AccountingSales',
  Purchase: 'AccountingPurchase',
  'Credit Note': 'AccCreditNote',
  'Debit Note': 'AccDebitNote',
  Receipt: 'Receipt',
  Payment: 'Payment',
  Contra: 'Contra',
  Journal: 'Journal',
};

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** A line has a voucher unless its number is empty or "-". */
export function hasVoucher(line: VoucherLine): boolean {
  const number = text(line.vch_no).trim();
  return number !== '' && number !== '-';
}

/** Types whose entry screen is not named after them. */
const SCREEN_OF_TYPE: Readonly<Record<string, string>> = { 'Manufacturing Journal': 'Manufacturing' };

/** The screen of a voucher type: the type without its blanks ("Credit Note" gives CreditNote). */
export function screenForVoucherType(vchType: unknown): string {
  const type = text(vchType).trim();
  return Object.hasOwn(SCREEN_OF_TYPE, type) ? SCREEN_OF_TYPE[type] : type.replace(/\s+/g, '');
}

/** The screen that made the line's voucher: the accounting entry's by its kind, else the type's own. */
export function entryScreenFor(line: VoucherLine): string {
  if (text(line.entry_mode) === 'accounting') {
    const kind = text(line.parent_type).trim() || text(line.vch_type).trim();
    if (Object.hasOwn(ACCOUNTING_SCREENS, kind)) return ACCOUNTING_SCREENS[kind];
  }
  return screenForVoucherType(line.vch_type);
}

/**
 * The screen and reference a line opens, or null when it opens nothing. The
 * voucher's own identifier wins over its number, which may repeat across
 * types and years.
 */
export function voucherDrillDown(line: VoucherLine): DrillDownTarget | null {
  if (!hasVoucher(line)) return null;
  const screen = entryScreenFor(line);
  if (screen === '') return null;
  if (NEW_ENTRY_SCREENS.has(screen)) return { screen, reference: null };
  const uniqueId = text(line.unique_id).trim();
  return { screen, reference: uniqueId !== '' ? uniqueId : text(line.vch_no) };
}
