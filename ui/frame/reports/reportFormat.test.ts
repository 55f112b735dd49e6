import { describe, expect, it } from 'vitest';
import { formatIndianAmount } from '../widgets/indianNumber';
import { amountText, balanceText, indianAmount, parseReportDate, signedBalance } from './reportFormat';

describe('report texts', () => {
  it.each([
    [123456.5, '1,23,456.50'],
    [-1500, '1,500.00'],
    ['2500.456', '2,500.46'],
    ['abc', '0.00'],
    [undefined, '0.00'],
  ])('amount %j shows %s', (value, expected) => {
    expect(amountText(value)).toBe(expected);
  });

  it.each([0, 0.005, 0.125, 0.994, 0.995, 1.005, 7, 99.999, 999.99, 999.995, 1000, 12345.675, 100000, 123456.5, 9876543.21, 12345678901.1, 9999999999999.99, 1e15, 2.5e-7])(
    'writes %d exactly as the en-IN number format does',
    (value) => {
      expect(indianAmount(value)).toBe(formatIndianAmount(value));
    },
  );

  it.each([
    [0, '0.00 Dr'],
    [-0, '0.00 Dr'],
    [300, '300.00 Dr'],
    [-1100, '1,100.00 Cr'],
  ])('balance %d shows %s', (value, expected) => {
    expect(balanceText(value)).toBe(expected);
  });

  it.each([
    [500, 'Cr', -500],
    ['500', 'Dr', 500],
    [-500, undefined, 500],
    [null, 'Cr', -0],
  ])('opening %j %j is %d', (amount, side, expected) => {
    expect(signedBalance(amount, side)).toBe(expected);
  });

  it.each([
    ['2025-04-01', { year: 2025, month: 4, day: 1 }],
    ['2025-04-01T00:00:00.000Z', { year: 2025, month: 4, day: 1 }],
    ['2025-02-30', null],
    ['', null],
    ['nonsense', null],
    [42, null],
  ])('reads the date %j', (text, expected) => {
    expect(parseReportDate(text)).toEqual(expected);
  });
});
