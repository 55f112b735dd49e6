// Browser session keys of the GST returns screen: its tab and its range, and
// the range it hands to the screens it opens.

import { writeWorkingPeriod } from '../../frame/dashboard/workingPeriod';
import { toIsoDate } from '../../frame/dates';
import { readSession, writeSession } from '../../frame/reports/reportSession';
import type { GstRange } from './gstCalls';

export const GST_TAB_KEY = 'erp_gst_tab';
export const GST_FROM_KEY = 'erp_out_from';
export const GST_TO_KEY = 'erp_out_to';
const VOUCHER_FROM_KEY = 'erp_vch_from';
const VOUCHER_TO_KEY = 'erp_vch_to';

export const GST_TABS = ['GSTR-1', 'GSTR-2A/2B', 'GSTR-3B', 'GSTR-9 (Annual)'] as const;
export type GstTab = (typeof GST_TABS)[number];

export function storedTab(): GstTab {
  const stored = readSession(GST_TAB_KEY);
  return (GST_TABS as readonly string[]).includes(stored ?? '') ? (stored as GstTab) : 'GSTR-1';
}

export function rememberTab(tab: GstTab): void {
  writeSession(GST_TAB_KEY, tab);
}

/** The remembered range, else the current month up to today (local calendar). */
export function storedRange(today: Date = new Date()): GstRange {
  const monthStart = toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1));
  return { from: readSession(GST_FROM_KEY) || monthStart, to: readSession(GST_TO_KEY) || toIsoDate(today) };
}

export function rememberRange(range: GstRange): void {
  writeSession(GST_FROM_KEY, range.from);
  writeSession(GST_TO_KEY, range.to);
}

/**
 * Before opening a voucher, a register or the day book: the return period
 * becomes the working period of the entry screens and the range of the
 * registers, so the opened screen shows the same days.
 */
export function handRangeOver(range: GstRange): void {
  writeWorkingPeriod(range);
  rememberRange(range);
  writeSession(VOUCHER_FROM_KEY, range.from);
  writeSession(VOUCHER_TO_KEY, range.to);
}
