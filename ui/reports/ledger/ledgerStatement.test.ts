import { describe, expect, it } from 'vitest';
import {
  coloursReversed,
  counterAccount,
  normaliseDate,
  resolveParty,
  sendingBody,
  statementCsv,
  statementDrillDown,
  statementRows,
  statementSummary,
  statementTotals,
  summaryCsv,
  type StatementLine,
} from './ledgerStatement';

const openingLine: StatementLine = { particulars: 'Opening Balance', opening_balance: 1000, balance_type: 'Cr', running_balance: '1,000.00 Cr', dr: 0, cr: 0 };
const statement: StatementLine[] = [
  openingLine,
  { vch_date: '2025-04-05', vch_no: 'S/001', vch_type: 'Sales', particulars: 'Sales Account', narration: 'Rent "April" cash', dr: 400, cr: 0 },
  { vch_date: '2025-04-09', vch_no: 'R/001', vch_type: 'Receipt', particulars: 'Cash', dr: 0, cr: '100' },
  { vch_date: '2025-05-02', vch_no: 'CN/1', vch_type: 'Credit Note', particulars: 'Sales Return', dr: 0, cr: 1500 },
];

const balances = (search: string, hidden: number[] = []) =>
  statementRows(statement, search, new Set(hidden)).map((row) => [row.rowId, row.balanceText]);

describe('ledger statement', () => {
  it.each([
    ['every line', '', [], [[0, '1,000.00 Cr'], [1, '600.00 Cr'], [2, '700.00 Cr'], [3, '2,200.00 Cr']]],
    ['the debit hidden', '', [1], [[0, '1,000.00 Cr'], [2, '1,100.00 Cr'], [3, '2,600.00 Cr']]],
    ['the opening hidden: it still opens', '', [0], [[1, '600.00 Cr'], [2, '700.00 Cr'], [3, '2,200.00 Cr']]],
    ['only the second voucher searched', 'R/001', [], [[2, '1,100.00 Cr']]],
    ['1,500 finds the credit of 1500', '1,500', [], [[3, '2,500.00 Cr']]],
    ['=1500 too', '=1500', [], [[3, '2,500.00 Cr']]],
    ['a comparison on the server balance', '> 999', [], [[0, '1,000.00 Cr'], [3, '2,500.00 Cr']]],
    ['every word in any order', 'cash rent', [], [[1, '600.00 Cr']]],
    ['words that no line holds together', 'cash credit', [], []],
  ] as const)('%s', (_case, search, hidden, expected) => {
    expect(balances(search, [...hidden])).toEqual(expected);
  });

  it('totals the shown lines, the opening included; the closing is the last shown balance', () => {
    expect(statementTotals(statementRows(statement, '', new Set([3])))).toEqual({ dr: 400, cr: 100, closingText: '700.00 Cr' });
    expect(statementTotals(statementRows(statement, 'nothing like it', new Set()))).toEqual({ dr: 0, cr: 0, closingText: '0.00' });
  });

  it('starts from zero without an opening line', () => {
    expect(balances('', []).length).toBe(4);
    expect(statementRows(statement.slice(1), '', new Set()).map((row) => row.balanceText)).toEqual(['400.00 Dr', '300.00 Dr', '1,200.00 Cr']);
  });

  it('summarises by month from the opening, leaving out the opening line and undated lines', () => {
    const lines = [...statement, { vch_date: 'unknown', dr: 5, particulars: 'Cash' }];
    expect(statementSummary(lines, 'Monthly').map((b) => [b.name, b.count, b.inward, b.outward, b.closing, b.side])).toEqual([
      ['Apr 2025', 2, 400, 100, 700, 'Cr'],
      ['May 2025', 1, 0, 1500, 2200, 'Cr'],
    ]);
  });

  it.each([
    ['Sales Account', true],
    ['Indirect EXPENSES', true],
    ['Profit & Loss A/c', true],
    ['Purchase', true],
    ['Verma Agencies', false],
    ['Cash', false],
  ])('colours of %s reversed: %s', (name, expected) => {
    expect(coloursReversed(name)).toBe(expected);
  });

  it.each([
    ['', ''],
    ['2024-04-15', '2024-04-15'],
    ['15-04-2024', '2024-04-15'],
    ['5-4-2024', '2024-4-5'],
    ['4/15/2024', '2024-04-15'],
    ['4/5/2024', '2024-04-05'],
    ['April 15, 2024 12:00 UTC', '2024-04-15'],
    ['someday', 'someday'],
  ])('normalises %j to %j', (value, expected) => {
    expect(normaliseDate(value)).toBe(expected);
  });

  it.each([
    ['  verma agencies ', { name: 'Verma Agencies', ledgerId: 7 }],
    ['Cash', { name: 'Cash', ledgerId: 1 }],
    [' Walk-in Buyer ', { name: 'Walk-in Buyer', ledgerId: null }],
  ])('resolves %j', (typed, expected) => {
    const ledgers = [
      { ledger_id: 1, ledger_name: 'Cash' },
      { ledger_id: 7, ledger_name: 'Verma Agencies' },
    ];
    expect(resolveParty(typed, ledgers)).toEqual(expected);
  });

  it('opens vouchers by number and counter-accounts by name, never from the opening line', () => {
    const rows = statementRows([...statement, { vch_no: '-', vch_type: 'Journal', particulars: 'Unknown' }], '', new Set());
    expect(rows.map(statementDrillDown)).toEqual([
      null,
      { screen: 'Sales', reference: 'S/001' },
      { screen: 'Receipt', reference: 'R/001' },
      { screen: 'CreditNote', reference: 'CN/1' },
      null,
    ]);
    expect(rows.map(counterAccount)).toEqual([null, 'Sales Account', 'Cash', 'Sales Return', null]);
  });

  it('opens an item-less sale in the accounting voucher entry that made it', () => {
    const line: StatementLine = { vch_no: 'AS/1', vch_type: 'Sales', parent_type: 'Sales', entry_mode: 'accounting', particulars: 'Cash', dr: 0, cr: 1000 };
    const [, row] = statementRows([openingLine, line], '', new Set());
    expect(statementDrillDown(row)).toEqual({ screen: 'AccountingSales', reference: 'AS/1' });
  });

  it('writes the statement CSV with the narration beside the particulars', () => {
    const rows = statementRows(statement, '', new Set([2]));
    expect(statementCsv(rows, 'Verma Agencies', { from: '2025-04-01', to: '2026-03-31' })).toBe(
      [
        'LEDGER STATEMENT - Verma Agencies (1/4/2025 to 31/3/2026)',
        '',
        'Date,Particulars,Vch Type,Vch No.,Debit (Rs),Credit (Rs),Balance',
        '"-","Opening Balance","-","-",0,0,"1,000.00 Cr"',
        '"5/4/2025","Sales Account (Rent ""April"" cash)","Sales","S/001",400,0,"600.00 Cr"',
        '"2/5/2025","Sales Return","Credit Note","CN/1",0,1500,"2,100.00 Cr"',
        '',
        ',,GRAND TOTAL,,400,1500,"2,100.00 Cr"',
        '',
      ].join('\n'),
    );
  });

  it('writes the summary CSV without a closing balance', () => {
    const buckets = statementSummary(statement, 'Quarterly');
    expect(summaryCsv(buckets, 'Quarterly', 'Verma Agencies', { from: '2025-04-01', to: '2025-06-30' })).toBe(
      [
        'LEDGER SUMMARY (Quarterly) - Verma Agencies (1/4/2025 to 30/6/2025)',
        '',
        'Particulars (Period),Vouchers,Debit (Rs),Credit (Rs)',
        '"Q1 (Apr-Jun) 2025",3,400,1600',
        '',
        'GRAND TOTAL,,400,1600',
        '',
      ].join('\n'),
    );
  });

  it('sends the closing amount and side with the shown lines', () => {
    const rows = statementRows(statement, '', new Set());
    const body = sendingBody({ ledgerId: 7, party: 'Verma Agencies', rows, range: { from: '2025-04-01', to: '2026-03-31' } });
    expect(body).toMatchObject({ ledger_id: 7, party_name: 'Verma Agencies', amount: 2200, balance_type: 'Cr', from_date: '2025-04-01', to_date: '2026-03-31' });
    expect((body.entries as { balance: string }[]).map((entry) => entry.balance)).toEqual(['1,000.00 Cr', '600.00 Cr', '700.00 Cr', '2,200.00 Cr']);
  });
});
