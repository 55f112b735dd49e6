import { describe, expect, it } from 'vitest';
import { taxRadarRows, taxStatus } from './taxRadar';

describe('Tax Radar status by days to the due day', () => {
  it.each([
    // due day, today's day, status
    [11, 12, 'OVERDUE'],
    [11, 31, 'OVERDUE'],
    [11, 11, 'ACTION REQ'],
    [11, 8, 'ACTION REQ'],
    [11, 7, 'UPCOMING'],
    [11, 4, 'UPCOMING'],
    [11, 3, 'SAFE'],
    [20, 1, 'SAFE'],
    [7, 7, 'ACTION REQ'],
    [7, 8, 'OVERDUE'],
  ] as const)('due %i, day %i: %s', (due, day, expected) => {
    expect(taxStatus(due, day)).toBe(expected);
  });
});

describe('Tax Radar rows', () => {
  const statuses = (date: Date) => taxRadarRows(date).map((row) => [row.name, row.status]);

  it('on the 9th: GSTR-1 needs action, GSTR-3B is safe, TDS/TCS is overdue', () => {
    expect(statuses(new Date(2026, 6, 9))).toEqual([
      ['GSTR-1 (Sales)', 'ACTION REQ'],
      ['GSTR-3B', 'SAFE'],
      ['TDS/TCS', 'OVERDUE'],
      ['Advance Tax', 'SAFE'],
    ]);
  });

  it.each([
    ['May, on the 14th', new Date(2026, 4, 14), 'SAFE'],
    ['May, on the 20th', new Date(2026, 4, 20), 'SAFE'],
    ['June, on the 14th', new Date(2026, 5, 14), 'ACTION REQ'],
    ['September, on the 16th', new Date(2026, 8, 16), 'OVERDUE'],
    ['December, on the 8th', new Date(2026, 11, 8), 'UPCOMING'],
    ['March, on the 1st', new Date(2027, 2, 1), 'SAFE'],
    ['March, on the 12th', new Date(2027, 2, 12), 'ACTION REQ'],
  ])('advance tax in %s: %s', (_title, date, expected) => {
    expect(taxRadarRows(date)[3]).toEqual({ due: 'Due: 15 Jun/Sep/Dec', name: 'Advance Tax', status: expected });
  });

  it('names the due days as shown', () => {
    expect(taxRadarRows(new Date(2026, 0, 1)).map((row) => row.due)).toEqual([
      'Due: 11th',
      'Due: 20th',
      'Due: 7th',
      'Due: 15 Jun/Sep/Dec',
    ]);
  });
});
