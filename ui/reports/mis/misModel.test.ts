import { describe, expect, it } from 'vitest';
import { MIS_PARAMETERS, misAmount, misCsv, misDrill, misRange, misTrend, misYears, type MisData } from './misModel';

describe('years shown', () => {
  it.each([
    [[], '3', new Date(2025, 1, 10), ['2022-23', '2023-24', '2024-25']],
    [['2024-25'], '100', new Date(2025, 1, 10), ['2022-23', '2023-24', '2024-25']],
    [['2019-20', '2024-25'], '100', new Date(2025, 5, 1), ['2019-20', '2020-21', '2021-22', '2022-23', '2023-24', '2024-25', '2025-26']],
    [['2026-27'], '3', new Date(2025, 5, 1), ['2024-25', '2025-26', '2026-27']],
    [['2024-25'], '5', new Date(2025, 3, 1), ['2021-22', '2022-23', '2023-24', '2024-25', '2025-26']],
  ])('%j with %s in %s', (fys, choice, today, years) => {
    expect(misYears(fys, choice, today)).toEqual(years);
  });
});

describe('cells and trends', () => {
  it.each([
    [120000, 100000, '▲ +20.0%'],
    [80000, 100000, '▼ -20.0%'],
    [500, 0, '↑ 100%'],
    [0, 0, '-'],
    [100, 100, '0%'],
    [-50, -100, '▲ +50.0%'],
  ])('%d against %d reads %s', (current, previous, shown) => {
    expect(misTrend(current, previous)).toBe(shown);
  });

  it.each([
    [0, '-'],
    ['x', '-'],
    [null, '-'],
    [123456.5, '1,23,456.50'],
    [-2500, '-2,500.00'],
  ])('%j shows %s', (value, shown) => {
    expect(misAmount(value)).toBe(shown);
  });
});

describe('day book from a click', () => {
  it.each([
    ['2024-25', undefined, { from: '2024-04-01', to: '2025-03-31' }],
    ['2024-25', 9, { from: '2025-01-01', to: '2025-01-31' }],
    ['2023-24', 10, { from: '2024-02-01', to: '2024-02-29' }],
    ['2024-25', 0, { from: '2024-04-01', to: '2024-04-30' }],
    ['2024-25', 8, { from: '2024-12-01', to: '2024-12-31' }],
  ])('%s month %j runs %j', (year, month, range) => {
    expect(misRange(year, month)).toEqual(range);
  });

  it('filters by voucher type or by search, and never for the profits', () => {
    const byId = (id: string) => MIS_PARAMETERS.find((entry) => entry.id === id)!;
    const range = misRange('2024-25', 9);
    expect(misDrill(byId('Sales'), range)).toEqual({
      erp_shared_from_date: '2025-01-01',
      erp_shared_to_date: '2025-01-31',
      erp_daybook_vch_type: 'Sales',
    });
    expect(misDrill(byId('Indirect Expenses'), misRange('2024-25'))).toEqual({
      erp_shared_from_date: '2024-04-01',
      erp_shared_to_date: '2025-03-31',
      erp_daybook_search: 'Indirect',
      erp_daybook_vch_type: null,
    });
    expect(misDrill(byId('Net Profit'), range)).toBeNull();
  });
});

describe('export', () => {
  const data: MisData = {
    Sales: { '2023-24': { total: 100000, Apr: 100000 }, '2024-25': { total: 120000, Apr: 20000, May: 100000 } },
  };

  it('writes the matrix with its trend', () => {
    const text = misCsv(data, ['2023-24', '2024-25'], 'Matrix', 'Sales');
    const lines = text.split('\n');
    expect(lines[0]).toBe('"Particulars","FY 2023-24","FY 2024-25","Recent Trend"');
    expect(lines[1]).toBe('"Sales (Revenue)",100000,120000,"▲ +20.0%"');
    expect(lines[2]).toBe('"Purchase (COGS)",0,0,"-"');
    expect(lines).toHaveLength(MIS_PARAMETERS.length + 2);
  });

  it('writes a parameter month by month with the grand total', () => {
    const lines = misCsv(data, ['2023-24', '2024-25'], 'YoY', 'Sales').split('\n');
    expect(lines[0]).toBe('"Month","FY 2023-24","FY 2024-25","YoY Growth"');
    expect(lines[1]).toBe('"Apr",100000,20000,"▼ -80.0%"');
    expect(lines[2]).toBe('"May",0,100000,"↑ 100%"');
    expect(lines[13]).toBe('"Grand Total:",100000,120000,"▲ +20.0%"');
  });
});
