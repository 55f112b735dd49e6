// The price list's rows: the search over them, a typed rate read as a number,
// the level names offered, and the printed list.

import { formatDate } from '../../frame/dates';
import { escapeHtml, html, printPageHtml } from '../../frame/widgets/printWindow';
import { fieldsContain } from '../kit/masterSearch';

export interface PriceRow {
  item_id: number | string;
  item_name?: string;
  item_group?: string;
  standard_rate?: number | string | null;
  custom_rate: number;
  discount: number;
  [field: string]: unknown;
}

/** A row with its position (from 1) in the level's whole list. */
export interface PositionedRow {
  position: number;
  row: PriceRow;
}

const rateText = (value: unknown) => (value === null || value === undefined || value === '' ? '0' : String(value));

/**
 * The rows whose position, standard rate or custom rate (as written; absent is
 * 0) contains the search, or whose name or group does, case aside.
 */
export function visiblePriceRows(rows: readonly PriceRow[], search: string): PositionedRow[] {
  const wanted = search.trim();
  return rows
    .map((row, index) => ({ position: index + 1, row }))
    .filter(
      ({ position, row }) =>
        wanted === '' ||
        String(position).includes(wanted) ||
        rateText(row.standard_rate).includes(wanted) ||
        rateText(row.custom_rate).includes(wanted) ||
        fieldsContain([row.item_name, row.item_group], wanted),
    );
}

/** A typed rate or discount: 0 when empty or not a number. */
export function typedFigure(typed: string): number {
  const number = Number(typed);
  return typed.trim() === '' || !Number.isFinite(number) ? 0 : number;
}

/** An input's value: empty for 0. */
export const shownFigure = (value: number) => (value === 0 ? '' : String(value));

/**
 * The levels offered: the names kept on this PC, then those the server knows
 * that are not among them. A level only this PC names stays offered, so a new
 * level can get its first list.
 */
export function offeredLevels(local: readonly string[], server: readonly string[]): string[] {
  const offered = [...local];
  for (const name of server) {
    if (!offered.some((known) => known.toLowerCase() === name.toLowerCase())) offered.push(name);
  }
  return offered;
}

export function priceListPage(level: string, applicableDate: string, shown: readonly PositionedRow[]): string {
  return printPageHtml({
    title: `${level} Price List`,
    heading: `${level} Price List`,
    subline: `Applicable From: ${formatDate(applicableDate)}`,
    headers: ['S.N.', 'Item Name', 'Standard Rate (₹)', 'Custom Rate (₹)', 'Fixed Disc (%)'],
    numericColumns: [2, 3, 4],
    rows: shown.map(({ position, row }) => [
      String(position),
      html(`<b>${escapeHtml(row.item_name)}</b><br><span class="small">${escapeHtml(row.item_group)}</span>`),
      rateText(row.standard_rate),
      html(`<b>${escapeHtml(rateText(row.custom_rate))}</b>`),
      `${rateText(row.discount)}%`,
    ]),
  });
}
