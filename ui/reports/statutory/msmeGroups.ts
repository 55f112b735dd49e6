// The MSME Form 1 report as the screen shows it: the server's overdue bills
// grouped by supplier (in the order their first bill arrives, bills in the
// server's order) with each supplier's total, and the CSV of the groups.

import { formatDate } from '../../frame/dates';
import { sumInPaise } from '../../frame/reports/reportFormat';
import { amountValue } from '../../frame/widgets/indianNumber';
import { csvLine, csvRaw } from '../../frame/widgets/csvDownload';

export interface MsmeBill {
  ledger_id?: number;
  party_name: string;
  pan_no?: string;
  udyam_no?: string;
  vch_no: string;
  unique_id?: string;
  purchase_date: string;
  due_days: number;
  overdue_days?: number;
  due_date?: string;
  pending_amount: number;
  reason_for_delay?: string;
}

export interface SupplierGroup {
  name: string;
  pan: string;
  udyam: string;
  total: number;
  bills: MsmeBill[];
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export function supplierGroups(bills: readonly MsmeBill[]): SupplierGroup[] {
  const groups = new Map<string, SupplierGroup>();
  for (const bill of bills) {
    const name = text(bill.party_name);
    let group = groups.get(name);
    if (!group) {
      group = { name, pan: text(bill.pan_no), udyam: text(bill.udyam_no), total: 0, bills: [] };
      groups.set(name, group);
    }
    group.bills.push(bill);
  }
  for (const group of groups.values()) group.total = sumInPaise(group.bills, (bill) => amountValue(bill.pending_amount));
  return [...groups.values()];
}

export const MSME_CSV_HEADER =
  'Supplier Name,PAN No.,Udyam Reg. No,Bill No.,Purchase Date,Due Days,Pending Amount (Rs),Reason for Delay';

/** The file: per supplier its total line, then one line per bill. */
export function msmeCsv(groups: readonly SupplierGroup[]): string {
  const lines = [MSME_CSV_HEADER];
  for (const group of groups) {
    lines.push(csvLine([group.name, group.pan, group.udyam, '', '', csvRaw(''), String(group.total), '']));
    for (const bill of group.bills) {
      lines.push(
        csvLine([
          csvRaw(''),
          '',
          '',
          text(bill.vch_no),
          formatDate(bill.purchase_date),
          `${text(bill.due_days)} Days`,
          amountValue(bill.pending_amount),
          text(bill.reason_for_delay),
        ]),
      );
    }
  }
  return lines.map((line) => `${line}\n`).join('');
}

/** "MSME_Form_1_16-12-2026.csv" for today. */
export function msmeFileName(today: string): string {
  return `MSME_Form_1_${formatDate(today)}.csv`;
}
