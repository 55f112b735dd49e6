import { describe, expect, it } from 'vitest';
import { daybookCsv, daybookLines, daybookTotals, visibleDaybookLines, type DaybookEntry } from './daybookLines';

const entries: DaybookEntry[] = [
  { date: '2025-04-01', vch_no: 'S/001', vch_type: 'Sales', party_name: 'Verma "VA" Agencies', narration: 'April goods', inward: 200 },
  { vch_date: '2025-04-02', vch_no: 'P/001', vch_type: 'Payment', particulars: 'Office Rent', outward: '1500' },
  { date: '2025-04-03', vch_no: 'S/002', vch_type: 'Sales', party_name: '*** CANCELLED ***', inward: 0 },
  { date: '2025-04-04', vch_no: 'R/001', vch_type: 'Receipt', party_name: 'Verma "VA" Agencies', inward: 'abc', outward: null },
];

describe('day book lines', () => {
  it('carries the balance from a credit opening over every fetched line', () => {
    const lines = daybookLines(
      [{ date: '2025-04-01', inward: 200 }, { date: '2025-04-02', inward: 300 }, { date: '2025-04-03', outward: 50 }],
      -500,
    );
    expect(lines.map((line) => line.balanceText)).toEqual(['300.00 Cr', '0.00 Dr', '50.00 Cr']);
  });

  it('reads the date, party and cancellation from the fields the server may use', () => {
    const lines = daybookLines(entries, 0);
    expect(lines.map((line) => [line.date, line.party, line.cancelled])).toEqual([
      ['2025-04-01', 'Verma "VA" Agencies', false],
      ['2025-04-02', 'Office Rent', false],
      ['2025-04-03', '*** CANCELLED ***', true],
      ['2025-04-04', 'Verma "VA" Agencies', false],
    ]);
    expect(lines.map((line) => [line.inward, line.outward])).toEqual([[200, 0], [0, 1500], [0, 0], [0, 0]]);
  });

  it.each([
    ['', [0, 1, 2, 3]],
    ['> 1400', [1]], // the outward amount 1500 answers though the inward is 0
    ['> 1000', [1, 2, 3]], // and the running balance 1,300.00 Cr of the lines after it
    ['>=1300', [1, 2, 3]], // the running balance 1,300.00 Cr counts too
    ['1,500', [1]], // text: the formatted amount
    ['1500', [1]], // text: the raw value
    ['verma', [0, 3]],
    ['april goods', [0]], // narration
    ['02-04-2025', [1]], // the date as the table shows it
    ['cancelled', [2]],
    ['1,300.00 cr', [1, 2, 3]],
    ['payment', [1]],
  ] as const)('search %j keeps lines %j, each with its own balance', (search, expected) => {
    const lines = daybookLines(entries, 0);
    const shown = visibleDaybookLines(lines, search, new Set());
    expect(shown.map((line) => line.rowId)).toEqual(expected);
    for (const line of shown) expect(line.balanceText).toBe(lines[line.rowId].balanceText);
  });

  it.each([
    ['nothing hidden', '', [], { inward: 200, outward: 1500, closingText: '1,300.00 Cr' }],
    ['the last line hidden', '', [3], { inward: 200, outward: 1500, closingText: '1,300.00 Cr' }],
    ['the payment hidden', '', [1], { inward: 200, outward: 0, closingText: '1,300.00 Cr' }],
    ['searched to the sale', 'S/001', [], { inward: 200, outward: 0, closingText: '200.00 Dr' }],
    ['nothing left: the opening', 'zzz', [], { inward: 0, outward: 0, closingText: '75.00 Cr' }],
  ] as const)('totals with %s', (_case, search, hidden, expected) => {
    const lines = daybookLines(entries, 0);
    const shown = visibleDaybookLines(lines, search, new Set(hidden));
    expect(daybookTotals(shown, -75)).toEqual(expected);
  });

  it('hides each line by itself, also when two vouchers share a number', () => {
    const twins = daybookLines([{ vch_no: 'J/1', inward: 1 }, { vch_no: 'J/1', inward: 2 }], 0);
    expect(visibleDaybookLines(twins, '', new Set([0])).map((line) => line.rowId)).toEqual([1]);
  });

  it('writes the CSV file of the shown lines', () => {
    const lines = daybookLines(entries, 0);
    const shown = visibleDaybookLines(lines, '', new Set([2]));
    expect(daybookCsv(shown, { from: '2025-04-01', to: '2026-03-31' })).toBe(
      [
        'DAYBOOK REPORT (01-04-2025 to 31-03-2026)',
        '',
        'Date,Vch No.,Vch Type,Particulars,Inward (Rs),Outward (Rs),Running Balance',
        '"2025-04-01","S/001","Sales","Verma ""VA"" Agencies",200,0,"200.00 Dr"',
        '"2025-04-02","P/001","Payment","Office Rent",0,1500,"1,300.00 Cr"',
        '"2025-04-04","R/001","Receipt","Verma ""VA"" Agencies",0,0,"1,300.00 Cr"',
        '',
        ',,,TOTAL,200,1500,"1,300.00 Cr"',
        '',
      ].join('\n'),
    );
  });

  it('writes amounts in their shortest decimal form', () => {
    const lines = daybookLines([{ date: '2025-04-01', vch_no: 'X', vch_type: 'Journal', party_name: 'A', inward: '12.50', outward: 0.1 }], 0);
    expect(daybookCsv(lines, { from: '2025-04-01', to: '2025-04-01' }).split('\n')[3]).toBe('"2025-04-01","X","Journal","A",12.5,0.1,"12.40 Dr"');
  });
});
