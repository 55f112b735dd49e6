import { describe, expect, it } from 'vitest';
import {
  detailedRegisterCsv,
  entriesOfTab,
  formatRegisterDate,
  parseRegisterDate,
  registerAmounts,
  registerLines,
  registerSearch,
  registerSummary,
  registerTotals,
  summaryRegisterCsv,
  type RegisterEntry,
} from './registerModel';

describe('amounts', () => {
  it.each([
    ['a sale with only its total is a credit', 'Sales', { inward: 0, outward: 0, total_amount: 1180 }, { debit: 0, credit: 1180 }],
    ['a purchase with only its total is a debit', 'Purchase', { inward: 0, outward: 0, total_amount: 1180 }, { debit: 1180, credit: 0 }],
    ['a payment reads `amount`', 'Payment', { amount: 500 }, { debit: 0, credit: 500 }],
    ['a receipt reads `grand_total` as debit', 'Receipt', { grand_total: '250.5' }, { debit: 250.5, credit: 0 }],
    ['flows win over the total', 'Sales', { inward: 100, outward: 0, total_amount: 1180 }, { debit: 100, credit: 0 }],
    ['debit and credit fields', 'Journal', { debit: 10, credit: 20 }, { debit: 10, credit: 20 }],
  ] as const)('%s', (_name, tab, entry, expected) => {
    expect(registerAmounts(entry as RegisterEntry, tab)).toMatchObject(expected);
  });
});

describe('dates', () => {
  it.each([
    ['03/04/2025', { year: 2025, month: 4, day: 3 }],
    ['04/13/2025', { year: 2025, month: 4, day: 13 }],
    ['2025-04-03T10:00', { year: 2025, month: 4, day: 3 }],
    ['2025-04-03 10:00:00', { year: 2025, month: 4, day: 3 }],
  ])('%s', (text, expected) => {
    expect(parseRegisterDate(text)).toEqual(expected);
  });

  it('an unreadable date is today', () => {
    expect(parseRegisterDate('soon', new Date(2026, 0, 5))).toEqual({ year: 2026, month: 1, day: 5 });
  });

  it.each([
    ['', '-'],
    ['2025-04-03', '03-04-2025'],
    ['04/13/2025', '13-04-2025'],
    ['soon', 'soon'],
  ])('shows %s as %s', (text, shown) => {
    expect(formatRegisterDate(text)).toBe(shown);
  });
});

const entries: RegisterEntry[] = [
  { date: '2025-01-20', vch_type: 'Sales', vch_no: 'S-1', party_name: 'Agarwal', outward: 0, inward: 0, total_amount: 1180 },
  { date: '2025-03-02', vch_type: 'sales', vch_no: 'S-2', party_name: 'Bharat', narration: 'Holi', total_amount: 500 },
  { date: '2025-03-05', vch_type: 'Purchase', vch_no: 'P-1', party_name: 'Mill', total_amount: 9000 },
  { date: '2025-04-08', vch_type: 'Sales', vch_no: 'S-3', party_name: 'Agarwal', total_amount: 2000.5 },
];

describe('the summary', () => {
  it('lists every month of the range, even empty ones, and carries the balance', () => {
    const sales = entriesOfTab(entries, 'Sales');
    const buckets = registerSummary(sales, 'Sales', 'Monthly', { from: '2025-01-15', to: '2025-04-10' });
    expect(buckets.map((bucket) => [bucket.name, bucket.count, bucket.credit, bucket.closing, bucket.side])).toEqual([
      ['Jan 2025', 1, 1180, 1180, 'Cr'],
      ['Feb 2025', 0, 0, 1180, 'Cr'],
      ['Mar 2025', 1, 500, 1680, 'Cr'],
      ['Apr 2025', 1, 2000.5, 3680.5, 'Cr'],
    ]);
    expect(registerTotals(buckets)).toEqual({ debit: 0, credit: 3680.5 });
  });

  it('orders quarters by their dates, Q4 of a year before its Q1', () => {
    const buckets = registerSummary(entriesOfTab(entries, 'Sales'), 'Sales', 'Quarterly', { from: '2025-01-01', to: '2025-06-30' });
    expect(buckets.map((bucket) => bucket.name)).toEqual(['Q4 (Jan-Mar) 2025', 'Q1 (Apr-Jun) 2025']);
    expect(buckets.map((bucket) => bucket.count)).toEqual([2, 1]);
  });

  it('daily buckets exist only for days with vouchers; a reversed range gives none', () => {
    expect(registerSummary(entries, 'Sales', 'Daily', { from: '2025-01-01', to: '2025-12-31' })).toHaveLength(4);
    expect(registerSummary(entries, 'Sales', 'Daily', { from: '2025-12-31', to: '2025-01-01' })).toEqual([]);
  });
});

describe('the search', () => {
  it.each([
    ['>=1000 compares the total', '>=1000', ['S-1', 'S-3']],
    ['=500 is text', '=500', []],
    ['party', 'agarwal', ['S-1', 'S-3']],
    ['narration', 'holi', ['S-2']],
    ['Indian short date', '2/3/2025', ['S-2']],
    ['formatted amount', '2,000.50', ['S-3']],
    ['amount with commas dropped', '1,180', ['S-1']],
  ])('%s', (_name, search, numbers) => {
    const sales = entriesOfTab(entries, 'Sales');
    expect(sales.filter(registerSearch(search, 'Sales')).map((entry) => entry.vch_no)).toEqual(numbers);
  });
});

describe('the export', () => {
  it('writes the detailed view with its grand total', () => {
    const lines = registerLines(entriesOfTab(entries, 'Sales').slice(0, 2), 'Sales');
    expect(detailedRegisterCsv('Sales', { from: '2025-01-01', to: '2025-03-31' }, lines).split('\n')).toEqual([
      'Sales Register (01-01-2025 to 31-03-2025)',
      '',
      'Date,Vch No.,Particulars,Debit (Rs),Credit (Rs)',
      '"2025-01-20","S-1","Agarwal",0,1180',
      '"2025-03-02","S-2","Bharat",0,500',
      '',
      '"","","GRAND TOTAL",0,1680',
      '',
    ]);
  });

  it('writes the summary with its grand total', () => {
    const march = entriesOfTab(entries, 'Sales').filter((entry) => String(entry.date) >= '2025-03-01');
    const buckets = registerSummary(march, 'Sales', 'Monthly', { from: '2025-03-01', to: '2025-04-30' });
    expect(summaryRegisterCsv('Sales', { from: '2025-03-01', to: '2025-04-30' }, buckets).split('\n')).toEqual([
      'Sales Summary (01-03-2025 to 30-04-2025)',
      '',
      'Period,Vouchers,Debit (Rs),Credit (Rs)',
      '"Mar 2025",1,0,500',
      '"Apr 2025",1,0,2000.5',
      '',
      '"GRAND TOTAL","",0,2500.5',
      '',
    ]);
  });
});
