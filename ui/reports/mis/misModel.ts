// The comparative MIS screen's rules: the parameters, the years shown, the
// amount cell, the trend, the day book range of a click, and the CSV export
// of the table on screen. Every figure comes from the server.

import { indianAmount } from '../../frame/reports/reportFormat';
import { csvLine, type CsvCell } from '../../frame/widgets/csvDownload';

export type MisDrill = 'type' | 'search' | null;

export interface MisParameter {
  id: string;
  label: string;
  drill: MisDrill;
}

export const MIS_PARAMETERS: readonly MisParameter[] = [
  { id: 'Sales', label: 'Sales (Revenue)', drill: 'type' },
  { id: 'Purchase', label: 'Purchase (COGS)', drill: 'type' },
  { id: 'Direct Expenses', label: 'Direct Expenses', drill: 'search' },
  { id: 'Gross Profit', label: 'Gross Profit', drill: null },
  { id: 'Indirect Expenses', label: 'Indirect Expenses', drill: 'search' },
  { id: 'Net Profit', label: 'Net Profit', drill: null },
  { id: 'Receipt', label: 'Receipts (Inflow)', drill: 'type' },
  { id: 'Payment', label: 'Payments (Outflow)', drill: 'type' },
];

export const MIS_YEAR_CHOICES = [
  { value: '3', label: 'Last 3 Years' },
  { value: '5', label: 'Last 5 Years' },
  { value: '7', label: 'Last 7 Years' },
  { value: '10', label: 'Last 10 Years' },
  { value: '100', label: 'All Available' },
] as const;

export const MIS_MONTHS = ['Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec', 'Jan', 'Feb', 'Mar'] as const;

/** data[parameter][year label] = { total, Apr ... Mar }. */
export type MisData = Record<string, Record<string, Record<string, unknown>>>;

/** "2024-25" for the year starting in 2024. */
export function yearLabel(start: number): string {
  return `${start}-${String((start + 1) % 100).padStart(2, '0')}`;
}

function startOf(label: string): number | null {
  const year = Number.parseInt(label.slice(0, 4), 10);
  return Number.isFinite(year) ? year : null;
}

/**
 * The years shown, oldest first: up to the financial year holding today (or
 * the last year with data when that is later); the chosen count of them, or
 * for "100" every year from the first with data, and never fewer than three.
 */
export function misYears(fys: readonly string[], choice: string, today: Date): string[] {
  const current = today.getMonth() >= 3 ? today.getFullYear() : today.getFullYear() - 1;
  const lastData = fys.length > 0 ? startOf(fys[fys.length - 1]) : null;
  const latest = lastData !== null && lastData > current ? lastData : current;
  let count = Number.parseInt(choice, 10) || 10;
  if (choice === '100') {
    const first = fys.length > 0 ? startOf(fys[0]) : null;
    count = Math.max(3, first === null ? 1 : latest - first + 1);
  }
  return Array.from({ length: count }, (_, index) => yearLabel(latest - count + 1 + index));
}

export function misValue(data: MisData | null, parameter: string, year: string, key: string): number {
  const value = Number(data?.[parameter]?.[year]?.[key]);
  return Number.isFinite(value) ? value : 0;
}

/** "-" for nothing or zero; else Indian grouping with two decimals (a loss keeps its minus). */
export function misAmount(value: unknown): string {
  const number = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(number) || number === 0 || value === null || value === '') return '-';
  return number < 0 ? `-${indianAmount(-number)}` : indianAmount(number);
}

/** The trend of a current value against a previous one. */
export function misTrend(current: number, previous: number): string {
  if (previous === 0 && current > 0) return '↑ 100%';
  if (previous === 0 && current === 0) return '-';
  if (previous === 0) return '-';
  const change = ((current - previous) / Math.abs(previous)) * 100;
  if (change > 0) return `▲ +${change.toFixed(1)}%`;
  if (change < 0) return `▼ ${change.toFixed(1)}%`;
  return '0%';
}

function lastDay(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

function pad(value: number): string {
  return String(value).padStart(2, '0');
}

/** The day book range of a year, or of its month at `monthIndex` (0 = April). */
export function misRange(year: string, monthIndex?: number): { from: string; to: string } {
  const start = startOf(year) ?? 2000;
  if (monthIndex === undefined) return { from: `${start}-04-01`, to: `${start + 1}-03-31` };
  const month = ((monthIndex + 3) % 12) + 1;
  const calendarYear = monthIndex >= 9 ? start + 1 : start;
  return { from: `${calendarYear}-${pad(month)}-01`, to: `${calendarYear}-${pad(month)}-${pad(lastDay(calendarYear, month))}` };
}

/** What the day book is opened with for a click on a parameter's figure; null when it opens nothing. */
export function misDrill(parameter: MisParameter, range: { from: string; to: string }): Record<string, string | null> | null {
  if (parameter.drill === null) return null;
  const keys: Record<string, string | null> = { erp_shared_from_date: range.from, erp_shared_to_date: range.to };
  if (parameter.drill === 'type') {
    keys.erp_daybook_vch_type = parameter.id;
  } else {
    keys.erp_daybook_search = parameter.id.split(' ')[0];
    keys.erp_daybook_vch_type = null;
  }
  return keys;
}

export type MisTab = 'Matrix' | 'YoY';

function trendAcross(values: readonly number[]): string {
  return values.length < 2 ? 'N/A' : misTrend(values[values.length - 1], values[values.length - 2]);
}

/** The table on screen as CSV lines: the matrix of yearly totals, or one parameter's months. */
export function misCsv(data: MisData | null, years: readonly string[], tab: MisTab, parameter: string): string {
  const yearHeads = years.map((year) => `FY ${year}`);
  const cells = (values: number[]): CsvCell[] => values.map((value) => value);
  if (tab === 'Matrix') {
    const lines = MIS_PARAMETERS.map((entry) => {
      const values = years.map((year) => misValue(data, entry.id, year, 'total'));
      return csvLine([entry.label, ...cells(values), trendAcross(values)]);
    });
    return [csvLine(['Particulars', ...yearHeads, 'Recent Trend']), ...lines].map((line) => `${line}\n`).join('');
  }
  const growth = (values: number[]) => (values.length < 2 ? '-' : misTrend(values[values.length - 1], values[values.length - 2]));
  const lines = MIS_MONTHS.map((month) => {
    const values = years.map((year) => misValue(data, parameter, year, month));
    return csvLine([month, ...cells(values), growth(values)]);
  });
  const totals = years.map((year) => misValue(data, parameter, year, 'total'));
  lines.push(csvLine(['Grand Total:', ...cells(totals), growth(totals)]));
  return [csvLine(['Month', ...yearHeads, 'YoY Growth']), ...lines].map((line) => `${line}\n`).join('');
}
