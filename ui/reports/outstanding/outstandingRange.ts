// The range the outstanding, interest and other screens share in the browser
// session (erp_out_from / erp_out_to): by default this month up to today.

import { toIsoDate } from '../../frame/dates';
import { readSession, writeSession } from '../../frame/reports/reportSession';

export const OUT_FROM_KEY = 'erp_out_from';
export const OUT_TO_KEY = 'erp_out_to';

export function outstandingRange(today: Date = new Date()): { from: string; to: string } {
  const from = readSession(OUT_FROM_KEY);
  const to = readSession(OUT_TO_KEY);
  if (from && to) return { from, to };
  return { from: toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1)), to: toIsoDate(today) };
}

export function rememberOutstandingRange(range: { from: string; to: string }): void {
  writeSession(OUT_FROM_KEY, range.from);
  writeSession(OUT_TO_KEY, range.to);
}
