// Amount and date texts shared by the reports. Amounts are shown unsigned in
// Indian digit grouping with two decimals; the side (Dr/Cr) is written after
// them. Dates arrive as YYYY-MM-DD texts, sometimes with a time part.

import { amountValue, formatIndianAmount } from '../widgets/indianNumber';

export type BalanceSide = 'Dr' | 'Cr';

/**
 * A non-negative amount in Indian grouping with two decimals (1,23,456.50),
 * the same text as the en-IN number format gives. Written out by hand
 * because a report formats every line of a book on each fetch, and the
 * locale formatter costs many times more per call.
 */
export function indianAmount(value: number): string {
  // Like the locale formatter, round the shortest decimal form of the number
  // half away from zero (1.005 gives 1.01), not its binary expansion.
  const shortest = String(value);
  if (!Number.isFinite(value) || value < 0 || value >= 1e13 || shortest.includes('e')) return formatIndianAmount(value);
  const [whole, fraction = ''] = shortest.split('.');
  const carry = fraction.length > 2 && fraction[2] >= '5' ? 1 : 0;
  const cents = Number(whole + fraction.slice(0, 2).padEnd(2, '0')) + carry;
  const rupees = String(Math.floor(cents / 100));
  const paise = String(cents % 100).padStart(2, '0');
  if (rupees.length <= 3) return `${rupees}.${paise}`;
  const grouped = rupees.slice(0, -3).replace(/\B(?=(\d{2})+$)/g, ',');
  return `${grouped},${rupees.slice(-3)}.${paise}`;
}

/** Sums amounts in paise, so a hundred lines of 0.1 total 10.00 and not 9.99…. */
export function sumInPaise<T>(items: readonly T[], amountOf: (item: T) => number): number {
  return items.reduce((paise, item) => paise + Math.round(amountOf(item) * 100), 0) / 100;
}

/** The absolute value in the amount format; anything unreadable shows 0.00. */
export function amountText(value: unknown): string {
  return indianAmount(Math.abs(amountValue(value)));
}

/** The side of a signed balance: debit (zero included) is positive. */
export function sideOf(signed: number): BalanceSide {
  return signed >= 0 ? 'Dr' : 'Cr';
}

/** "1,23,456.00 Dr" for a signed balance. */
export function balanceText(signed: number): string {
  return `${amountText(signed)} ${sideOf(signed)}`;
}

/** A signed balance from an unsigned amount and its side ("Cr" makes it negative). */
export function signedBalance(amount: unknown, side: unknown): number {
  const value = Math.abs(amountValue(amount));
  return side === 'Cr' ? -value : value;
}

/** Calendar parts of a report date. */
export interface DayParts {
  year: number;
  month: number; // 1..12
  day: number;
}

const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})(?:$|[T ])/;

/**
 * The calendar day of a date text. YYYY-MM-DD (with or without a time part)
 * is read as written, never shifted by time zones; other texts go through the
 * browser's date reading. Null when nothing sensible comes out.
 */
export function parseReportDate(text: unknown): DayParts | null {
  if (typeof text !== 'string' || text.trim() === '') return null;
  const iso = ISO_DAY.exec(text.trim());
  if (iso) {
    const parts = { year: Number(iso[1]), month: Number(iso[2]), day: Number(iso[3]) };
    return isRealDay(parts) ? parts : null;
  }
  const parsed = new Date(text);
  if (Number.isNaN(parsed.getTime())) return null;
  return { year: parsed.getFullYear(), month: parsed.getMonth() + 1, day: parsed.getDate() };
}

function isRealDay({ year, month, day }: DayParts): boolean {
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= daysInMonth(year, month);
}

export function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

function pad(value: number): string {
  return String(value).padStart(2, '0');
}

export function isoOf({ year, month, day }: DayParts): string {
  return `${year}-${pad(month)}-${pad(day)}`;
}

/** A day as a UTC instant, so locale formatting cannot move it to a neighbouring day. */
function utcInstant({ year, month, day }: DayParts): Date {
  return new Date(Date.UTC(year, month - 1, day));
}

const DAY_MONTH_YEAR_IN = new Intl.DateTimeFormat('en-IN', {
  timeZone: 'UTC',
  day: '2-digit',
  month: 'short',
  year: 'numeric',
});
const MONTH_YEAR_IN = new Intl.DateTimeFormat('en-IN', { timeZone: 'UTC', month: 'short', year: 'numeric' });
/** "01 Apr 2024". */
export function dayMonthYear(parts: DayParts): string {
  return DAY_MONTH_YEAR_IN.format(utcInstant(parts));
}

/** "Apr 2024". */
export function monthYear(parts: DayParts): string {
  return MONTH_YEAR_IN.format(utcInstant(parts));
}
