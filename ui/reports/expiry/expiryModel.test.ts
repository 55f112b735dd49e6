import { describe, expect, it } from 'vitest';
import { daysLeftOf, expiryMonthText, expiryStatus, filterBatches, statusText } from './expiryModel';

describe('days-left rules', () => {
  it.each([
    [-5, 'Expired', 'Expired (5 Days Ago)'],
    [-1, 'Expired', 'Expired (1 Days Ago)'],
    [0, 'Expiring Soon (<30 Days)', 'Expiring in 0 Days'],
    [1, 'Expiring Soon (<30 Days)', 'Expiring in 1 Days'],
    [30, 'Expiring Soon (<30 Days)', 'Expiring in 30 Days'],
    [31, 'Safe', 'Safe (31 Days Left)'],
    [365, 'Safe', 'Safe (365 Days Left)'],
    [null, 'Safe', 'Safe (No Expiry)'],
  ])('%j days left: %s, "%s"', (days, status, shown) => {
    expect(expiryStatus(days)).toBe(status);
    expect(statusText(days)).toBe(shown);
  });

  it.each([
    [{ days_left: 12 }, 12],
    [{ days_left: '-3' }, -3],
    [{ days_left: null }, null],
    [{}, null],
    [{ days_left: 'soon' }, null],
  ])('%j reads as %j days', (line, days) => {
    expect(daysLeftOf(line)).toBe(days);
  });
});

describe('batch filters', () => {
  const lines = [
    { item_name: 'Cough Syrup', batch_no: 'B-OLD', days_left: -2 },
    { item_name: 'Cough Syrup', batch_no: 'B-NEW', days_left: 90 },
    { item_name: 'Paracetamol', batch_no: 'P-7', days_left: 30 },
  ];

  it.each([
    ['All', '', ['B-OLD', 'B-NEW', 'P-7']],
    ['Expired', '', ['B-OLD']],
    ['Expiring Soon (<30 Days)', '', ['P-7']],
    ['Safe', '', ['B-NEW']],
    ['All', 'syrup', ['B-OLD', 'B-NEW']],
    ['All', 'p-7', ['P-7']],
    ['Safe', 'para', []],
  ] as const)('%s with search %j keeps %j', (filter, search, batches) => {
    expect(filterBatches(lines, search, filter).map((line) => line.batch_no)).toEqual(batches);
  });

  it('shows the expiry as short month and year', () => {
    expect(expiryMonthText('2025-04-30')).toBe('Apr 2025');
    expect(expiryMonthText(null)).toBe('-');
  });
});
