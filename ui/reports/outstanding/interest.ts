// Due dates, overdue days and simple interest, figured the way the server
// figures them (so the screen and any interest voucher agree): the due date is
// the bill date plus the credit days, overdue days run to the report date and
// never below zero, and interest is principal x days x rate % / 365, rounded
// once to the paisa, halves away from zero.

const MICRO = 1_000_000n;
const DAY_MS = 86_400_000;
const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

function dayNumber(iso: string): number | null {
  const match = ISO_DAY.exec(iso.trim());
  if (!match) return null;
  const time = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return Number.isNaN(time) ? null : Math.round(time / DAY_MS);
}

function isoOfDay(day: number): string {
  return new Date(day * DAY_MS).toISOString().slice(0, 10);
}

/** The bill date plus the credit days; '' without a bill date. */
export function dueDateOf(billDate: string, creditDays: number): string {
  const day = dayNumber(billDate);
  if (day === null) return '';
  return isoOfDay(day + Math.max(0, Math.trunc(creditDays)));
}

/** Whole days from the due date to `asOn`, at least 0; null without a due date. */
export function overdueDays(dueDate: string, asOn: string): number | null {
  const due = dayNumber(dueDate);
  const until = dayNumber(asOn);
  if (due === null || until === null) return null;
  return Math.max(0, until - due);
}

/** A decimal text such as "18" or "12.5" in millionths; null when it is not one. */
export function rateMicro(rate: string | number): bigint | null {
  const text = String(rate).trim();
  const match = /^(\d+)(?:\.(\d{0,6}))?$/.exec(text);
  if (!match) return null;
  return BigInt(match[1]) * MICRO + BigInt((match[2] ?? '').padEnd(6, '0'));
}

/** Simple interest in paise on `principalPaise` for `days` at `rate` per cent a year. */
export function interestPaise(principalPaise: number, days: number, rate: string | number): number {
  const micro = rateMicro(rate);
  if (micro === null || micro <= 0n || principalPaise <= 0 || days <= 0) return 0;
  const numerator = BigInt(Math.round(principalPaise)) * BigInt(Math.trunc(days)) * micro;
  const denominator = MICRO * 100n * 365n;
  // Halves away from zero; the numerator is positive here.
  return Number((numerator * 2n + denominator) / (denominator * 2n));
}

/** Rupees as the server answers them, in paise. */
export function paiseOf(rupees: unknown): number {
  const value = Number(rupees);
  return Number.isFinite(value) ? Math.round(value * 100) : 0;
}
