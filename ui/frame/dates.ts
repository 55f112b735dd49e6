// Date helpers shared by the frame and the screens. Dates travel as YYYY-MM-DD
// texts built from the local calendar: the user's "today" is the desk's day,
// not the UTC day (which, in India, changes at 05:30).

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** The local calendar date of `date` as YYYY-MM-DD. */
export function toIsoDate(date: Date): string {
  return `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

export interface DateRange {
  from: string;
  to: string;
}

/**
 * The Indian financial year (1 April to 31 March) that contains `today`: from
 * April on it began this calendar year, in January to March the year before.
 */
export function financialYearContaining(today: Date = new Date()): DateRange {
  const APRIL = 3; // getMonth() counts from 0
  const startYear = today.getMonth() >= APRIL ? today.getFullYear() : today.getFullYear() - 1;
  return { from: `${startYear}-04-01`, to: `${startYear + 1}-03-31` };
}

/** Server dates may carry a time part ("2025-04-01T00:00:00Z"); screens want the day. */
export function datePart(text: string): string {
  const cut = text.indexOf('T');
  return cut === -1 ? text : text.slice(0, cut);
}
