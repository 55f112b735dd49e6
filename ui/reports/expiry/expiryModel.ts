// What the batch expiry screen computes from the server's batch lines: each
// batch's status and its wording, the status filter and the search.

import { amountValue } from '../../frame/widgets/indianNumber';
import { monthYear, parseReportDate } from '../../frame/reports/reportFormat';

/** One batch as the server answers it; `days_left` is null for a batch without an expiry. */
export interface BatchLine {
  item_id?: unknown;
  item_name?: unknown;
  batch_no?: unknown;
  expiry_date?: unknown;
  qty?: unknown;
  unit?: unknown;
  stock_value?: unknown;
  days_left?: unknown;
}

export type ExpiryStatus = 'Expired' | 'Expiring Soon (<30 Days)' | 'Safe';
export type ExpiryFilter = 'All' | ExpiryStatus;
export const EXPIRY_FILTERS: readonly ExpiryFilter[] = ['All', 'Expired', 'Expiring Soon (<30 Days)', 'Safe'];

/** The whole days left, or null when the batch names no expiry. */
export function daysLeftOf(line: BatchLine): number | null {
  const value = line.days_left;
  if (value === null || value === undefined || value === '') return null;
  const days = Number(value);
  return Number.isFinite(days) ? Math.trunc(days) : null;
}

/** Below zero: expired; 0 to 30 (both included): expiring soon; above 30, or no expiry: safe. */
export function expiryStatus(daysLeft: number | null): ExpiryStatus {
  if (daysLeft === null) return 'Safe';
  if (daysLeft < 0) return 'Expired';
  return daysLeft <= 30 ? 'Expiring Soon (<30 Days)' : 'Safe';
}

export function statusText(daysLeft: number | null): string {
  if (daysLeft === null) return 'Safe (No Expiry)';
  if (daysLeft < 0) return `Expired (${Math.abs(daysLeft)} Days Ago)`;
  return daysLeft <= 30 ? `Expiring in ${daysLeft} Days` : `Safe (${daysLeft} Days Left)`;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** Lines whose item or batch contains the search (any case) and whose status passes the filter. */
export function filterBatches(lines: readonly BatchLine[], search: string, filter: ExpiryFilter): BatchLine[] {
  const wanted = search.trim().toLowerCase();
  return lines.filter((line) => {
    const matches =
      wanted === '' || text(line.item_name).toLowerCase().includes(wanted) || text(line.batch_no).toLowerCase().includes(wanted);
    return matches && (filter === 'All' || expiryStatus(daysLeftOf(line)) === filter);
  });
}

/** "Apr 2025"; "-" when there is no date. */
export function expiryMonthText(value: unknown): string {
  const parts = parseReportDate(text(value));
  return parts ? monthYear(parts) : '-';
}

export function stockValueOf(line: BatchLine): number {
  return amountValue(line.stock_value);
}
