// What the stock summary screen computes from the server's lines: the
// filters, the group and category totals, the item ledger's running balance,
// and the quantity text. The server totals groups and categories by the same
// rules (testdata/stock_views.json holds the cases both sides read).

import { amountSearch, type SearchableLine } from '../../frame/reports/amountSearch';
import { amountValue } from '../../frame/widgets/indianNumber';

export type StockView = 'Items' | 'Groups' | 'Categories';
export const STOCK_VIEWS: readonly StockView[] = ['Items', 'Groups', 'Categories'];

/** One item's line as the server answers it; quantities may come as numbers or numeric text. */
export interface StockLine {
  item_id?: unknown;
  item_name?: unknown;
  item_group?: unknown;
  item_category?: unknown;
  item_size?: unknown;
  opening?: unknown;
  inwards?: unknown;
  outwards?: unknown;
  closing?: unknown;
}

/** A row of the table: an item, or a group or category with its items' sums. */
export interface StockRow {
  key: string;
  name: string;
  size: string;
  isGroup: boolean;
  itemId: number | null;
  opening: number;
  inwards: number;
  outwards: number;
  closing: number;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** The category names of an item: split at commas, trimmed, empty pieces dropped; "Uncategorized" when none. */
export function categoryNames(itemCategory: unknown): string[] {
  const names = text(itemCategory)
    .split(',')
    .map((name) => name.trim())
    .filter((name) => name !== '');
  return names.length > 0 ? names : ['Uncategorized'];
}

export function groupName(line: StockLine): string {
  return text(line.item_group).trim() || 'Primary';
}

function itemRow(line: StockLine, index: number): StockRow {
  const id = Number(line.item_id);
  return {
    key: `item-${text(line.item_id) || index}`,
    name: text(line.item_name),
    size: text(line.item_size),
    isGroup: false,
    itemId: line.item_id !== undefined && line.item_id !== null && line.item_id !== '' && Number.isFinite(id) ? id : null,
    opening: amountValue(line.opening),
    inwards: amountValue(line.inwards),
    outwards: amountValue(line.outwards),
    closing: amountValue(line.closing),
  };
}

/**
 * The lines the search and the size filter let through. The search finds its
 * text in the name, group or category; a comparison ("> 10", "<=0") is asked
 * of the closing quantity, as the other reports' amount search does.
 */
export function filterStockLines(lines: readonly StockLine[], search: string, sizeFilter: string): StockLine[] {
  const matches = amountSearch(search);
  const size = sizeFilter.trim().toLowerCase();
  return lines.filter((line) => {
    const searchable: SearchableLine = {
      amounts: [amountValue(line.closing)],
      texts: [text(line.item_name), text(line.item_group), text(line.item_category)],
    };
    return matches(searchable) && (size === '' || text(line.item_size).toLowerCase().includes(size));
  });
}

/** Quantities summed in thousandths of a unit, so 0.1 + 0.2 shows 0.30, not 0.30000000000000004. */
function addQuantity(sum: number, value: number): number {
  return Math.round((sum + value) * 1000) / 1000;
}

function totalRows(names: (line: StockLine) => string[], lines: readonly StockLine[]): StockRow[] {
  const rows = new Map<string, StockRow>();
  lines.forEach((line, index) => {
    const item = itemRow(line, index);
    for (const name of names(line)) {
      const row = rows.get(name) ?? { key: `group-${name}`, name, size: '', isGroup: true, itemId: null, opening: 0, inwards: 0, outwards: 0, closing: 0 };
      row.opening = addQuantity(row.opening, item.opening);
      row.inwards = addQuantity(row.inwards, item.inwards);
      row.outwards = addQuantity(row.outwards, item.outwards);
      row.closing = addQuantity(row.closing, item.closing);
      rows.set(name, row);
    }
  });
  return [...rows.values()].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

/** The rows of a view: the items in server order, or their totals by group or by category, sorted by name. */
export function stockRows(lines: readonly StockLine[], view: StockView): StockRow[] {
  if (view === 'Groups') return totalRows((line) => [groupName(line)], lines);
  if (view === 'Categories') return totalRows((line) => categoryNames(line.item_category), lines);
  return lines.map(itemRow);
}

export function stockTotals(rows: readonly StockRow[]): { opening: number; inwards: number; outwards: number; closing: number } {
  return rows.reduce(
    (sum, row) => ({
      opening: addQuantity(sum.opening, row.opening),
      inwards: addQuantity(sum.inwards, row.inwards),
      outwards: addQuantity(sum.outwards, row.outwards),
      closing: addQuantity(sum.closing, row.closing),
    }),
    { opening: 0, inwards: 0, outwards: 0, closing: 0 },
  );
}

const QUANTITY = new Intl.NumberFormat('en-IN', { minimumFractionDigits: 2, maximumFractionDigits: 3 });

/** Indian grouping, two to three decimals: 2.5 gives 2.50, 1.23456 gives 1.235. */
export function quantityText(value: number): string {
  return QUANTITY.format(value);
}

/** A quantity, or "-" when it is zero (opening, inwards and outwards). */
export function quantityOrDash(value: number): string {
  return value === 0 ? '-' : quantityText(value);
}

/** One movement of the item ledger as the server answers it. */
export interface ItemMovement {
  vch_date?: unknown;
  party_name?: unknown;
  vch_type?: unknown;
  vch_no?: unknown;
  unique_id?: unknown;
  parent_type?: unknown;
  entry_mode?: unknown;
  hub_name?: unknown;
  inward?: unknown;
  outward?: unknown;
}

export interface ItemLedgerRow {
  key: string;
  opening: boolean;
  date: string;
  party: string;
  vchType: string;
  vchNo: string;
  inward: number;
  outward: number;
  balance: number;
  movement: ItemMovement | null;
}

/**
 * The item ledger's lines: the opening first (when it is not zero or there
 * are movements; above zero under inward, below zero as a positive outward),
 * then each movement in the order received with the running balance.
 */
export function itemLedgerRows(opening: number, movements: readonly ItemMovement[], today: string): ItemLedgerRow[] {
  const rows: ItemLedgerRow[] = [];
  if (opening === 0 && movements.length === 0) return rows;
  rows.push({
    key: 'opening',
    opening: true,
    date: '-',
    party: 'Opening Balance',
    vchType: '-',
    vchNo: '-',
    inward: opening > 0 ? opening : 0,
    outward: opening < 0 ? -opening : 0,
    balance: opening,
    movement: null,
  });
  let balance = opening;
  movements.forEach((movement, index) => {
    const inward = amountValue(movement.inward);
    const outward = amountValue(movement.outward);
    balance = addQuantity(addQuantity(balance, inward), -outward);
    rows.push({
      key: `movement-${index}`,
      opening: false,
      date: text(movement.vch_date).split('T')[0] || today,
      party: text(movement.party_name) || 'Unknown',
      vchType: text(movement.vch_type) || '-',
      vchNo: text(movement.vch_no) || '-',
      inward,
      outward,
      balance,
      movement,
    });
  });
  return rows;
}

/** Inward or outward: "-" when not above zero. */
export function movementQuantity(value: number): string {
  return value > 0 ? quantityText(value) : '-';
}
