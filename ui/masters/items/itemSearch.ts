// The item list's search: a rate comparison ("> 500", "<=1200.50") or a piece
// of text found within one of the fields people look for.

import { fieldsContain } from '../kit/masterSearch';

export interface ItemRow {
  item_id?: number | string;
  item_name?: string;
  item_group?: string;
  item_category?: string;
  item_size?: string;
  unit?: string;
  gst_rate?: number | string;
  opening_value?: number | string | null;
  purchase_price?: number | string | null;
  hsn_code?: string;
  [field: string]: unknown;
}

// `>=` and `<=` are tried before `>` and `<`; "=500" is not a comparison and is
// searched as text.
const COMPARISON = /^(>=|<=|>|<)\s*(\d+(?:\.\d+)?)$/;

/** The rate compared: the selling rate, else (when it is empty or 0) the purchase rate, else 0. */
export function itemRate(item: ItemRow): number {
  return Number(item.opening_value) || Number(item.purchase_price) || 0;
}

export function itemPassesSearch(item: ItemRow, search: string): boolean {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return true;
  const comparison = COMPARISON.exec(wanted);
  if (comparison) {
    const [, operator, number] = comparison;
    const rate = itemRate(item);
    const limit = Number(number);
    if (operator === '>=') return rate >= limit;
    if (operator === '<=') return rate <= limit;
    if (operator === '>') return rate > limit;
    return rate < limit;
  }
  return fieldsContain(
    [
      item.item_name,
      item.item_group,
      item.item_category,
      item.item_size,
      item.unit,
      item.gst_rate,
      item.opening_value,
      item.purchase_price,
      item.hsn_code,
    ],
    wanted,
  );
}

/** The items that pass, in the order the server sent them. */
export function visibleItems<T extends ItemRow>(items: readonly T[], search: string): T[] {
  return items.filter((item) => itemPassesSearch(item, search));
}
