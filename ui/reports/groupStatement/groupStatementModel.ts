// The group statement's lines: ledgers with a balance, totals, the picker's
// filter and the CSV export.

import { formatDate } from '../../frame/dates';
import { csvLine } from '../../frame/widgets/csvDownload';

export type GroupView = 'Summary' | 'Vouchers';

export interface SummaryLine {
  ledger_name?: string;
  opening?: number;
  dr?: number;
  cr?: number;
  /** Signed, debit positive. */
  closing?: number;
  bal_type?: string;
}

export interface VoucherLine {
  vch_date?: string;
  vch_type?: string;
  vch_no?: string;
  unique_id?: string;
  parent_type?: string;
  entry_mode?: string;
  particulars?: string;
  dr?: number;
  cr?: number;
}

const number = (value: unknown) => (Number.isFinite(Number(value)) ? Number(value) : 0);
const paise = (value: unknown) => Math.round(number(value) * 100);

/** Ledgers whose closing is not zero. */
export function keptSummary(lines: readonly SummaryLine[]): SummaryLine[] {
  return lines.filter((line) => Math.abs(number(line.closing)) > 0);
}

export interface SummaryTotals {
  opening: number;
  dr: number;
  cr: number;
  closing: number;
}

export function summaryTotals(lines: readonly SummaryLine[]): SummaryTotals {
  const sum = (key: keyof SummaryTotals) => lines.reduce((total, line) => total + paise(line[key]), 0) / 100;
  return { opening: sum('opening'), dr: sum('dr'), cr: sum('cr'), closing: sum('closing') };
}

export function voucherTotals(lines: readonly VoucherLine[]): { dr: number; cr: number } {
  return {
    dr: lines.reduce((total, line) => total + paise(line.dr), 0) / 100,
    cr: lines.reduce((total, line) => total + paise(line.cr), 0) / 100,
  };
}

/** Group names containing the typed text, case aside. */
export function matchingGroups(names: readonly string[], typed: string): string[] {
  const text = typed.trim().toLowerCase();
  return text === '' ? [...names] : names.filter((name) => name.toLowerCase().includes(text));
}

export function groupCsvFileName(group: string, view: GroupView): string {
  return `Tavrello_${group.replace(/\s+/g, '_')}_${view}.csv`;
}

export function groupCsv(
  group: string,
  view: GroupView,
  range: { from: string; to: string },
  summary: readonly SummaryLine[],
  vouchers: readonly VoucherLine[],
): string {
  const lines = [`GROUP STATEMENT: ${group} (${view})`, `Period: ${formatDate(range.from)} to ${formatDate(range.to)}`, ''];
  if (view === 'Summary') {
    const totals = summaryTotals(summary);
    lines.push('S.No.,Ledger Name,Opening Balance,Debit (Rs),Credit (Rs),Closing Balance');
    summary.forEach((line, index) =>
      lines.push(csvLine([index + 1, line.ledger_name ?? '', number(line.opening), number(line.dr), number(line.cr), number(line.closing)])),
    );
    lines.push('', `GRAND TOTAL,,${totals.opening},${totals.dr},${totals.cr},${totals.closing}`);
  } else {
    const totals = voucherTotals(vouchers);
    lines.push('Date,Particulars (Ledger),Vch Type,Vch No.,Debit (Rs),Credit (Rs)');
    for (const line of vouchers) {
      lines.push(
        csvLine([formatDate(line.vch_date, '-'), line.particulars ?? '', line.vch_type ?? '', line.vch_no ?? '', number(line.dr), number(line.cr)]),
      );
    }
    lines.push('', `GRAND TOTAL,,,,${totals.dr},${totals.cr}`);
  }
  return lines.map((line) => `${line}\n`).join('');
}
