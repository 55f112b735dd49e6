import { describe, expect, it } from 'vitest';
import { clockText, currentDate, formatDayMonthYear } from './dashboardDates';

const PERIOD = { from: '2025-04-01', to: '2026-03-31' };

describe('Current Date', () => {
  it.each([
    ['the latest voucher when there is one', [{ date: '2025-06-12T00:00:00' }, { date: '2025-06-30' }], new Date(2027, 0, 1), '2025-06-12'],
    ['the period end once today is past it', [], new Date(2026, 3, 1), '2026-03-31'],
    ['the period start while today is inside it', [], new Date(2025, 8, 15), '2025-04-01'],
    ['the period start on its last day', undefined, new Date(2026, 2, 31), '2025-04-01'],
    ['the period start before it begins', [], new Date(2025, 0, 1), '2025-04-01'],
    ['a voucher without a date falls back to the period', [{ date: '' }], new Date(2026, 5, 1), '2026-03-31'],
  ])('%s', (_title, activity, today, expected) => {
    expect(currentDate(activity, PERIOD, today)).toBe(expected);
  });
});

describe('dates as the dashboard writes them', () => {
  it.each([
    ['2025-04-01', '1 Apr 2025'],
    ['2026-03-31', '31 Mar 2026'],
    ['2025-12-09T10:00:00Z', '9 Dec 2025'],
    ['', ''],
    ['not a date', 'not a date'],
  ])('%s → %s', (text, expected) => {
    expect(formatDayMonthYear(text)).toBe(expected);
  });

  it('the clock: two-digit day, short month, year and a 12-hour time with seconds', () => {
    const text = clockText(new Date(2026, 11, 5, 14, 4, 9));
    expect(text).toMatch(/^05 Dec 2026, 02:04:09 pm$/i);
  });
});
