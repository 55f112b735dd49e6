// The outstanding screen's lines: each party's bills as the server answers
// them, grouped by account group or by party, or listed bill by bill; the
// search, the overdue colours, where a line leads, and the CSV export.

import { amountSearch } from '../../frame/reports/amountSearch';
import { voucherDrillDown, type DrillDownTarget } from '../../frame/reports/voucherDrillDown';
import { csvLine, csvRaw } from '../../frame/widgets/csvDownload';
import { formatDate } from '../../frame/dates';

export type OutstandingTab = 'Receivable' | 'Payable';
export type OutstandingView = 'Group' | 'Party' | 'Detailed';

/** One open bill of a party as the server answers it. */
export interface BillRecord {
  ref_no?: string;
  ref_type?: string;
  vch_type?: string;
  vch_no?: string;
  parent_type?: string;
  entry_mode?: string;
  unique_id?: string;
  date?: string;
  due_date?: string;
  overdue_days?: number | null;
  bill_amount?: number;
  /** Positive: to collect (receivables) or to pay (payables). */
  pending_amount?: number;
  interest_days?: number;
  interest_amount?: number;
}

/** A debtor or creditor with a balance, and the bills that make it up. */
export interface PartyRecord {
  ledger_id?: number;
  party_name?: string;
  group_name?: string;
  type?: string;
  balance_type?: string;
  pending_amount?: number;
  credit_days?: number;
  activate_interest?: string;
  interest_rate?: number;
  bills?: BillRecord[];
}

export const OPENING_REF = 'Opening Bal.';
export const ON_ACCOUNT_REF = 'On Account';

export interface OutstandingBill {
  key: string;
  type: OutstandingTab;
  party_name: string;
  group_name: string;
  /** YYYY-MM-DD, or '' for an undated amount. */
  date: string;
  /** The bill's reference, else its voucher's number, else "On Account" or "Opening Bal.". */
  ref: string;
  pending: number;
  due_date: string;
  due_days: number | null;
  source: BillRecord;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value).trim();
}

function shownRef(bill: BillRecord): string {
  const ref = text(bill.ref_no) || text(bill.vch_no);
  if (ref) return ref;
  return bill.ref_type === 'On Account' ? ON_ACCOUNT_REF : OPENING_REF;
}

/** Every party's bills, one line each, in the order received. */
export function outstandingBills(parties: readonly PartyRecord[]): OutstandingBill[] {
  const bills: OutstandingBill[] = [];
  parties.forEach((party, partyIndex) => {
    const type: OutstandingTab = text(party.type).toLowerCase().includes('receiv') ? 'Receivable' : 'Payable';
    (party.bills ?? []).forEach((bill, billIndex) => {
      const pending = Number(bill.pending_amount ?? 0);
      if (!Number.isFinite(pending) || Math.abs(pending) <= 0.01) return;
      bills.push({
        key: `${partyIndex}-${billIndex}`,
        type,
        party_name: text(party.party_name) || 'Unknown Party',
        group_name: text(party.group_name) || 'Unknown',
        date: text(bill.date),
        ref: shownRef(bill),
        pending,
        due_date: text(bill.due_date),
        due_days: typeof bill.overdue_days === 'number' ? bill.overdue_days : null,
        source: bill,
      });
    });
  });
  return bills;
}

/** The bills of the tab that the search keeps: party, reference, group, or the amount (also "> 5000"). */
export function searchBills(bills: readonly OutstandingBill[], tab: OutstandingTab, search: string): OutstandingBill[] {
  const matches = amountSearch(search);
  return bills.filter(
    (bill) =>
      bill.type === tab &&
      matches({ amounts: [bill.pending], texts: [bill.party_name, bill.ref, bill.group_name, String(bill.pending)] }),
  );
}

export interface SummaryRow {
  key: string;
  name: string;
  group: string;
  amount: number;
  count: number;
}

function totalled(bills: readonly OutstandingBill[], keyOf: (bill: OutstandingBill) => string, countOpening: boolean) {
  const rows = new Map<string, SummaryRow>();
  for (const bill of bills) {
    const name = keyOf(bill);
    let row = rows.get(name);
    if (!row) {
      row = { key: name, name, group: bill.group_name, amount: 0, count: 0 };
      rows.set(name, row);
    }
    row.amount = Math.round((row.amount + bill.pending) * 100) / 100;
    if (countOpening || bill.ref !== OPENING_REF) row.count += 1;
  }
  return [...rows.values()].sort((a, b) => b.amount - a.amount);
}

/** Bills totalled by account group, largest first; the count is every bill. */
export function groupRows(bills: readonly OutstandingBill[]): SummaryRow[] {
  return totalled(bills, (bill) => bill.group_name, true);
}

/** Bills totalled by party, largest first; the count leaves out the undated opening rest. */
export function partyRows(bills: readonly OutstandingBill[]): SummaryRow[] {
  return totalled(bills, (bill) => bill.party_name, false);
}

/** Bills by date, oldest first; undated amounts first. */
export function detailedRows(bills: readonly OutstandingBill[]): OutstandingBill[] {
  return [...bills].sort((a, b) => (a.date === b.date ? 0 : a.date < b.date ? -1 : 1));
}

export type OverdueTone = 'none' | 'amber' | 'red';

/** Up to 30 days late is amber, beyond is red. */
export function overdueTone(days: number | null): OverdueTone {
  if (days === null || days <= 0) return 'none';
  return days > 30 ? 'red' : 'amber';
}

/** A bill opens its voucher; an opening bill or an amount on account opens the party's statement. */
export function billTarget(bill: OutstandingBill): DrillDownTarget | null {
  if (!text(bill.source.unique_id) && !text(bill.source.vch_no)) return null;
  return voucherDrillDown(bill.source);
}

export function grandTotal(amounts: readonly { amount?: number; pending?: number }[]): number {
  const paise = amounts.reduce((sum, row) => sum + Math.round((row.amount ?? row.pending ?? 0) * 100), 0);
  return paise / 100;
}

export interface CsvContext {
  tab: OutstandingTab;
  view: OutstandingView;
  from: string;
  to: string;
}

/** The export of the rows shown, as the screen lists them. */
export function outstandingCsv(rows: readonly SummaryRow[] | readonly OutstandingBill[], context: CsvContext): string {
  const lines = [
    `Outstanding Report (${context.tab} - ${context.view} View)`,
    `Period: ${formatDate(context.from)} to ${formatDate(context.to)}`,
    '',
  ];
  let total = 0;
  if (context.view === 'Detailed') {
    lines.push('Date,Ref. No.,Party Name,Due On,Overdue Days,Pending Amount (Rs)');
    for (const bill of rows as readonly OutstandingBill[]) {
      total += Math.round(bill.pending * 100);
      lines.push(
        csvLine([
          formatDate(bill.date, '-'),
          bill.ref,
          bill.party_name,
          formatDate(bill.due_date || bill.date, '-'),
          csvRaw(bill.due_days ?? '-'),
          bill.pending,
        ]),
      );
    }
  } else {
    lines.push(
      context.view === 'Group'
        ? 'Group Name,No. of Parties/Bills,Pending Amount (Rs)'
        : 'Party Name,Under Group,Pending Bills,Pending Amount (Rs)',
    );
    for (const row of rows as readonly SummaryRow[]) {
      total += Math.round(row.amount * 100);
      lines.push(
        context.view === 'Group'
          ? csvLine([row.name, row.count, row.amount])
          : csvLine([row.name, row.group, row.count, row.amount]),
      );
    }
  }
  lines.push('', `GRAND TOTAL,,${total / 100}`);
  return lines.map((line) => `${line}\n`).join('');
}
