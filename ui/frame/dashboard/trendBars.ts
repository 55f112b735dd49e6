// The Financial Year Trend: twelve month columns, April first, with a sales and
// a purchase bar each, scaled against the largest of the 24 values.

import { amountValue } from '../widgets/indianNumber';

export const FINANCIAL_YEAR_MONTHS = ['Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec', 'Jan', 'Feb', 'Mar'] as const;

export interface MonthTrend {
  month?: unknown;
  sales?: unknown;
  purchase?: unknown;
}

export interface TrendColumn {
  month: string;
  sales: number;
  purchase: number;
  /** Bar heights in percent of the chart's height. */
  salesHeight: number;
  purchaseHeight: number;
}

// An empty month still shows a sliver, so the chart reads as "nothing" rather
// than as a missing chart.
const MIN_HEIGHT_PERCENT = 2;

export function barHeight(value: number, top: number): number {
  return Math.max((value / top) * 100, MIN_HEIGHT_PERCENT);
}

/** The columns for a `monthlyTrend` list (absent or unreadable: every month 0). */
export function trendColumns(monthlyTrend: unknown): TrendColumn[] {
  const entries: MonthTrend[] = Array.isArray(monthlyTrend) ? monthlyTrend.filter((e) => e && typeof e === 'object') : [];
  const values = FINANCIAL_YEAR_MONTHS.map((month) => {
    const entry = entries.find((candidate) => candidate.month === month);
    return { month, sales: amountValue(entry?.sales), purchase: amountValue(entry?.purchase) };
  });
  // The largest value, at least 1: an all-zero year divides by 1, not by 0.
  const top = Math.max(1, ...values.flatMap((column) => [column.sales, column.purchase]));
  return values.map((column) => ({
    ...column,
    salesHeight: barHeight(column.sales, top),
    purchaseHeight: barHeight(column.purchase, top),
  }));
}
