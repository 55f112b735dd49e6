import { describe, expect, it } from 'vitest';
import { ledgerPassesSearch, shownBalance, shownSide, visibleLedgers, type LedgerRow } from './ledgerSearch';

const sharma: LedgerRow = {
  ledger_name: 'Sharma Traders',
  group_name: 'Sundry Debtors',
  gstin: '23AAACS1234F1Z5',
  pan_no: 'AAACS1234F',
  city: 'Indore',
  mobile_no: '9812345678',
  opening_balance: 99999,
  balance_type: 'Dr',
  base_balance: 5000,
  base_type: 'Cr',
};
const gupta: LedgerRow = { ledger_name: 'Gupta Steels', group_name: 'Sundry Creditors', opening_balance: 7500.5, balance_type: 'Cr' };
const cash: LedgerRow = { ledger_name: 'Cash', group_name: 'Cash-in-Hand', opening_balance: 0, balance_type: 'Dr' };
const bank: LedgerRow = { ledger_name: 'HDFC Bank', group_name: 'Bank Accounts', balance_type: 'Dr', mobile_no: 9876500000 };
const rent: LedgerRow = { ledger_name: 'Rent', group_name: 'Indirect Expenses', opening_balance: 1298, balance_type: 'Dr' };
const all = [sharma, gupta, cash, bank, rent];

const names = (search: string) => all.filter((ledger) => ledgerPassesSearch(ledger, search)).map((ledger) => ledger.ledger_name);

describe('the shown balance', () => {
  it.each<[string, LedgerRow, number | string, string]>([
    ['the own opening when the list gives it', sharma, 5000, 'Cr'],
    ['else the opening balance', gupta, 7500.5, 'Cr'],
    ['else 0', bank, 0, 'Dr'],
    ['a null own opening counts as absent', { ...gupta, base_balance: null, base_type: null }, 7500.5, 'Cr'],
  ])('%s', (_name, ledger, balance, side) => {
    expect(shownBalance(ledger)).toBe(balance);
    expect(shownSide(ledger)).toBe(side);
  });
});

describe('the ledger search', () => {
  it.each<[string, string, (string | undefined)[]]>([
    ['empty text shows all', '', ['Sharma Traders', 'Gupta Steels', 'Cash', 'HDFC Bank', 'Rent']],
    ['blanks only show all', '   ', ['Sharma Traders', 'Gupta Steels', 'Cash', 'HDFC Bank', 'Rent']],
    ['> compares the shown balance, whatever the side', '> 5000', ['Gupta Steels']],
    ['>= also takes the equal one (not read as "> =5000")', '>= 5000', ['Sharma Traders', 'Gupta Steels']],
    ['>= without a blank', '>=5000', ['Sharma Traders', 'Gupta Steels']],
    ['< ', '< 1298', ['Cash', 'HDFC Bank']],
    ['<= (not read as "< =1298")', '<=1298', ['Cash', 'HDFC Bank', 'Rent']],
    ['= is exact', '= 7500.5', ['Gupta Steels']],
    ['= 0 finds ledgers without an opening', '= 0', ['Cash', 'HDFC Bank']],
    ['the own opening, not the live balance, is compared', '> 90000', []],
    ['a rest that is no number passes nothing', '> abc', []],
    ['an operator alone passes nothing', '>', []],
    ['text in the name, any case', 'sharma', ['Sharma Traders']],
    ['text in the group', 'creditors', ['Gupta Steels']],
    ['text in the GSTIN, typed in capitals', '23AAACS', ['Sharma Traders']],
    ['text in the PAN', 'aaacs1234f', ['Sharma Traders']],
    ['text in the city', 'indore', ['Sharma Traders']],
    ['text in a mobile number kept as a number', '98765', ['HDFC Bank']],
    ['98 finds a mobile number and a balance alike', '98', ['Sharma Traders', 'HDFC Bank', 'Rent']],
    ['text in the shown balance', '7500', ['Gupta Steels']],
    ['text found nowhere', 'zzz', []],
  ])('%s: %j', (_name, search, expected) => {
    expect(names(search)).toEqual(expected);
  });

  it('the visible list is sorted by name in locale order, a missing name first', () => {
    const unnamed: LedgerRow = { group_name: 'Suspense A/c' };
    expect(visibleLedgers([rent, unnamed, sharma, cash], '').map((ledger) => ledger.ledger_name ?? '')).toEqual([
      '',
      'Cash',
      'Rent',
      'Sharma Traders',
    ]);
  });
});
