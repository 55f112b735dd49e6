import { describe, expect, it } from 'vitest';
import { bucketKey, bucketOf, periodSummary, summaryTotals, type SummaryPeriod } from './periodSummary';

interface Line {
  date: string;
  inward: number;
  outward: number;
}

const line = (date: string, inward: number, outward = 0): Line => ({ date, inward, outward });

function summarise(lines: Line[], period: SummaryPeriod, opening = 0) {
  return periodSummary(lines, {
    period,
    opening,
    dateOf: (entry) => entry.date,
    inwardOf: (entry) => entry.inward,
    outwardOf: (entry) => entry.outward,
  });
}

describe('bucketOf', () => {
  it.each([
    [{ year: 2024, month: 4, day: 1 }, 'Daily', '01 Apr 2024', '2024-04-01', '2024-04-01', '2024-04-01'],
    [{ year: 2024, month: 4, day: 15 }, 'Monthly', 'Apr 2024', '2024-04', '2024-04-01', '2024-04-30'],
    [{ year: 2024, month: 2, day: 10 }, 'Monthly', 'Feb 2024', '2024-02', '2024-02-01', '2024-02-29'],
    [{ year: 2025, month: 2, day: 10 }, 'Monthly', 'Feb 2025', '2025-02', '2025-02-01', '2025-02-28'],
    [{ year: 2024, month: 6, day: 30 }, 'Quarterly', 'Q1 (Apr-Jun) 2024', '2024-Q1', '2024-04-01', '2024-06-30'],
    [{ year: 2024, month: 7, day: 1 }, 'Quarterly', 'Q2 (Jul-Sep) 2024', '2024-Q2', '2024-07-01', '2024-09-30'],
    [{ year: 2024, month: 12, day: 31 }, 'Quarterly', 'Q3 (Oct-Dec) 2024', '2024-Q3', '2024-10-01', '2024-12-31'],
    [{ year: 2025, month: 1, day: 5 }, 'Quarterly', 'Q4 (Jan-Mar) 2025', '2025-Q4', '2025-01-01', '2025-03-31'],
  ] as const)('%j by %s is %s', (day, period, name, key, firstDate, lastDate) => {
    expect(bucketOf(day, period)).toEqual({ name, key, firstDate, lastDate });
    expect(bucketKey(day, period)).toBe(key);
  });
});

describe('periodSummary', () => {
  const book = [
    line('2025-04-01', 1000),
    line('2025-04-01T10:30:00', 0, 300),
    line('2025-04-20', 0, 200),
    line('not a date', 99999, 99999), // left out of the summary
    line('2025-05-02', 50),
  ];

  it.each([
    [
      'Daily',
      [
        ['01 Apr 2025', 2, 1000, 300, 700, 'Dr'],
        ['20 Apr 2025', 1, 0, 200, 500, 'Dr'],
        ['02 May 2025', 1, 50, 0, 550, 'Dr'],
      ],
    ],
    [
      'Monthly',
      [
        ['Apr 2025', 3, 1000, 500, 500, 'Dr'],
        ['May 2025', 1, 50, 0, 550, 'Dr'],
      ],
    ],
    ['Quarterly', [['Q1 (Apr-Jun) 2025', 4, 1050, 500, 550, 'Dr']]],
  ] as const)('%s: counts, totals and closing balances', (period, expected) => {
    const rows = summarise(book, period).map((b) => [b.name, b.count, b.inward, b.outward, b.closing, b.side]);
    expect(rows).toEqual(expected);
  });

  it.each([
    ['an opening on the credit side turns to debit', -500, [line('2025-04-02', 200), line('2025-05-01', 300)], [['Apr 2025', 300, 'Cr'], ['May 2025', 0, 'Dr']]],
    ['an outward beyond the opening goes to credit', 100, [line('2025-04-02', 0, 250)], [['Apr 2025', 150, 'Cr']]],
    ['no lines, no buckets', 100, [], []],
  ] as const)('%s', (_case, opening, lines, expected) => {
    expect(summarise([...lines], 'Monthly', opening).map((b) => [b.name, b.closing, b.side])).toEqual(expected);
  });

  it('a range across January carries the balance in date order, keeping the quarter names', () => {
    // Financial year 2024-25 plus the next April: Q4 of 2025 comes between Q3 of 2024 and Q1 of 2025.
    const lines = [
      line('2025-05-10', 0, 400),
      line('2024-11-15', 1000),
      line('2025-02-01', 0, 100),
      line('2024-04-10', 200),
    ];
    const rows = summarise(lines, 'Quarterly', 50).map((b) => [b.name, b.key, b.closing, b.side]);
    expect(rows).toEqual([
      ['Q1 (Apr-Jun) 2024', '2024-Q1', 250, 'Dr'],
      ['Q3 (Oct-Dec) 2024', '2024-Q3', 1250, 'Dr'],
      ['Q4 (Jan-Mar) 2025', '2025-Q4', 1150, 'Dr'],
      ['Q1 (Apr-Jun) 2025', '2025-Q1', 750, 'Dr'],
    ]);
  });

  it('totals over every bucket', () => {
    expect(summaryTotals(summarise(book, 'Daily'))).toEqual({ count: 4, inward: 1050, outward: 500 });
  });
});
