// The body of an invoice: item lines and ledger lines (freight, packing,
// discounts, services), how they are edited, and how they travel to and from
// the server. A ledger line is saved as an item with the unit "L/S" (lump
// sum); that unit is what tells the two apart when a saved invoice comes back.

import { goodsAmountPaise, microOf, paiseOf, rupeesOf } from './figures';
import { isNonZeroNumber, numberOf, textOf } from './numbers';

export type Figure = number | string;

export interface ItemLine {
  id: number;
  name: string;
  description: string;
  size: string;
  unit: string;
  batch_no: string;
  expiry_date: string;
  qty: Figure;
  rate: Figure;
  discount: Figure;
  taxRate: number;
  amount: number;
  /** The order line this line fulfils, when it was drawn from an order. */
  order_line_id?: number;
}

export interface LedgerLine {
  id: number;
  ledger_name: string;
  amount: Figure;
  taxRate: Figure;
  is_rcm: boolean;
}

export type EntryMode = 'Item' | 'Accounting';

export const LUMP_SUM_UNIT = 'L/S';
export const DEFAULT_UNIT = 'Nos';

/** An item record as this screen reads it from the item list. */
export interface ItemRecord {
  item_id?: number | string;
  item_name: string;
  item_size?: string | null;
  unit?: string | null;
  gst_rate?: number | string | null;
  tax_rate?: number | string | null;
  purchase_price?: number | string | null;
  opening_value?: number | string | null;
  current_stock?: number | string | null;
  [field: string]: unknown;
}

/** A ledger record as the lines and the party block read it. */
export interface LedgerRecord {
  ledger_id?: number | string;
  ledger_name: string;
  group_name?: string;
  gst_rate?: number | string | null;
  [field: string]: unknown;
}

// Row keys only need to be unique within one screen's grids; one counter for
// the page keeps them unique across every grid at once.
let lastLineId = 0;
export function freshLineId(): number {
  lastLineId += 1;
  return lastLineId;
}

export function blankItemLine(id: number = freshLineId()): ItemLine {
  return {
    id,
    name: '',
    description: '',
    size: '',
    unit: DEFAULT_UNIT,
    batch_no: '',
    expiry_date: '',
    qty: '',
    rate: '',
    discount: '',
    taxRate: 0,
    amount: 0,
  };
}

export function blankLedgerLine(id: number = freshLineId()): LedgerLine {
  return { id, ledger_name: '', amount: '', taxRate: 0, is_rcm: false };
}

/**
 * Quantity × rate, less the discount percent of that, rounded to the paisa as
 * the server books it (figures.ts).
 */
export function lineAmount(qty: unknown, rate: unknown, discount: unknown): number {
  return rupeesOf(goodsAmountPaise(qty, rate, discount));
}

/** An item line after its quantity, rate or discount was typed. */
export function editItemFigure(line: ItemLine, field: 'qty' | 'rate' | 'discount', value: Figure): ItemLine {
  const next = { ...line, [field]: value };
  return { ...next, amount: lineAmount(next.qty, next.rate, next.discount) };
}

/** The GST rate an item record carries: `gst_rate`, else `tax_rate`, else 0. */
export function itemGstRate(item: ItemRecord): number {
  if (item.gst_rate !== undefined && item.gst_rate !== null && item.gst_rate !== '') return numberOf(item.gst_rate);
  return numberOf(item.tax_rate);
}

/**
 * An item chosen for a line: its name, size, unit, GST rate and the rate the
 * voucher type asks for (purchase price on purchase-priced types, else the
 * standard selling rate); the amount follows with the line's quantity and
 * discount.
 */
export function lineWithItem(
  line: ItemLine,
  item: ItemRecord,
  { purchasePriced, showSize }: { purchasePriced: boolean; showSize: boolean },
): ItemLine {
  const size = textOf(item.item_size);
  const rate = numberOf(purchasePriced ? item.purchase_price : item.opening_value);
  const next: ItemLine = {
    ...line,
    name: item.item_name,
    size: showSize && size !== '' && size !== '-' ? size : '',
    unit: textOf(item.unit) || DEFAULT_UNIT,
    taxRate: itemGstRate(item),
    rate,
  };
  return { ...next, amount: lineAmount(next.qty, next.rate, next.discount) };
}

/** The rate and discount the server proposed for a party, applied to one line. */
export function lineWithPartyRate(line: ItemLine, rate: unknown, discount: unknown): ItemLine {
  const next = { ...line, rate: numberOf(rate), discount: numberOf(discount) };
  return { ...next, amount: lineAmount(next.qty, next.rate, next.discount) };
}

/**
 * One field of a ledger line. Naming an existing ledger exactly (typed or
 * chosen) takes that ledger's GST rate; naming anything in the last row opens
 * a fresh row under it.
 */
export function editLedgerLine<K extends keyof LedgerLine>(
  lines: readonly LedgerLine[],
  index: number,
  field: K,
  value: LedgerLine[K],
  ledgers: readonly LedgerRecord[],
): LedgerLine[] {
  const next = lines.map((line, position) => (position === index ? { ...line, [field]: value } : line));
  if (field === 'ledger_name') {
    const named = ledgers.find((ledger) => ledger.ledger_name === value);
    if (named) next[index] = { ...next[index], taxRate: numberOf(named.gst_rate) };
    if (index === next.length - 1 && textOf(value) !== '') next.push(blankLedgerLine());
  }
  return next;
}

/** A row removed; the only row is emptied instead, so the grid never vanishes. */
export function withoutRow<T extends { id: number }>(lines: readonly T[], index: number, blank: () => T): T[] {
  if (lines.length <= 1) return [blank()];
  return lines.filter((_, position) => position !== index);
}

export function isCountedItemLine(line: ItemLine): boolean {
  return line.name.trim() !== '' && microOf(line.qty) > 0n;
}

export function isCountedLedgerLine(line: LedgerLine): boolean {
  return line.ledger_name.trim() !== '';
}

/** A saved line as the server stores it; ledger lines carry "L/S" and `is_rcm`. */
export interface SavedItem {
  item_name: string;
  description?: string;
  qty: Figure;
  unit: string;
  rate: Figure;
  tax_percent: number;
  total: number;
  discount_percent?: number;
  is_rcm?: 0 | 1;
  order_line_id?: number;
  /** The batch the goods move in, and its expiry month (YYYY-MM), when the line names them. */
  batch_no?: string;
  expiry_date?: string;
}

/** A figure as the number the arithmetic read (six decimals), so the server reads the same. */
function figureNumber(value: unknown): number {
  return Number(microOf(value)) / 1_000_000;
}

/** The `items` of a saved invoice: counted item lines first, then ledger lines with an amount. */
export function savedItemsFromLines(itemLines: readonly ItemLine[], ledgerLines: readonly LedgerLine[]): SavedItem[] {
  const items: SavedItem[] = itemLines.filter(isCountedItemLine).map((line) => ({
    item_name: line.name,
    description: line.description || '',
    qty: line.qty,
    unit: line.unit || DEFAULT_UNIT,
    rate: line.rate,
    tax_percent: figureNumber(line.taxRate),
    total: line.amount,
    discount_percent: figureNumber(line.discount),
    ...(line.order_line_id ? { order_line_id: line.order_line_id } : {}),
    ...(line.batch_no.trim() ? { batch_no: line.batch_no.trim() } : {}),
    ...(line.expiry_date.trim() ? { expiry_date: line.expiry_date.trim() } : {}),
  }));
  const ledgers: SavedItem[] = ledgerLines
    .filter((line) => isCountedLedgerLine(line) && paiseOf(line.amount) !== 0n)
    .map((line) => ({
      item_name: line.ledger_name,
      qty: 1,
      unit: LUMP_SUM_UNIT,
      rate: figureNumber(line.amount),
      tax_percent: figureNumber(line.taxRate),
      total: figureNumber(line.amount),
      is_rcm: line.is_rcm ? 1 : 0,
    }));
  return [...items, ...ledgers];
}

function firstPresent(record: Record<string, unknown>, keys: readonly string[]): unknown {
  for (const key of keys) {
    const value = record[key];
    if (value !== undefined && value !== null && value !== '') return value;
  }
  return undefined;
}

/**
 * The value of a saved line. The line's own amount as this screen saved it
 * (`total`, before tax and before any share of untaxed charges) comes first:
 * a server may answer the line's taxable value with the freight share already
 * in it, and taking that would spread the freight a second time on the next
 * save. Then the stored taxable value, quantity × rate, and the amount.
 */
function savedLineValue(saved: Record<string, unknown>): number {
  const candidates = [
    saved.total,
    saved.taxable,
    saved.taxable_amount,
    (saved.qty === undefined || saved.qty === null || saved.qty === '' ? 1 : numberOf(saved.qty)) * numberOf(saved.rate),
    saved.amount,
  ];
  for (const candidate of candidates) if (isNonZeroNumber(candidate)) return Number(candidate);
  return 0;
}

export interface LoadedLines {
  itemLines: ItemLine[];
  ledgerLines: LedgerLine[];
  mode: EntryMode;
}

/**
 * The lines of a saved invoice, opened for altering. Each grid ends with one
 * blank row to type into; the entry mode follows what the invoice holds.
 */
export function linesFromSavedItems(savedItems: readonly unknown[], currentMode: EntryMode): LoadedLines {
  const itemLines: ItemLine[] = [];
  const ledgerLines: LedgerLine[] = [];
  for (const entry of savedItems) {
    if (!entry || typeof entry !== 'object') continue;
    const saved = entry as Record<string, unknown>;
    const taxRate = numberOf(firstPresent(saved, ['tax_percent', 'tax_rate', 'gst_rate']));
    const value = savedLineValue(saved);
    if (saved.unit === LUMP_SUM_UNIT) {
      ledgerLines.push({
        id: freshLineId(),
        ledger_name: textOf(saved.item_name),
        amount: value,
        taxRate,
        is_rcm: numberOf(saved.is_rcm) === 1,
      });
      continue;
    }
    const qty = numberOf(saved.qty);
    itemLines.push({
      ...blankItemLine(),
      name: textOf(saved.item_name),
      description: textOf(saved.description),
      size: textOf(saved.item_size) || textOf(saved.size),
      unit: textOf(saved.unit) || DEFAULT_UNIT,
      qty: qty === 0 ? 1 : qty,
      rate: numberOf(saved.rate),
      // The server answers the discount as `discount`; a line read straight from a
      // record this screen built carries `discount_percent`.
      discount: numberOf(firstPresent(saved, ['discount', 'discount_percent'])),
      taxRate,
      amount: value,
      batch_no: textOf(saved.batch_no),
      expiry_date: textOf(saved.expiry_date),
      ...(numberOf(saved.order_line_id) > 0 ? { order_line_id: numberOf(saved.order_line_id) } : {}),
    });
  }
  const mode: EntryMode = itemLines.length > 0 ? 'Item' : ledgerLines.length > 0 ? 'Accounting' : currentMode;
  return { itemLines: [...itemLines, blankItemLine()], ledgerLines: [...ledgerLines, blankLedgerLine()], mode };
}

/**
 * While altering, lines saved without a GST rate take it from the item master
 * (older invoices, or ones typed before the rate was set on the item). Returns
 * the same list when nothing changes, so a render loop stops there.
 */
export function fillMissingGstRates(lines: ItemLine[], items: readonly ItemRecord[]): ItemLine[] {
  let changed = false;
  const filled = lines.map((line) => {
    if (line.name === '' || line.taxRate !== 0 || line.unit === LUMP_SUM_UNIT) return line;
    const record = items.find((item) => item.item_name === line.name);
    const rate = record ? numberOf(record.gst_rate) : 0;
    if (rate <= 0) return line;
    changed = true;
    return { ...line, taxRate: rate };
  });
  return changed ? filled : lines;
}

/** Lines from dictation: one per understood item, then a blank one. GST waits for an item to be chosen. */
export function linesFromVoiceItems(items: readonly { name?: unknown; qty?: unknown; rate?: unknown }[]): ItemLine[] {
  const lines = items.map((item) => {
    const qty: Figure = item.qty === undefined || item.qty === null ? '' : (item.qty as Figure);
    const rate: Figure = item.rate === undefined || item.rate === null ? '' : (item.rate as Figure);
    return { ...blankItemLine(), name: textOf(item.name), qty, rate, amount: lineAmount(qty, rate, '') };
  });
  return [...lines, blankItemLine()];
}

/** The items whose name holds the typed text, ignoring case, in list order. */
export function matchingItems(items: readonly ItemRecord[], typed: string): ItemRecord[] {
  const needle = typed.toLowerCase();
  return items.filter((item) => textOf(item.item_name).toLowerCase().includes(needle));
}

export function matchingLedgers<T extends LedgerRecord>(ledgers: readonly T[], typed: string): T[] {
  const needle = typed.toLowerCase();
  return ledgers.filter((ledger) => textOf(ledger.ledger_name).toLowerCase().includes(needle));
}
