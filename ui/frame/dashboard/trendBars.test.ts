import { describe, expect, it } from 'vitest';
import { barHeight, FINANCIAL_YEAR_MONTHS, trendColumns } from './trendBars';

describe('Financial Year Trend bars', () => {
  it('twelve columns from April to March, whatever order the months come in', () => {
    const columns = trendColumns([
      { month: 'Mar', sales: 10, purchase: 0 },
      { month: 'Apr', sales: 40, purchase: 20 },
    ]);
    expect(columns.map((column) => column.month)).toEqual([...FINANCIAL_YEAR_MONTHS]);
    expect(columns[0]).toMatchObject({ sales: 40, purchase: 20, salesHeight: 100, purchaseHeight: 50 });
    expect(columns[11]).toMatchObject({ sales: 10, salesHeight: 25, purchaseHeight: 2 });
    expect(columns[5]).toMatchObject({ sales: 0, purchase: 0, salesHeight: 2, purchaseHeight: 2 });
  });

  it('the largest of all 24 values is the top, purchases included', () => {
    const columns = trendColumns([
      { month: 'Jun', sales: 500, purchase: 2000 },
      { month: 'Jul', sales: '1000', purchase: 100 },
    ]);
    expect(columns[2]).toMatchObject({ salesHeight: 25, purchaseHeight: 100 });
    expect(columns[3]).toMatchObject({ sales: 1000, salesHeight: 50, purchaseHeight: 5 });
  });

  it.each([
    ['absent', undefined],
    ['not a list', 'Apr'],
    ['every month 0', FINANCIAL_YEAR_MONTHS.map((month) => ({ month, sales: 0, purchase: 0 }))],
    ['unknown month names only', [{ month: 'April', sales: 900, purchase: 900 }]],
  ])('%s: every bar at 2 percent', (_title, trend) => {
    for (const column of trendColumns(trend)) {
      expect(column.salesHeight).toBe(2);
      expect(column.purchaseHeight).toBe(2);
    }
  });

  it.each([
    [0, 1, 2],
    [0.5, 1, 50],
    [1, 100, 2],
    [3, 100, 3],
    [-50, 100, 2],
    [100, 100, 100],
  ])('value %d of top %d: %d percent', (value, top, expected) => {
    expect(barHeight(value, top)).toBe(expected);
  });
});
