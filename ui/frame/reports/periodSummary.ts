// The summary view of the reports: lines totalled by day, month or quarter,
// with the balance carried from the opening through the buckets.
//
// Quarters are named by the calendar year of their months, so January to
// March 2025 is "Q4 (Jan-Mar) 2025" (key 2025-Q4) although it follows
// "Q3 (Oct-Dec) 2024" and precedes "Q1 (Apr-Jun) 2025". Sorting by the key
// as text would put Q4 of 2025 after Q1 of 2025 and carry the balance out of
// date order; the buckets are therefore ordered by their first date, and each
// closing balance is the balance at the bucket's last day. Names and keys stay.

import { dayMonthYear, daysInMonth, isoOf, monthYear, parseReportDate, sideOf, type BalanceSide, type DayParts } from './reportFormat';

export const SUMMARY_PERIODS = ['Daily', 'Monthly', 'Quarterly'] as const;
export type SummaryPeriod = (typeof SUMMARY_PERIODS)[number];

export function isSummaryPeriod(value: unknown): value is SummaryPeriod {
  return SUMMARY_PERIODS.includes(value as SummaryPeriod);
}

export interface BucketIdentity {
  name: string;
  key: string;
  firstDate: string;
  lastDate: string;
}

export interface SummaryBucket extends BucketIdentity {
  count: number;
  inward: number;
  outward: number;
  /** The balance after the bucket, without sign. */
  closing: number;
  side: BalanceSide;
}

const QUARTERS = [
  { months: [4, 5, 6], label: 'Q1 (Apr-Jun)', first: 4, last: 6 },
  { months: [7, 8, 9], label: 'Q2 (Jul-Sep)', first: 7, last: 9 },
  { months: [10, 11, 12], label: 'Q3 (Oct-Dec)', first: 10, last: 12 },
  { months: [1, 2, 3], label: 'Q4 (Jan-Mar)', first: 1, last: 3 },
] as const;

/** The bucket a day falls in for the period. */
export function bucketOf(day: DayParts, period: SummaryPeriod): BucketIdentity {
  const { year, month } = day;
  if (period === 'Daily') {
    const iso = isoOf(day);
    return { name: dayMonthYear(day), key: iso, firstDate: iso, lastDate: iso };
  }
  if (period === 'Monthly') {
    const first = { year, month, day: 1 };
    return {
      name: monthYear(first),
      key: isoOf(first).slice(0, 7),
      firstDate: isoOf(first),
      lastDate: isoOf({ year, month, day: daysInMonth(year, month) }),
    };
  }
  const index = QUARTERS.findIndex((quarter) => (quarter.months as readonly number[]).includes(month));
  const quarter = QUARTERS[index];
  return {
    name: `${quarter.label} ${year}`,
    key: `${year}-Q${index + 1}`,
    firstDate: isoOf({ year, month: quarter.first, day: 1 }),
    lastDate: isoOf({ year, month: quarter.last, day: daysInMonth(year, quarter.last) }),
  };
}

/** The bucket's key alone (what `bucketOf` gives as `key`), cheap enough for every line. */
export function bucketKey({ year, month, day }: DayParts, period: SummaryPeriod): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  if (period === 'Daily') return `${year}-${pad(month)}-${pad(day)}`;
  if (period === 'Monthly') return `${year}-${pad(month)}`;
  return `${year}-Q${month >= 4 ? Math.floor((month - 4) / 3) + 1 : 4}`;
}

export interface SummarySource<T> {
  period: SummaryPeriod;
  /** Signed opening balance (debit positive). */
  opening: number;
  dateOf(line: T): unknown;
  inwardOf(line: T): number;
  outwardOf(line: T): number;
}

/** Lines whose date does not read are left out; the rest are bucketed, totalled and carried in date order. */
export function periodSummary<T>(lines: readonly T[], source: SummarySource<T>): SummaryBucket[] {
  const buckets = new Map<string, SummaryBucket>();
  for (const line of lines) {
    const day = parseReportDate(source.dateOf(line));
    if (!day) continue;
    // The name is formatted once per bucket, not once per line.
    const key = bucketKey(day, source.period);
    let bucket = buckets.get(key);
    if (!bucket) {
      bucket = { ...bucketOf(day, source.period), count: 0, inward: 0, outward: 0, closing: 0, side: 'Dr' };
      buckets.set(key, bucket);
    }
    bucket.count += 1;
    bucket.inward += source.inwardOf(line);
    bucket.outward += source.outwardOf(line);
  }
  const ordered = [...buckets.values()].sort(
    (a, b) => compareText(a.firstDate, b.firstDate) || compareText(a.key, b.key),
  );
  let balance = source.opening;
  for (const bucket of ordered) {
    balance += bucket.inward - bucket.outward;
    bucket.closing = Math.abs(balance);
    bucket.side = sideOf(balance);
  }
  return ordered;
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

export interface SummaryTotals {
  count: number;
  inward: number;
  outward: number;
}

export function summaryTotals(buckets: readonly SummaryBucket[]): SummaryTotals {
  return buckets.reduce(
    (totals, bucket) => ({
      count: totals.count + bucket.count,
      inward: totals.inward + bucket.inward,
      outward: totals.outward + bucket.outward,
    }),
    { count: 0, inward: 0, outward: 0 },
  );
}
