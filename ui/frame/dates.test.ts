import { afterEach, describe, expect, it } from 'vitest';
import { datePart, financialYearContaining, formatDate, toIsoDate } from './dates';
import { initialGlobalRange } from './navigator/globalRange';

// Local calendar dates (month counted from 0), as the desk's clock gives them.
const day = (year: number, month: number, date: number, hour = 12) => new Date(year, month - 1, date, hour);

describe('financial year containing a day', () => {
  it.each([
    ['1 April starts a new year', day(2025, 4, 1, 0), '2025-04-01', '2026-03-31'],
    ['31 March ends the year begun the April before', day(2026, 3, 31, 23), '2025-04-01', '2026-03-31'],
    ['mid-year', day(2025, 9, 15), '2025-04-01', '2026-03-31'],
    ['January belongs to the previous April', day(2026, 1, 1), '2025-04-01', '2026-03-31'],
    ['late on 31 December', day(2024, 12, 31, 23), '2024-04-01', '2025-03-31'],
  ])('%s', (_title, today, from, to) => {
    expect(financialYearContaining(today)).toEqual({ from, to });
  });
});

describe('date texts', () => {
  it('writes the local calendar day, padded', () => {
    expect(toIsoDate(day(2025, 4, 1, 0))).toBe('2025-04-01');
    expect(toIsoDate(day(2025, 12, 9, 23))).toBe('2025-12-09');
  });

  it.each([
    ['2025-04-01T00:00:00.000Z', '2025-04-01'],
    ['2025-04-01', '2025-04-01'],
    ['', ''],
  ])('cuts %j at the time part', (text, expected) => {
    expect(datePart(text)).toBe(expected);
  });
});

describe('initial global range', () => {
  afterEach(() => sessionStorage.clear());

  it('is the financial year of today when this window kept none', () => {
    expect(initialGlobalRange(day(2026, 3, 31))).toEqual({ from: '2025-04-01', to: '2026-03-31' });
  });

  it('takes what this window kept, each end on its own', () => {
    sessionStorage.setItem('erp_global_from_date', '2024-06-01');
    expect(initialGlobalRange(day(2025, 4, 1))).toEqual({ from: '2024-06-01', to: '2026-03-31' });
    sessionStorage.setItem('erp_global_to_date', '2024-06-30');
    expect(initialGlobalRange(day(2025, 4, 1))).toEqual({ from: '2024-06-01', to: '2024-06-30' });
  });
});

describe('the one shown form of a date', () => {
  it.each([
    ['a travelling date', '2026-12-16', '16-12-2026'],
    ['a single-digit day and month are padded', '2026-04-01', '01-04-2026'],
    ['one-digit parts as some answers write them', '2026-4-1', '01-04-2026'],
    ['a time part is cut, not moved across a time zone', '2025-12-31T18:30:00Z', '31-12-2025'],
    ['a time part after a blank', '2025-03-31 23:59:59', '31-03-2025'],
    ['surrounding blanks', ' 2025-05-10 ', '10-05-2025'],
    ['a leap day', '2024-02-29', '29-02-2024'],
    ['no such day: shown as it came', '2025-02-29', '2025-02-29'],
    ['month 13: shown as it came', '2025-13-01', '2025-13-01'],
    ['some other text: shown as it came', 'Opening', 'Opening'],
    ['already day first: left alone', '16-12-2026', '16-12-2026'],
  ])('%s: %j shows %j', (_title, text, shown) => {
    expect(formatDate(text)).toBe(shown);
  });

  it.each([[''], ['   '], [null], [undefined]])('%j is missing and shows the given stand-in', (value) => {
    expect(formatDate(value)).toBe('');
    expect(formatDate(value, '-')).toBe('-');
  });
});
