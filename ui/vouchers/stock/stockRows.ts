// The rows of the inventory voucher screens and how an edit changes them;
// pure, so the screens' rules are tested as tables.

import { differenceLabel, lineAmountPaise, physicalDifferenceMilli, quantityMilli, rupeesOf, unitsOf } from './stockFigures';

/** An item as the screens read it from `/api/items/all`. */
export interface StockItem {
  item_id: number | string;
  item_name: string;
  opening_value?: unknown;
  current_stock?: unknown;
  unit?: unknown;
}

function numberOr0(value: unknown): number {
  const number = Number(value);
  return value === '' || value === null || value === undefined || !Number.isFinite(number) ? 0 : number;
}

/** The item choice's text: name, " --- 📦 Stock: ", stock and unit. */
export function itemChoiceLabel(item: StockItem): string {
  const unit = item.unit === undefined || item.unit === null || item.unit === '' ? 'Nos' : String(item.unit);
  return `${item.item_name} --- 📦 Stock: ${numberOr0(item.current_stock)} ${unit}`;
}

// --- Stock journal --------------------------------------------------------

export interface JournalRow {
  id: number;
  itemId: string;
  itemName: string;
  qty: string;
  rate: string;
  amount: number;
}

export function blankJournalRow(id: number): JournalRow {
  return { id, itemId: '', itemName: '', qty: '', rate: '', amount: 0 };
}

export type JournalField = 'itemId' | 'qty' | 'rate';

/** A row edit: choosing an item sets its name and its standard selling rate; the amount follows. */
export function setJournalRow(row: JournalRow, field: JournalField, value: string, items: readonly StockItem[]): JournalRow {
  const next = { ...row, [field]: value };
  if (field === 'itemId') {
    const item = items.find((i) => String(i.item_id) === value);
    next.itemName = item?.item_name ?? '';
    next.rate = String(numberOr0(item?.opening_value));
  }
  next.amount = rupeesOf(lineAmountPaise(next));
  return next;
}

/** A grid keeps at least one row. */
export function withoutRow<T extends { id: number }>(rows: readonly T[], id: number): T[] {
  return rows.length > 1 ? rows.filter((r) => r.id !== id) : [...rows];
}

/** A saved journal's line as the server answers it. */
export interface SavedStockLine {
  item_id?: unknown;
  item_name?: unknown;
  qty?: unknown;
  rate?: unknown;
  side?: unknown;
  hub_id?: unknown;
  system_qty?: unknown;
  physical_qty?: unknown;
  diff?: unknown;
  unit?: unknown;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** The two grids of a saved journal, each with one empty row when it has none. */
export function journalGridsFromSaved(lines: readonly SavedStockLine[]): { source: JournalRow[]; destination: JournalRow[] } {
  const grid = (side: string) => {
    const rows = lines
      .filter((l) => text(l.side) === side)
      .map((l, i) => {
        const row = { id: i + 1, itemId: text(l.item_id), itemName: text(l.item_name), qty: text(l.qty), rate: text(l.rate), amount: 0 };
        return { ...row, amount: rupeesOf(lineAmountPaise(row)) };
      });
    return rows.length > 0 ? rows : [blankJournalRow(1)];
  };
  return { source: grid('source'), destination: grid('destination') };
}

/** The rows a journal sends: those with an item. */
export function journalRowsToSend(rows: readonly JournalRow[]) {
  return rows.filter((r) => r.itemId !== '').map((r) => ({ item_id: r.itemId, item_name: r.itemName, qty: r.qty, rate: r.rate }));
}

// --- Challans -------------------------------------------------------------

export interface ChallanLine {
  id: number;
  name: string;
  qty: string;
  rate: string;
  amount: number;
}

export function blankChallanLine(id: number): ChallanLine {
  return { id, name: '', qty: '', rate: '', amount: 0 };
}

export type ChallanField = 'name' | 'qty' | 'rate';

/**
 * A line edit: an item named exactly sets the rate to its standard selling
 * rate; the amount follows; a name given to the last line appends a new one.
 */
export function setChallanLine(
  lines: readonly ChallanLine[],
  index: number,
  field: ChallanField,
  value: string,
  items: readonly StockItem[],
  newId: () => number,
): ChallanLine[] {
  const next = lines.map((line) => ({ ...line }));
  const line = { ...next[index], [field]: value };
  if (field === 'name') {
    const item = items.find((i) => i.item_name === value);
    if (item) line.rate = String(numberOr0(item.opening_value));
  }
  line.amount = rupeesOf(lineAmountPaise(line));
  next[index] = line;
  if (index === next.length - 1 && field === 'name' && value.trim() !== '') next.push(blankChallanLine(newId()));
  return next;
}

/** Removing a line; the only line becomes a new one. */
export function removeChallanLine(lines: readonly ChallanLine[], index: number, newId: () => number): ChallanLine[] {
  if (lines.length > 1) return lines.filter((_, i) => i !== index);
  return [blankChallanLine(newId())];
}

/** The lines a challan sends: named, with a quantity above zero. */
export function challanLinesToSend(lines: readonly ChallanLine[]) {
  return lines.filter((l) => l.name !== '' && quantityMilli(l.qty) > 0n).map((l) => ({ item_name: l.name, qty: l.qty, rate: l.rate }));
}

export function challanLinesFromSaved(lines: readonly SavedStockLine[], newId: () => number): ChallanLine[] {
  const loaded = lines.map((l) => {
    const line = { id: newId(), name: text(l.item_name), qty: text(l.qty), rate: text(l.rate), amount: 0 };
    return { ...line, amount: rupeesOf(lineAmountPaise(line)) };
  });
  return [...loaded, blankChallanLine(newId())];
}

// --- Physical stock -------------------------------------------------------

export interface VerificationRow {
  id: number;
  item_id: string;
  name: string;
  system_qty: number;
  physical_qty: string | number;
  diff: number;
  rate: number;
  unit: string;
}

export function blankVerificationRow(id: number): VerificationRow {
  return { id, item_id: '', name: '', system_qty: 0, physical_qty: '', diff: 0, rate: 0, unit: 'Nos' };
}

/** Choosing an item: its stock is both the system and the counted quantity (difference 0). */
export function chooseVerifiedItem(row: VerificationRow, item: StockItem | undefined): VerificationRow {
  if (!item) return { ...blankVerificationRow(row.id) };
  const stock = numberOr0(item.current_stock);
  return {
    ...row,
    item_id: String(item.item_id),
    name: item.item_name,
    unit: text(item.unit) || 'Nos',
    rate: numberOr0(item.opening_value),
    system_qty: stock,
    physical_qty: stock,
    diff: 0,
  };
}

/** Typing a count: the difference is the count less the system quantity. */
export function countVerifiedItem(row: VerificationRow, typed: string): VerificationRow {
  return { ...row, physical_qty: typed, diff: unitsOf(physicalDifferenceMilli(row.system_qty, typed)) };
}

export function verificationDifference(row: VerificationRow) {
  return differenceLabel(row.diff, row.item_id !== '');
}

/** The rows a count sends: an item and a difference. */
export function rowsToAdjust(rows: readonly VerificationRow[]): VerificationRow[] {
  return rows.filter((r) => r.item_id !== '' && r.diff !== 0);
}

export function verificationRowsFromSaved(lines: readonly SavedStockLine[]): VerificationRow[] {
  return lines.map((l, i) => ({
    id: i + 1,
    item_id: text(l.item_id),
    name: text(l.item_name),
    system_qty: numberOr0(l.system_qty),
    physical_qty: numberOr0(l.physical_qty),
    diff: numberOr0(l.diff),
    rate: numberOr0(l.rate),
    unit: text(l.unit) || 'Nos',
  }));
}
