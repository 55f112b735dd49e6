import { describe, expect, it } from 'vitest';
import {
  accountGroups,
  amountText,
  bookLines,
  bookSummary,
  closingOf,
  detailedBookCsv,
  searchBook,
  summaryBookCsv,
  type Book,
} from './cashBankBook';

describe('the account list', () => {
  it('totals cash and bank apart, credit balances counting against', () => {
    const groups = accountGroups([
      { ledger_name: 'Cash', group_name: 'Cash-in-Hand', opening_balance: 5000, balance_type: 'Dr' },
      { ledger_name: 'SBI', group_name: 'Bank Accounts', opening_balance: 2000, balance_type: 'Cr' },
      { ledger_name: 'Rent', group_name: 'Indirect Expenses', opening_balance: 900, balance_type: 'Dr' },
    ]);
    expect([groups.cash.total, groups.bank.total, groups.grandTotal]).toEqual([5000, -2000, 3000]);
    expect(groups.cash.ledgers.map((ledger) => ledger.ledger_name)).toEqual(['Cash']);
  });
});

const book: Book = {
  opening_balance: 1000,
  balance_type: 'Cr',
  entries: [
    { date: '2025-04-03', vch_type: 'Receipt', vch_no: 'R-1', particulars: 'Agarwal "AK" Kirana', debit: 1500, credit: 0 },
    { date: '2025-05-10', vch_type: 'Payment', vch_no: 'P-1', particulars: 'Shop Rent', debit: 0, credit: 200 },
    { date: '2025-07-01', vch_type: 'Contra', vch_no: 'C-1', particulars: 'Cash', debit: '50.5', credit: null },
  ],
  total_inward: 1550.5,
  total_outward: 200,
};

describe('the book', () => {
  it('carries the balance from a credit opening', () => {
    expect(bookLines(book).map((line) => line.balanceText)).toEqual(['500.00 Dr', '300.00 Dr', '350.50 Dr']);
    expect(closingOf(book, bookLines(book))).toEqual({ amount: 350.5, side: 'Dr' });
    expect(closingOf({ opening_balance: 10 }, [])).toEqual({ amount: 10, side: 'Dr' });
  });

  it.each([
    ['>1000 compares the debit', '>1000', ['R-1']],
    ['<=200 compares the credit of a line without debit', '<=200', ['P-1', 'C-1']],
    ['=200 is text, not a comparison', '=200', []],
    ['text in the particulars', 'rent', ['P-1']],
    ['text in the balance', '300.00 dr', ['P-1']],
    ['text in the Indian date', '03-04', ['R-1']],
    ['empty keeps all', '  ', ['R-1', 'P-1', 'C-1']],
  ])('search: %s', (_name, search, numbers) => {
    expect(searchBook(bookLines(book), search).map((line) => line.entry.vch_no)).toEqual(numbers);
  });

  it.each([
    ['Monthly', ['Apr 2025', 'May 2025', 'Jul 2025'], ['500.00 Dr', '300.00 Dr', '350.50 Dr']],
    ['Quarterly', ['Q1 (Apr-Jun) 2025', 'Q2 (Jul-Sep) 2025'], ['300.00 Dr', '350.50 Dr']],
  ] as const)('summary %s', (period, names, closings) => {
    const buckets = bookSummary(book, bookLines(book), period, '2025-04-01');
    expect(buckets.map((bucket) => bucket.name)).toEqual(names);
    expect(buckets.map((bucket) => `${amountText(bucket.closing)} ${bucket.side}`)).toEqual(closings);
  });

  it('counts entries before the range into the summary opening', () => {
    const buckets = bookSummary(book, bookLines(book), 'Monthly', '2025-05-01');
    expect(buckets.map((bucket) => bucket.key)).toEqual(['2025-05', '2025-07']);
    expect(buckets[0].closing).toBe(300);
  });

  it('exports the detailed book with opening and closing lines', () => {
    const lines = bookLines(book);
    const csv = detailedBookCsv('SBI', { from: '2025-04-01', to: '2025-07-31' }, lines, { amount: 1000, side: 'Cr' }, closingOf(book, lines));
    expect(csv.split('\n')).toEqual([
      'SBI Book (01-04-2025 to 31-07-2025)',
      '',
      'Date,Vch Type,Vch No,Particulars,Debit (Inflow),Credit (Outflow),Balance',
      ',, ,OPENING BALANCE,1000,0,1000 Cr',
      '03-04-2025,Receipt,R-1,"Agarwal ""AK"" Kirana",1500,,500 Dr',
      '10-05-2025,Payment,P-1,"Shop Rent",,200,300 Dr',
      '01-07-2025,Contra,C-1,"Cash",50.5,,350.5 Dr',
      ',, ,CLOSING BALANCE,0,0,350.5 Dr',
      '',
    ]);
  });

  it('exports the summary with its grand total', () => {
    const buckets = bookSummary(book, bookLines(book), 'Quarterly', '2025-04-01');
    expect(summaryBookCsv('SBI', { from: '2025-04-01', to: '2025-07-31' }, buckets).split('\n')).toEqual([
      'SBI Book Summary (01-04-2025 to 31-07-2025)',
      '',
      'Period,Vouchers,Debit (Receipts),Credit (Payments),Closing Balance',
      '"Q1 (Apr-Jun) 2025",2,1500,200,"300 Dr"',
      '"Q2 (Jul-Sep) 2025",1,50.5,0,"350.5 Dr"',
      '',
      '"GRAND TOTAL","",1550.5,200',
      '',
    ]);
  });
});
