import { afterEach, describe, expect, it } from 'vitest';
import { datePart, financialYearContaining, toIsoDate } from './dates';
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
