import { describe, expect, it } from 'vitest';
import {
  applyLedgerChange,
  cleanGuess,
  consigneeSameAsParty,
  CUSTOM,
  effectiveGroup,
  isPartyGroup,
  ledgerSaveBody,
  newLedgerForm,
  openLedgerRecord,
  panFromGstin,
  resolvePlace,
  withNewShippingAddress,
} from './ledgerRecord';
import { cityChoices, countryChoices, stateChoices, withCurrent } from './places';

const groupNames = ['Sundry Debtors', 'Sundry Creditors', 'Bank Accounts', 'Sales Accounts'];

describe('opening a ledger', () => {
  const stored = {
    ledger_id: 7,
    ledger_name: 'Sharma Traders',
    group_name: 'Sundry Debtors',
    opening_balance: 152340.5,
    balance_type: 'Dr',
    base_balance: 125000,
    base_type: 'Cr',
    is_msme: '1',
    is_tds_deductible: 1,
    shipping_addresses: '[{"title":"Godown","name":"","address":"Pithampur","state":"Madhya Pradesh","gstin":""}]',
    bill_wise_details: '[{"amount":500,"date":"2025-04-01","ref_no":"B-1"}]',
  };

  it('edits the own opening in place of the live balance', () => {
    const form = openLedgerRecord(stored, groupNames);
    expect(form.opening_balance).toBe(125000);
    expect(form.balance_type).toBe('Cr');
    expect(form).not.toHaveProperty('base_balance');
  });

  it('without the own opening, the list\'s balance', () => {
    const { base_balance: _b, base_type: _t, ...plain } = stored;
    expect(openLedgerRecord(plain, groupNames)).toMatchObject({ opening_balance: 152340.5, balance_type: 'Dr' });
  });

  it('fills what an older record lacks and keeps what the server sent', () => {
    const form = openLedgerRecord(stored, groupNames);
    expect(form).toMatchObject({
      country: 'India',
      state: '',
      city: '',
      email: '',
      custom_country: '',
      activate_interest: 'No',
      type_of_supply: 'Services',
      gst_applicability: 'Applicable',
      hsn_source: 'Specify details here',
      taxability_type: 'Taxable',
      is_tds_deductible: true,
      is_tcs_applicable: false,
      bill_wise_details: stored.bill_wise_details,
    });
  });

  it.each<[unknown, boolean]>([
    [1, true],
    ['1', true],
    [0, false],
    ['0', false],
    [undefined, false],
    [true, true],
  ])('is_msme %j opens as %s', (value, msme) => {
    expect(openLedgerRecord({ ...stored, is_msme: value }, groupNames).is_msme).toBe(msme);
  });

  it.each<[string, unknown, number]>([
    ['JSON text', stored.shipping_addresses, 1],
    ['a list', [{ title: 'A' }, { title: 'B' }], 2],
    ['unreadable text', '[oops', 0],
    ['nothing', undefined, 0],
  ])('shipping addresses from %s', (_name, value, count) => {
    expect(openLedgerRecord({ ...stored, shipping_addresses: value }, groupNames).shipping_addresses).toHaveLength(count);
  });

  it('an unknown group opens as a typed custom group and saves unchanged', () => {
    const form = openLedgerRecord({ ...stored, group_name: 'Branch Debtors (Delhi)' }, groupNames);
    expect(form).toMatchObject({ group_name: CUSTOM, custom_group: 'Branch Debtors (Delhi)' });
    expect(effectiveGroup(form)).toBe('Branch Debtors (Delhi)');
  });
});

describe('field changes', () => {
  it('a full GSTIN fills the PAN from characters 3 to 12 in capitals', () => {
    const { form } = applyLedgerChange(newLedgerForm(), 'gstin', '23aaacs1234f1z5');
    expect(form.pan_no).toBe('AAACS1234F');
    expect(panFromGstin('27AAPFU0939F1ZV')).toBe('AAPFU0939F');
  });

  it('a GSTIN still being typed leaves the PAN alone', () => {
    const start = { ...newLedgerForm(), pan_no: 'TYPEDPAN12' };
    expect(applyLedgerChange(start, 'gstin', '23AAACS1234F1Z').form.pan_no).toBe('TYPEDPAN12');
  });

  it.each<[string, string, Record<string, string>]>([
    ['a new country clears state and city', 'country', { state: '', city: '' }],
    ['a new state clears the city', 'state', { state: 'Gujarat', city: '' }],
  ])('%s', (_name, field, expected) => {
    const start = { ...newLedgerForm(), state: 'Madhya Pradesh', city: 'Indore' };
    expect(applyLedgerChange(start, field, field === 'state' ? 'Gujarat' : 'United States').form).toMatchObject(expected);
  });

  it('choosing Custom keeps the state and city', () => {
    const start = { ...newLedgerForm(), state: 'Madhya Pradesh', city: 'Indore' };
    expect(applyLedgerChange(start, 'country', CUSTOM).form).toMatchObject({ state: 'Madhya Pradesh', city: 'Indore' });
    expect(applyLedgerChange(start, 'state', CUSTOM).form.city).toBe('Indore');
  });

  it.each<[string, string | null]>([
    ['hdfc0000001', 'HDFC0000001'],
    ['HDFC000000', null],
    ['HDFC00000012', null],
  ])('IFSC %s asks the directories: %s', (typed, code) => {
    expect(applyLedgerChange(newLedgerForm(), 'bank_ifsc', typed).lookupIfsc).toBe(code);
  });
});

describe('parties, consignee and addresses', () => {
  it.each<[string, boolean]>([
    ['Sundry Debtors', true],
    ['Sundry Creditors', true],
    ['Branch Debtors (Delhi)', true],
    ['Bank Accounts', false],
    ['Sales Accounts', false],
  ])('%s is a party group: %s', (group, party) => {
    expect(isPartyGroup(group)).toBe(party);
  });

  it('"Same as Party" copies name, address, GSTIN and state; clearing it empties them', () => {
    const party = { ...newLedgerForm(), ledger_name: 'Sharma', address: 'MG Road', gstin: '23AAACS1234F1Z5', state: 'Madhya Pradesh' };
    const same = consigneeSameAsParty(party, true);
    expect(same).toMatchObject({
      consignee_name: 'Sharma',
      consignee_address: 'MG Road',
      consignee_gstin: '23AAACS1234F1Z5',
      consignee_state: 'Madhya Pradesh',
    });
    expect(consigneeSameAsParty(same, false)).toMatchObject({
      consignee_name: '',
      consignee_address: '',
      consignee_gstin: '',
      consignee_state: '',
    });
  });

  it('new addresses are titled by their position', () => {
    const twice = withNewShippingAddress(withNewShippingAddress(newLedgerForm()));
    expect(twice.shipping_addresses.map((entry) => entry.title)).toEqual(['Address 1', 'Address 2']);
    expect(twice.shipping_addresses[1]).toEqual({ title: 'Address 2', name: '', address: '', state: '', gstin: '' });
  });
});

describe('the save body', () => {
  const resolved = { group: 'Sundry Debtors', country: 'India', state: 'Madhya Pradesh', city: 'Indore' };

  it('numbers, flags and resolved names in the server\'s forms', () => {
    const form = {
      ...newLedgerForm(),
      ledger_name: 'Sharma',
      group_name: CUSTOM,
      custom_group: 'ignored: the resolved group is sent',
      opening_balance: '2500.75',
      credit_limit: 'thirty',
      credit_days: ' 45 ',
      interest_rate: '',
      gst_rate: '18',
      is_tds_deductible: true,
      bill_wise_details: [{ amount: 1 }],
    };
    expect(ledgerSaveBody(form, resolved, 3)).toMatchObject({
      group_name: 'Sundry Debtors',
      city: 'Indore',
      company_id: 3,
      opening_balance: 2500.75,
      credit_limit: 0,
      credit_days: '45',
      interest_rate: 0,
      gst_rate: 18,
      is_tds_deductible: 1,
      is_tcs_applicable: 0,
      is_msme: false,
      hsn_code: '',
      shipping_addresses: [],
      bill_wise_details: [{ amount: 1 }],
    });
  });

  it.each(['Exempt', 'Nil Rate', 'Non-GST'])('%s sends rate 0 whatever rate was chosen', (taxability) => {
    const form = { ...newLedgerForm(), gst_rate: '28', taxability_type: taxability };
    expect(ledgerSaveBody(form, resolved, 1).gst_rate).toBe(0);
  });

  it.each<[string, string, string]>([
    ['a chosen place', 'Gujarat', 'Gujarat'],
    ['a typed place, trimmed', CUSTOM, 'Kerala'],
  ])('%s', (_name, choice, place) => {
    expect(resolvePlace(choice, '  Kerala ')).toBe(place);
  });

  it('a blank typed group resolves to nothing, which the save refuses', () => {
    expect(effectiveGroup({ group_name: CUSTOM, custom_group: '   ' })).toBe('');
    expect(resolvePlace(CUSTOM, '  ')).toBe('');
  });
});

describe('the group guess', () => {
  it.each<[unknown, string]>([
    ['  "Bank Accounts" ', 'Bank Accounts'],
    ["'Duties & Taxes'", 'Duties & Taxes'],
    ['""Indirect Expenses""', '"Indirect Expenses"'],
    ['Sundry Creditors', 'Sundry Creditors'],
    [undefined, ''],
  ])('%j cleans to %j', (guess, clean) => {
    expect(cleanGuess(guess)).toBe(clean);
  });
});

describe('place choices', () => {
  it('countries: built-in and the user\'s, sorted, without repeats', () => {
    expect(countryChoices(['Nepal', 'India'])).toEqual(['India', 'Nepal', 'United Arab Emirates', 'United States']);
  });

  it('states: the country\'s and all of the user\'s', () => {
    expect(stateChoices('United States', ['Kerala'])).toEqual(['California', 'Kerala', 'New York']);
    expect(stateChoices('Nepal', ['Bagmati'])).toEqual(['Bagmati']);
  });

  it('cities: the state\'s and all of the user\'s', () => {
    expect(cityChoices('Karnataka', ['Kochi'])).toEqual(['Bengaluru', 'Hubli', 'Kochi', 'Mangaluru', 'Mysuru']);
    expect(cityChoices('', [])).toEqual([]);
  });

  it('a stored value outside the choices is still offered', () => {
    expect(withCurrent(['A', 'B'], 'Z')).toEqual(['A', 'B', 'Z']);
    expect(withCurrent(['A', 'B'], 'A')).toEqual(['A', 'B']);
    expect(withCurrent(['A'], '')).toEqual(['A']);
  });
});
