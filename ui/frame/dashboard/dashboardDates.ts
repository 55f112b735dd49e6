// Dates as the dashboard writes them, and the rule for its "Current Date".

import { datePart, toIsoDate } from '../dates';

const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** "2025-04-01" (or with a time part) as "1 Apr 2025"; anything unreadable as it came. */
export function formatDayMonthYear(text: string | null | undefined): string {
  if (!text) return '';
  const day = datePart(String(text));
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return day;
  const month = SHORT_MONTHS[Number(match[2]) - 1];
  if (!month) return day;
  return `${Number(match[3])} ${month} ${match[1]}`;
}

/**
 * The date the books stand at: the latest voucher's date when there is one;
 * else the period's end when today lies past it (a closed year); else its start.
 */
export function currentDate(
  recentActivity: readonly { date?: unknown }[] | undefined,
  period: { from: string; to: string },
  today: Date = new Date(),
): string {
  const latest = recentActivity?.[0]?.date;
  if (typeof latest === 'string' && latest !== '') return datePart(latest);
  const todayIso = toIsoDate(today);
  if (period.to && todayIso > period.to) return period.to;
  return period.from;
}

/** The running clock: "15 Dec 2026, 02:04:32 pm" (Indian English, 12-hour). */
export function clockText(instant: Date): string {
  return instant.toLocaleString('en-IN', {
    day: '2-digit',
    month: 'short',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
    hour12: true,
  });
}
