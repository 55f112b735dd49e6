import { describe, expect, it } from 'vitest';
import {
  bankOptionLabel,
  billDateText,
  billFormOf,
  isoOfDayMonthYear,
  reviewedBillBody,
  reviewedEntries,
  statementAmountText,
} from './scannerReview';

describe('bill review', () => {
  it('shows dates day first and reads them back', () => {
    expect(billDateText('2026-11-05')).toBe('5/11/2026');
    expect(billDateText(null)).toBe('-');
    expect(billDateText('')).toBe('-');
    expect(isoOfDayMonthYear('5/11/2026')).toBe('2026-11-05');
    expect(isoOfDayMonthYear('05-11-2026')).toBe('2026-11-05');
    expect(isoOfDayMonthYear('31/4/2026')).toBeNull();
    expect(isoOfDayMonthYear('2026-11-05')).toBeNull();
  });

  it('sends the corrected fields with the date in ISO form', () => {
    const form = billFormOf({ supplier_name: 'Ganesh', gstin: '23aabcs1429b1zx', invoice_no: 'A/1', date: '2026-11-05',
      taxable_amount: 2000, cgst_amount: 180, sgst_amount: 180, igst_amount: null, total_amount: 2360 });
    expect(form.igst_amount).toBe('');
    form.invoice_no = ' A/2 ';
    const body = reviewedBillBody(form, [], 1, 'ALL');
    expect(body).toMatchObject({ gstin: '23AABCS1429B1ZX', invoice_no: 'A/2', date: '2026-11-05', igst_amount: 0, total_amount: 2360 });
    expect(body).not.toHaveProperty('hub_id');
    expect(reviewedBillBody({ ...form, date: '31/4/2026' }, [], 1, 3)).toMatchObject({ date: '31/4/2026', hub_id: 3 });
  });
});

describe('statement review', () => {
  it('labels banks with their group and balance', () => {
    expect(bankOptionLabel({ ledger_name: 'HDFC', group_name: 'Bank Accounts', opening_balance: 123456.5, balance_type: 'Dr' }))
      .toBe('HDFC\u00a0—\u00a0Bank Accounts | ₹ 1,23,456.50 Dr');
  });

  it('shows a dash for an empty amount', () => {
    expect(statementAmountText(0)).toBe('-');
    expect(statementAmountText(2500)).toBe('2,500.00');
  });

  it('keeps the suggestion unless the reviewer chose another ledger, none meaning suspense', () => {
    const entries = [
      { date: '2026-04-01', narration: 'A', withdrawal: 0, deposit: 5000, suggested_ledger_id: 7 },
      { date: '2026-04-02', narration: 'B', withdrawal: 10, deposit: 0, suggested_ledger_id: null },
      { date: '2026-04-03', narration: 'C', withdrawal: 10, deposit: 0, suggested_ledger_id: 7 },
    ];
    expect(reviewedEntries(entries, { 2: '' }).map((entry) => entry.ledger_id)).toEqual([7, null, null]);
    expect(reviewedEntries(entries, { 1: '9' })[1]).toEqual({
      date: '2026-04-02', narration: 'B', reference: '', withdrawal: 10, deposit: 0, ledger_id: 9 });
  });
});
