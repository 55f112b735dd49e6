// What the stock aging screen computes from the server's lines: the day
// limits it sends, the column names they give, the search and the total
// valuation. The server buckets the stock by the limits it is sent.

import { amountValue } from '../../frame/widgets/indianNumber';
import { quantityText } from '../stock/stockModel';

/** One item's aging line as the server answers it. */
export interface AgingLine {
  item_id?: unknown;
  name?: unknown;
  group?: unknown;
  age_0_30?: unknown;
  age_31_60?: unknown;
  age_61_90?: unknown;
  age_90_plus?: unknown;
  current_stock?: unknown;
  stock_value?: unknown;
}

export type AgingDays = readonly [number, number, number];

export const DEFAULT_AGING_DAYS: AgingDays = [30, 60, 90];
export const AGING_BUCKET_KEYS = ['age_0_30', 'age_31_60', 'age_61_90', 'age_90_plus'] as const;

/**
 * The three day fields as limits the server accepts: whole numbers from 0,
 * each above the one before. Null while they are not (the figures then stay
 * those of the last good limits).
 */
export function agingDayLimits(fields: readonly string[]): AgingDays | null {
  if (fields.length !== 3 || !fields.every((field) => /^\d{1,5}$/.test(field.trim()))) return null;
  const [a, b, c] = fields.map((field) => Number(field.trim()));
  return a < b && b < c && c <= 36500 ? [a, b, c] : null;
}

/** "0-30 Days", "31-60 Days", "61-90 Days", "> 90 Days (Dead)" for 30, 60 and 90. */
export function agingColumnLabels([a, b, c]: AgingDays): string[] {
  return [`0-${a} Days`, `${a + 1}-${b} Days`, `${b + 1}-${c} Days`, `> ${c} Days (Dead)`];
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** Lines whose item name or group contains the search text (any case). */
export function filterAgingLines(lines: readonly AgingLine[], search: string): AgingLine[] {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return [...lines];
  return lines.filter(
    (line) => text(line.name).toLowerCase().includes(wanted) || text(line.group).toLowerCase().includes(wanted),
  );
}

/** The total inventory valuation: the stock values of the lines shown. */
export function agingValuation(lines: readonly AgingLine[]): number {
  return lines.reduce((sum, line) => Math.round((sum + amountValue(line.stock_value)) * 100) / 100, 0);
}

/** A bucket's quantity, "-" when it is zero. */
export function bucketText(value: unknown): string {
  const quantity = amountValue(value);
  return quantity === 0 ? '-' : quantityText(quantity);
}

/** The item list entry named like the line (any case). */
export function itemForLine<T extends { item_name?: unknown }>(items: readonly T[], line: AgingLine): T | undefined {
  const name = text(line.name).toLowerCase();
  return items.find((item) => text(item.item_name).toLowerCase() === name);
}
