import { describe, expect, it } from 'vitest';
import shared from '../../../testdata/bank_reconciliation.json';
import { brsCsv, changedRows, reconciliationRows, restoredRows, statementFigures, withBankDate } from './brsStatement';

describe('the statement figures', () => {
  it.each(shared.cases.map((c) => [c.name, c] as const))('%s (shared with the server)', (_name, c) => {
    const rows = c.lines.map((line) => ({
      withdrawal: line.amount_paise < 0 ? -line.amount_paise / 100 : 0,
      deposit: line.amount_paise > 0 ? line.amount_paise / 100 : 0,
      bank_date: line.bank_date,
    }));
    const carried = { withdrawals: c.carried.withdrawals_paise / 100, deposits: c.carried.deposits_paise / 100 };
    const figures = statementFigures(c.book_balance_paise / 100, carried, rows, c.as_of);
    expect(Math.round(figures.unclearedWithdrawals * 100)).toBe(c.uncleared_withdrawals_paise);
    expect(Math.round(figures.unclearedDeposits * 100)).toBe(c.uncleared_deposits_paise);
    expect(Math.round(figures.bankBalance * 100)).toBe(c.bank_balance_paise);
  });

  it('adds many small rows without drifting', () => {
    const rows = Array.from({ length: 1000 }, () => ({ withdrawal: 0.1, deposit: 0, bank_date: '' }));
    expect(statementFigures(0.3, { withdrawals: 0, deposits: 0 }, rows, '2025-05-31').bankBalance).toBe(100.3);
  });
});

describe('the rows', () => {
  const entries = [
    { date: '2025-05-02', vch_type: 'Payment', vch_no: 'CH-1', particulars: 'Rent, shop', credit: 8000, debit: 0, bank_date: '', voucher_id: 7, unique_id: 'VCH-7' },
    { date: '2025-05-03', vch_type: 'Receipt', vch_no: 'D-1', particulars: 'Agarwal', debit: '3000', credit: null, bank_date: '2025-05-04', voucher_id: 8 },
  ];

  it.each([
    ['a credit is a withdrawal', 0, { id: 1, withdrawal: 8000, deposit: 0, bank_date: '', original_bank_date: '', voucher_id: 7 }],
    ['a debit is a deposit, its bank date kept twice', 1, { id: 2, withdrawal: 0, deposit: 3000, bank_date: '2025-05-04', original_bank_date: '2025-05-04', voucher_id: 8 }],
  ])('%s', (_name, index, expected) => {
    expect(reconciliationRows(entries)[index]).toMatchObject(expected);
  });

  it.each([
    ['nothing typed', [] as [number, string][], []],
    ['a date typed', [[1, '2025-05-10']] as [number, string][], [1]],
    ['a date removed', [[2, '']] as [number, string][], [2]],
    ['typed and put back', [[2, '2025-05-09'], [2, '2025-05-04']] as [number, string][], []],
  ])('changed rows: %s', (_name, edits, ids) => {
    let rows = reconciliationRows(entries);
    for (const [id, date] of edits) rows = withBankDate(rows, id, date);
    expect(changedRows(rows).map((row) => row.id)).toEqual(ids);
  });

  it('typing a bank date for the cheque takes it out of the uncleared withdrawals at once', () => {
    const rows = reconciliationRows(entries);
    const before = statementFigures(50000, { withdrawals: 0, deposits: 0 }, rows, '2025-05-31');
    const after = statementFigures(50000, { withdrawals: 0, deposits: 0 }, withBankDate(rows, 1, '2025-05-20'), '2025-05-31');
    expect(before.unclearedWithdrawals - after.unclearedWithdrawals).toBe(8000);
    expect(before.bankBalance - after.bankBalance).toBe(8000);
  });

  it.each([
    ['nothing kept', null, 0],
    ['not JSON', '{', 0],
    ['not a list', '{"id":1}', 0],
    ['rows', JSON.stringify(reconciliationRows(entries)), 2],
  ])('restores %s', (_name, stored, count) => {
    expect(restoredRows(stored)).toHaveLength(count);
  });

  it('exports the rows with Indian dates and the bank date as typed', () => {
    const csv = brsCsv(reconciliationRows(entries), 'SBI Current', { from: '2025-05-01', to: '2025-05-31' });
    expect(csv.split('\n')).toEqual([
      'BANK RECONCILIATION STATEMENT: SBI Current',
      'Period: 01-05-2025 to 31-05-2025',
      '',
      'Date,Particulars,Vch Type,Withdrawal (Cr),Deposit (Dr),Bank Date',
      '02-05-2025,"Rent, shop",Payment,8000,,',
      '03-05-2025,Agarwal,Receipt,,3000,2025-05-04',
      '',
    ]);
  });
});
