import { describe, expect, it } from 'vitest';
import { autoPromptBillAllocation, openBillAllocation, removeReference, savedReferences } from './billAllocation';
import { homeStateOf } from '../../frame/gstState';
import { savedAmount, showsTaxBox, voucherTax } from './gst';
import { kindLayout, ledgersForField, offersBillWise, sidesOf, voucherKind } from './kinds';
import { fieldLedgerId, ledgerOnEnter, movedHighlight, NO_HIGHLIGHT } from './ledgerPicker';
import { FILL_MANDATORY, HUB_BLOCKED, missingField, saveRefusal, zeroValueBlock } from './saveChecks';

const ledgers = [
  { ledger_id: 1, ledger_name: 'Cash', group_name: 'Cash-in-Hand' },
  { ledger_id: 2, ledger_name: 'HDFC', group_name: 'Bank Accounts' },
  { ledger_id: 3, ledger_name: 'Ravi Traders', group_name: 'Sundry Debtors' },
  { ledger_id: 4, ledger_name: 'Mohan Supplies', group_name: 'Sundry Creditors' },
  { ledger_id: 5, ledger_name: 'Rent', group_name: 'Indirect Expenses' },
];

describe('kind table', () => {
  it.each([
    ['Journal', 'Debit Account (By)', 'all', 'Credit Account (To)', 'all', 'first'],
    ['Contra', 'Account (Cash/Bank)', 'cashOrBank', 'Account (Cash/Bank)', 'cashOrBank', 'first'],
    ['Payment', 'Account (Cash/Bank)', 'cashOrBank', 'Particulars (Party)', 'all', 'second'],
    ['Receipt', 'Account (Cash/Bank)', 'cashOrBank', 'Particulars (Party)', 'all', 'first'],
    ['Credit Note', 'Account (Cash/Bank)', 'cashOrBank', 'Particulars (Party)', 'all', 'first'],
    ['Debit Note', 'Account (Cash/Bank)', 'cashOrBank', 'Particulars (Party)', 'all', 'first'],
    ['Sales', 'Account (Cash/Bank)', 'cashOrBank', 'Particulars (Party)', 'all', 'first'],
    ['Purchase', 'Account (Cash/Bank)', 'cashOrBank', 'Particulars (Party)', 'all', 'first'],
  ])('%s', (kind, l1, list1, l2, list2, debit) => {
    const k = kindLayout(kind);
    expect([k.first.label, k.first.list, k.second.label, k.second.list, k.debit]).toEqual([l1, list1, l2, list2, debit]);
  });

  it.each([
    ['Payment', '2', '4', { debit: '4', credit: '2' }],
    ['Receipt', '2', '4', { debit: '2', credit: '4' }],
    ['Journal', '5', '1', { debit: '5', credit: '1' }],
  ])('%s sides', (kind, first, second, sides) => {
    expect(sidesOf(kind, first, second)).toEqual(sides);
  });

  it.each([
    ['cashOrBank', '', [1, 2]],
    ['all', '', [1, 2, 3, 4, 5]],
    ['all', 'RAV', [3]],
    ['cashOrBank', 'rav', []],
  ] as const)('lists %s filtered by %j', (list, search, ids) => {
    expect(ledgersForField(ledgers, list, search).map((l) => l.ledger_id)).toEqual(ids);
  });

  it.each([
    ['Bank Receipt', { parent_type: 'Receipt' }, 'Receipt'],
    ['Sales', null, 'Sales'],
    ['Odd', { parent_type: '' }, 'Odd'],
  ])('kind of %s', (name, record, kind) => expect(voucherKind(name, record)).toBe(kind));

  it.each([
    ['Receipt', 'Receipt', true],
    ['Payment', 'Bank Payment', true],
    ['Journal', 'Receipt', true],
    ['Contra', 'Contra', false],
    ['Sales', 'Sales', false],
  ])('bill-wise button for %s / %s', (kind, name, shown) => expect(offersBillWise(kind, name)).toBe(shown));
});

describe('GST of sales and purchase', () => {
  it.each([
    // kind, amount, rate, first account, cgst, sgst, igst, sent amount, box
    ['Sales', '1000', 18, { state: 'Gujarat' }, 0, 0, 180, 1180, true],
    ['Sales', '1000', 18, { state: '' }, 90, 90, 0, 1180, true],
    ['Purchase', '500', '12', { state: 'Madhya Pradesh' }, 30, 30, 0, 560, true],
    ['Receipt', '1000', 18, { state: '' }, 90, 90, 0, 1000, false],
    ['Sales', '1000', undefined, { state: 'Gujarat' }, 0, 0, 0, 1000, false],
    ['Sales', '', 18, { state: '' }, 0, 0, 0, 0, true],
    ['Sales', '1000', 18, undefined, 90, 90, 0, 1180, true],
    ['Sales', '1000', 18, { state: 'Madhya Pradesh', gstin: '27AAPFU0939F1ZV' }, 0, 0, 180, 1180, true],
    ['Sales', '1000', 18, { country: 'United Arab Emirates' }, 0, 0, 180, 1180, true],
    ['Sales', '1000', 18, { state: 'Madhya Pradesh', country: 'India' }, 90, 90, 0, 1180, true],
    ['Sales', '1000', 18, { state: 'Madhya Pradesh', registration_type: 'Regular - SEZ' }, 0, 0, 180, 1180, true],
    ['Purchase', '500', 12, { state: 'Madhya Pradesh', registration_type: 'Regular - SEZ' }, 0, 0, 60, 560, true],
  ])('%s of %s at %s%% from %j', (kind, amount, rate, account, cgst, sgst, igst, sent, box) => {
    const tax = voucherTax(amount, rate, account);
    expect([tax.cgst, tax.sgst, tax.igst]).toEqual([cgst, sgst, igst]);
    expect(savedAmount(kind, tax)).toBe(sent);
    expect(showsTaxBox(kind, tax)).toBe(box);
  });

  it.each([
    ['a party in the company\'s own state is local', { state: 'Gujarat' }, true],
    ['Madhya Pradesh is interstate for a Gujarat company', { state: 'Madhya Pradesh' }, false],
    ['a Gujarat GSTIN is local', { gstin: '24AAACG1234F1Z5' }, true],
  ])('a company in Gujarat: %s', (_case, account, local) => {
    const home = homeStateOf({ state: 'Gujarat' });
    expect(voucherTax('1000', 18, account, home).intraState).toBe(local);
  });
});

describe('save checks in order', () => {
  const cash = { label: 'Account (Cash/Bank)', id: '1', typed: 'Cash' };
  const party = { label: 'Particulars (Party)', id: '3', typed: 'Ravi Traders' };
  const base = { typeName: 'Receipt', typeRecord: null, first: cash, second: party, amountText: '100', smartHubs: false, activeHubId: 1 };
  const empty = { ...cash, id: '', typed: '' };
  it.each([
    ['complete', {}, null],
    ['zero refused by rule before missing fields', { typeRecord: { allow_zero_value: 'No' }, amountText: '0', first: empty }, zeroValueBlock('Receipt')],
    ['zero allowed without a record', { amountText: '0' }, null],
    ['missing first account', { first: empty }, `${FILL_MANDATORY}\n\nChoose the Account (Cash/Bank).`],
    [
      'typed text that names no ledger',
      { second: { ...party, id: '', typed: ' Kumar Bros ' } },
      `${FILL_MANDATORY}\n\nParticulars (Party): "Kumar Bros" is not a ledger in the list. Choose one from the list.`,
    ],
    ['missing amount', { amountText: ' ' }, `${FILL_MANDATORY}\n\nEnter the Amount (₹).`],
    ['missing before hub block', { second: { ...party, id: '' }, smartHubs: true, activeHubId: 'ALL' }, `${FILL_MANDATORY}\n\nParticulars (Party): "Ravi Traders" is not a ledger in the list. Choose one from the list.`],
    ['all branches with smart hubs', { smartHubs: true, activeHubId: 'ALL' }, HUB_BLOCKED],
    ['all branches without smart hubs', { activeHubId: 'ALL' }, null],
  ])('%s', (_name, change, refusal) => {
    expect(saveRefusal({ ...base, ...change })).toBe(refusal);
  });

  it('names the field at fault and the text to create a ledger from', () => {
    expect(missingField({ first: cash, second: { ...party, id: '', typed: 'Kumar' }, amountText: '' })).toEqual({
      field: 'second',
      message: `${FILL_MANDATORY}\n\nParticulars (Party): "Kumar" is not a ledger in the list. Choose one from the list.`,
      unknownLedger: 'Kumar',
    });
    expect(missingField({ first: cash, second: party, amountText: '' })?.field).toBe('amount');
    expect(missingField({ first: cash, second: party, amountText: '5' })).toBeNull();
  });
});

describe('the ledger a field stands for', () => {
  it.each([
    ['chosen from the list', 'cashOrBank', '2', 'HD', '2'],
    ['the whole name typed, case and blanks aside', 'all', '', '  ravi TRADERS ', '3'],
    ['a name outside the field list', 'cashOrBank', '', 'Ravi Traders', ''],
    ['part of a name', 'all', '', 'Ravi', ''],
    ['nothing typed', 'all', '', '', ''],
  ] as const)('%s', (_name, list, chosen, typed, id) => {
    expect(fieldLedgerId(ledgers, list, chosen, typed)).toBe(id);
  });
});

describe('bill allocation', () => {
  it.each([
    ['no amount', '', '3', [], { open: false, message: 'Please enter Amount first!' }],
    ['negative amount', '-5', '3', [], { open: false, message: 'Please enter Amount first!' }],
    ['no party', '100', '', [], { open: false, message: 'Please select a Particulars (Party) Ledger first!' }],
    ['first row of the whole amount', '100', '3', [], { open: true, refs: [{ type: 'Agst Ref', ref_no: '', amount: '100' }] }],
    ['rows kept', '100', '3', [{ type: 'Advance', ref_no: 'A1', amount: 40 }], { open: true, refs: [{ type: 'Advance', ref_no: 'A1', amount: 40 }] }],
  ])('button: %s', (_n, amount, party, refs, outcome) => {
    expect(openBillAllocation(amount, party, refs)).toEqual(outcome);
  });

  it.each([
    ['debtor party', '100', '3', [], true],
    ['creditor party', '100', '4', [], true],
    ['expense ledger', '100', '5', [], false],
    ['unknown ledger', '100', '99', [], false],
    ['zero amount', '0', '3', [], false],
    ['no party', '100', '', [], false],
    ['rows already add up', '100', '3', [{ type: 'Agst Ref', ref_no: 'S1', amount: '60' }, { type: 'Advance', ref_no: '', amount: 40 }], false],
    // Left short on purpose: leaving the amount field again keeps them.
    ['rows short of the amount', '100', '3', [{ type: 'Agst Ref', ref_no: 'S1', amount: '60' }], false],
  ])('prompt: %s', (_n, amount, party, refs, prompted) => {
    expect(autoPromptBillAllocation(amount, party, ledgers, refs)).toBe(prompted);
  });

  it.each([
    ['a list', [{ type: 'Agst Ref', ref_no: 'S-1', amount: 1000, due_date: '' }], [{ type: 'Agst Ref', ref_no: 'S-1', amount: 1000 }]],
    ['JSON text with a due date', '[{"type":"New Ref","ref_no":"R/4","amount":"250.5","due_date":"2025-07-01"}]', [{ type: 'New Ref', ref_no: 'R/4', amount: '250.5', due_date: '2025-07-01' }]],
    ['nothing saved', undefined, []],
    ['unreadable text', '[{', []],
  ])('a saved voucher reopens with its references: %s', (_n, saved, rows) => {
    expect(savedReferences(saved)).toEqual(rows);
  });

  it('removing the last row resets it to the whole amount', () => {
    const two = [{ type: 'New Ref', ref_no: 'X', amount: 1 }, { type: 'Advance', ref_no: 'Y', amount: 2 }];
    expect(removeReference(two, 0, '3')).toEqual([two[1]]);
    expect(removeReference([two[0]], 0, '3')).toEqual([{ type: 'Agst Ref', ref_no: '', amount: '3' }]);
  });
});

describe('ledger list keys', () => {
  it.each([
    // key, highlight, rows, next
    ['ArrowDown', NO_HIGHLIGHT, 3, 0], // from none Down goes to the first row
    ['ArrowDown', 1, 3, 2],
    ['ArrowDown', 2, 3, 2], // no wrap at the end
    ['ArrowUp', 2, 3, 1],
    ['ArrowUp', 0, 3, 0], // no wrap at the top
    ['ArrowUp', NO_HIGHLIGHT, 3, NO_HIGHLIGHT],
    ['ArrowUp', 5, 3, 1], // the list shrank under the highlight
    ['ArrowDown', NO_HIGHLIGHT, 0, NO_HIGHLIGHT], // nothing to highlight
  ] as const)('%s from %i among %i rows goes to %i', (key, highlight, rows, next) => {
    expect(movedHighlight(key, highlight, rows)).toBe(next);
  });

  it.each([
    [['Cash', 'HDFC'], 1, 'HDFC'], // the highlighted row
    [['Cash'], NO_HIGHLIGHT, 'Cash'], // the only match
    [['Cash', 'HDFC'], NO_HIGHLIGHT, undefined], // several and none highlighted
    [[], NO_HIGHLIGHT, undefined],
    [['Cash', 'HDFC'], 4, undefined], // a stale highlight chooses nothing
  ])('Enter among %j with highlight %i chooses %s', (matches, highlight, chosen) => {
    expect(ledgerOnEnter(matches, highlight)).toBe(chosen);
  });
});
