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

// A calendar day as dates travel (YYYY-MM-DD), perhaps with a time part after
// "T" or a blank; one-digit months and days are tolerated.
const TRAVELLING_DAY = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:$|[T ])/;

function isCalendarDay(year: number, month: number, day: number): boolean {
  return month >= 1 && month <= 12 && day >= 1 && day <= new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/**
 * The one way the screens, prints and exports write a date: dd-mm-yyyy
 * (16-12-2026), the day first as Indian users read it, with fixed widths so
 * columns of dates line up. The date is read as written, never moved by time
 * zones. A text that is not such a date is returned as it came (trimmed), so
 * nothing the server sent is hidden; `empty` stands for a missing value.
 */
export function formatDate(value: unknown, empty = ''): string {
  if (value === null || value === undefined) return empty;
  const text = String(value).trim();
  if (text === '') return empty;
  const match = TRAVELLING_DAY.exec(text);
  if (!match) return text;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (!isCalendarDay(year, month, day)) return text;
  return `${twoDigits(day)}-${twoDigits(month)}-${match[1]}`;
}
