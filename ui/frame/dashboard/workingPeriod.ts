// The working period: the dates entry screens accept, chosen on the dashboard
// and kept for this window only (browser session storage). The GST reports
// write the same keys when the user picks a return period there.

import { financialYearContaining, type DateRange } from '../dates';
import { readSession, writeSession } from '../storageKeys';

export const DASH_FROM_KEY = 'erp_dash_from';
export const DASH_TO_KEY = 'erp_dash_to';

/** The stored period, else the financial year that contains today. */
export function readWorkingPeriod(today: Date = new Date()): DateRange {
  const year = financialYearContaining(today);
  return { from: readSession(DASH_FROM_KEY) || year.from, to: readSession(DASH_TO_KEY) || year.to };
}

export function writeWorkingPeriod(period: DateRange): void {
  writeSession(DASH_FROM_KEY, period.from);
  writeSession(DASH_TO_KEY, period.to);
}
