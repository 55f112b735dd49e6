import { describe, expect, it } from 'vitest';
import { groupCsv, groupCsvFileName, keptSummary, matchingGroups, summaryTotals, voucherTotals } from './groupStatementModel';

const summary = [
  { ledger_name: 'Agarwal Kirana', opening: 5000, dr: 16000, cr: 7000, closing: 14000, bal_type: 'Dr' },
  { ledger_name: 'Settled Party', opening: 0, dr: 500, cr: 500, closing: 0, bal_type: 'Dr' },
  { ledger_name: 'Sinha Stores', opening: -3000, dr: 0.1, cr: 0.2, closing: -3000.1, bal_type: 'Cr' },
];

describe('group statement', () => {
  it('leaves out ledgers that close at zero and totals the rest to the paisa', () => {
    const kept = keptSummary(summary);
    expect(kept.map((line) => line.ledger_name)).toEqual(['Agarwal Kirana', 'Sinha Stores']);
    expect(summaryTotals(kept)).toEqual({ opening: 2000, dr: 16000.1, cr: 7000.2, closing: 10999.9 });
  });

  it.each([
    ['', ['Bank Accounts', 'Sundry Creditors', 'Sundry Debtors']],
    ['sundry', ['Sundry Creditors', 'Sundry Debtors']],
    ['DEBT', ['Sundry Debtors']],
    ['nothing', []],
  ])('the picker offers the groups containing "%s"', (typed, expected) => {
    expect(matchingGroups(['Bank Accounts', 'Sundry Creditors', 'Sundry Debtors'], typed)).toEqual(expected);
  });

  it('names the export after the group with its blanks as underscores', () => {
    expect(groupCsvFileName('Sundry  Debtors', 'Summary')).toBe('Tavrello_Sundry_Debtors_Summary.csv');
  });

  it('exports the vouchers with their totals', () => {
    const vouchers = [
      { vch_date: '2025-04-01', vch_type: 'Sales', vch_no: 'S-1', particulars: 'Agarwal Kirana', dr: 10000, cr: 0 },
      { vch_date: '2025-05-20', vch_type: 'Receipt', vch_no: '001', particulars: 'Agarwal Kirana', dr: 0, cr: 4000.5 },
    ];
    expect(voucherTotals(vouchers)).toEqual({ dr: 10000, cr: 4000.5 });
    expect(groupCsv('Sundry Debtors', 'Vouchers', { from: '2025-04-01', to: '2025-06-30' }, [], vouchers)).toBe(
      'GROUP STATEMENT: Sundry Debtors (Vouchers)\nPeriod: 01-04-2025 to 30-06-2025\n\n' +
        'Date,Particulars (Ledger),Vch Type,Vch No.,Debit (Rs),Credit (Rs)\n' +
        '"01-04-2025","Agarwal Kirana","Sales","S-1",10000,0\n"20-05-2025","Agarwal Kirana","Receipt","001",0,4000.5\n' +
        '\nGRAND TOTAL,,,,10000,4000.5\n',
    );
  });
});
