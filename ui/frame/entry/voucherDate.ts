// The date an entry screen starts with, for every family of entry screens.

export interface Period {
  from: string;
  to: string;
}

/** Today, or the period's end when today lies outside the period. */
export function defaultVoucherDate(today: string, period: Period): string {
  return today < period.from || today > period.to ? period.to : today;
}
