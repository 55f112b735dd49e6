// The interest screen's lines: the overdue bills of the parties whose ledger
// charges interest, with the interest figured by the shared rule.

import { amountSearch } from '../../frame/reports/amountSearch';
import { csvLine, csvRaw } from '../../frame/widgets/csvDownload';
import { formatDate } from '../../frame/dates';
import { interestPaise, paiseOf } from './interest';
import { OPENING_REF, type BillRecord, type PartyRecord } from './outstandingModel';

export interface InterestLine {
  key: string;
  type: 'Receivable' | 'Payable';
  party_name: string;
  group_name: string;
  date: string;
  ref: string;
  rate: number;
  overdue: number;
  pendingPaise: number;
  interestPaise: number;
  bill: BillRecord;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value).trim();
}

/** Lines of the overdue bills that bear interest, oldest first (an undated one counts as `asOn`). */
export function interestLines(parties: readonly PartyRecord[], asOn: string): InterestLine[] {
  const lines: InterestLine[] = [];
  parties.forEach((party, partyIndex) => {
    const rate = Number(party.interest_rate ?? 0);
    if (party.activate_interest !== 'Yes' || !(rate > 0)) return;
    (party.bills ?? []).forEach((bill, billIndex) => {
      const pendingPaise = paiseOf(bill.pending_amount);
      const overdue = typeof bill.overdue_days === 'number' ? bill.overdue_days : 0;
      if (pendingPaise <= 1 || overdue <= 0) return;
      const interest = interestPaise(pendingPaise, overdue, rate);
      if (interest <= 0) return;
      lines.push({
        key: `${partyIndex}-${billIndex}`,
        type: text(party.type).toLowerCase().includes('receiv') ? 'Receivable' : 'Payable',
        party_name: text(party.party_name),
        group_name: text(party.group_name),
        date: text(bill.date),
        ref: text(bill.ref_no) || text(bill.vch_no) || OPENING_REF,
        rate,
        overdue,
        pendingPaise,
        interestPaise: interest,
        bill,
      });
    });
  });
  const dated = (line: InterestLine) => line.date || asOn;
  return lines.sort((a, b) => (dated(a) === dated(b) ? 0 : dated(a) < dated(b) ? -1 : 1));
}

export function searchInterestLines(lines: readonly InterestLine[], search: string): InterestLine[] {
  const matches = amountSearch(search);
  return lines.filter((line) =>
    matches({ amounts: [line.pendingPaise / 100], texts: [line.party_name, line.ref, String(line.pendingPaise / 100)] }),
  );
}

export function interestTotals(lines: readonly InterestLine[]): { pendingPaise: number; interestPaise: number } {
  return lines.reduce(
    (sum, line) => ({ pendingPaise: sum.pendingPaise + line.pendingPaise, interestPaise: sum.interestPaise + line.interestPaise }),
    { pendingPaise: 0, interestPaise: 0 },
  );
}

const twoDecimals = (paise: number) => (paise / 100).toFixed(2);

export function interestCsv(lines: readonly InterestLine[], asOn: string): string {
  const totals = interestTotals(lines);
  const rows = [
    `Interest Calculation Report - Bill Wise (As on ${formatDate(asOn)})`,
    '',
    'S.N.,Date,Party Name (Ledger),Vch/Ref No.,Rate p.a.,Overdue By,Pending Amt (Rs),Calculated Interest (Rs)',
    ...lines.map((line, index) =>
      csvLine([
        index + 1,
        csvRaw(formatDate(line.date, '-')),
        line.party_name,
        line.ref,
        csvRaw(`${line.rate}%`),
        csvRaw(`${line.overdue} Days`),
        line.pendingPaise / 100,
        csvRaw(twoDecimals(line.interestPaise)),
      ]),
    ),
    '',
    `,,,,,GRAND TOTAL,${twoDecimals(totals.pendingPaise)},${twoDecimals(totals.interestPaise)}`,
  ];
  return rows.map((row) => `${row}\n`).join('');
}
