import { describe, expect, it } from 'vitest';
import shared from '../../../testdata/overdue_interest.json';
import { dueDateOf, interestPaise, overdueDays } from './interest';
import { interestLines, searchInterestLines } from './interestLines';
import {
  billTarget,
  detailedRows,
  groupRows,
  outstandingBills,
  outstandingCsv,
  overdueTone,
  partyRows,
  searchBills,
  type PartyRecord,
} from './outstandingModel';

describe('overdue interest (cases shared with the server)', () => {
  it.each(shared.cases)('$name', (c) => {
    const due = dueDateOf(c.bill_date, c.credit_days);
    expect(due).toBe(c.due_date);
    const days = overdueDays(due, c.as_on);
    expect(days).toBe(c.overdue_days);
    expect(interestPaise(c.principal_paise, days ?? 0, c.rate)).toBe(c.interest_paise);
  });

  it.each([
    ['a rate that is not a number', 100000, 30, 'x', 0],
    ['no days', 100000, 0, '18', 0],
    ['nothing pending', 0, 30, '18', 0],
  ])('%s charges nothing', (_name, principal, days, rate, expected) => {
    expect(interestPaise(principal, days, rate)).toBe(expected);
  });
});

const parties: PartyRecord[] = [
  {
    party_name: 'Agarwal Kirana',
    group_name: 'Sundry Debtors',
    type: 'Receivable',
    activate_interest: 'Yes',
    interest_rate: 18,
    bills: [
      { ref_no: 'S-1', vch_no: 'S-1', vch_type: 'Sales', unique_id: 'VCH-1', date: '2025-04-01', due_date: '2025-05-01', overdue_days: 60, pending_amount: 6000 },
      { ref_no: 'OB-2', ref_type: 'Opening', vch_type: 'Opening', date: '', due_date: '', overdue_days: null, pending_amount: 2000 },
      { ref_no: '', ref_type: 'On Account', vch_type: '-', date: '', overdue_days: null, pending_amount: -3000 },
      { ref_no: 'S-2', vch_no: 'S-2', vch_type: 'Sales', unique_id: 'VCH-2', date: '2025-05-15', due_date: '2025-06-14', overdue_days: 16, pending_amount: 6000 },
    ],
  },
  {
    party_name: 'Bansal Stores',
    group_name: 'Retail Debtors',
    type: 'Receivable',
    bills: [{ ref_no: 'S-3', vch_no: 'S-3', vch_type: 'Sales', unique_id: 'VCH-8', date: '2025-06-10', overdue_days: 20, pending_amount: 8000 }],
  },
  {
    party_name: 'Mehta Wholesale',
    group_name: 'Sundry Creditors',
    type: 'Payable',
    bills: [
      { ref_no: 'P-1', vch_no: 'P-1', vch_type: 'Purchase', unique_id: 'VCH-9', date: '2025-05-01', overdue_days: 45, pending_amount: 12500 },
      { ref_no: 'Opening Bal.', ref_type: 'Opening', date: '', pending_amount: 0.01 },
    ],
  },
];

describe('outstanding lines', () => {
  const bills = outstandingBills(parties);

  it('keeps each tab to its own parties and drops amounts of a paisa or less', () => {
    expect(searchBills(bills, 'Receivable', '').map((bill) => bill.ref)).toEqual(['S-1', 'OB-2', 'On Account', 'S-2', 'S-3']);
    expect(searchBills(bills, 'Payable', '').map((bill) => bill.ref)).toEqual(['P-1']);
  });

  it.each([
    ['a party name', 'bansal', ['S-3']],
    ['a reference', 's-2', ['S-2']],
    ['a group', 'retail', ['S-3']],
    ['an amount as typed', '600', ['S-1', 'S-2']],
    ['an amount comparison', '> 6000', ['S-3']],
  ])('the search finds %s', (_what, search, refs) => {
    expect(searchBills(bills, 'Receivable', search).map((bill) => bill.ref)).toEqual(refs);
  });

  it('groups by group and by party, largest first, counting bills', () => {
    const receivables = searchBills(bills, 'Receivable', '');
    expect(groupRows(receivables).map((row) => [row.name, row.amount, row.count])).toEqual([
      ['Sundry Debtors', 11000, 4],
      ['Retail Debtors', 8000, 1],
    ]);
    expect(partyRows(receivables).map((row) => [row.name, row.group, row.amount])).toEqual([
      ['Agarwal Kirana', 'Sundry Debtors', 11000],
      ['Bansal Stores', 'Retail Debtors', 8000],
    ]);
  });

  it('lists bills oldest first with undated amounts ahead', () => {
    expect(detailedRows(searchBills(bills, 'Receivable', '')).map((bill) => bill.ref)).toEqual([
      'OB-2',
      'On Account',
      'S-1',
      'S-2',
      'S-3',
    ]);
  });

  it.each([
    [null, 'none'],
    [0, 'none'],
    [30, 'amber'],
    [31, 'red'],
  ] as const)('%s days overdue is %s', (days, tone) => {
    expect(overdueTone(days)).toBe(tone);
  });

  it('opens a bill with a voucher on its voucher and the rest nowhere (the statement)', () => {
    const [s1, opening, onAccount] = bills;
    expect(billTarget(s1)).toEqual({ screen: 'Sales', reference: 'VCH-1' });
    expect(billTarget(opening)).toBeNull();
    expect(billTarget(onAccount)).toBeNull();
  });

  it('exports the rows with the grand total', () => {
    const rows = partyRows(searchBills(bills, 'Receivable', ''));
    expect(outstandingCsv(rows, { tab: 'Receivable', view: 'Party', from: '2025-04-01', to: '2025-06-30' })).toBe(
      'Outstanding Report (Receivable - Party View)\nPeriod: 01-04-2025 to 30-06-2025\n\n' +
        'Party Name,Under Group,Pending Bills,Pending Amount (Rs)\n' +
        '"Agarwal Kirana","Sundry Debtors",4,11000\n"Bansal Stores","Retail Debtors",1,8000\n\nGRAND TOTAL,,19000\n',
    );
  });
});

describe('interest lines', () => {
  it('charges the overdue bills of interest-bearing parties only, oldest first', () => {
    const lines = interestLines(parties, '2025-06-30');
    expect(lines.map((line) => [line.ref, line.overdue, line.interestPaise])).toEqual([
      // 6,000 x 18 % x 60 / 365 = 177.53; x 16 / 365 = 47.34
      ['S-1', 60, 17753],
      ['S-2', 16, 4734],
    ]);
    expect(searchInterestLines(lines, 's-2').map((line) => line.ref)).toEqual(['S-2']);
  });
});
