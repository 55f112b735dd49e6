import { describe, expect, it } from 'vitest';
import {
  defaultVoucherDate,
  ewayBillText,
  isOutward,
  isPurchasePriced,
  offeredVoucherTypes,
  showsTcsAlert,
  startingVoucherType,
} from './header';
import { homeStateOf, isLocalSupply, supplyPlaceOf } from './homeState';
import { cleanReference, emptyDispatchDetails, savedInvoiceRecord } from './invoiceRecord';
import { blankItemLine, blankLedgerLine } from './lines';

describe('direction and pricing', () => {
  it.each([
    ['Sales', true, false],
    [' Credit Note ', true, false],
    ['Delivery Note', true, false],
    ['Rejection Out', true, false],
    ['Retail Sales', false, false],
    ['Purchase', false, true],
    ['Receipt Note', false, true],
    ['Debit Note', false, false],
    ['Rejection In', false, false],
  ])('%s: outward %s, purchase priced %s', (name, outward, purchasePriced) => {
    expect(isOutward(name)).toBe(outward);
    expect(isPurchasePriced(name)).toBe(purchasePriced);
  });
});

describe('offered voucher types', () => {
  const records = [
    { name: 'Retail Sales', parent_type: 'Sales' },
    { name: 'Sales', parent_type: 'Sales' },
    { name: ' retail sales ', parent_type: 'Sales' },
    { name: 'Purchase', parent_type: 'Purchase' },
  ];
  it('offers the types under the document type once each, starting on the one of its name', () => {
    const offered = offeredVoucherTypes(records, 'Sales');
    expect(offered.map((record) => record.name)).toEqual(['Retail Sales', 'Sales']);
    expect(startingVoucherType(offered, 'Sales').name).toBe('Sales');
  });
  it('offers the bare document type when none match', () => {
    const offered = offeredVoucherTypes(records, 'Debit Note');
    expect(offered).toEqual([{ name: 'Debit Note' }]);
    expect(startingVoucherType(offeredVoucherTypes([{ name: 'Cash Sales', parent_type: 'Sales' }], 'Sales'), 'Sales').name).toBe('Cash Sales');
  });
});

describe('home state and the local flag', () => {
  it.each([
    [{ gstin: '27AAAAA0000A1Z5', state: 'Gujarat' }, { code: '27', name: 'Maharashtra' }],
    [{ gstin: '', state: 'Karnataka' }, { code: '29', name: 'Karnataka' }],
    [{ gstin: 'URP', state: ' gujarat ' }, { code: '24', name: 'gujarat' }],
    [{ gstin: '', state: 'Atlantis' }, { code: '23', name: 'Madhya Pradesh' }],
    [{}, { code: '23', name: 'Madhya Pradesh' }],
    [null, { code: '23', name: 'Madhya Pradesh' }],
  ])('company %j is at home in %j', (company, home) => {
    expect(homeStateOf(company)).toEqual(home);
  });

  const mp = homeStateOf(null);
  const maharashtra = homeStateOf({ gstin: '27AAAAA0000A1Z5' });
  it.each([
    { partyGstin: '23ABCDE1234F1Z5', partyState: 'Maharashtra', home: mp, local: true },
    { partyGstin: '27ABCDE1234F1Z5', partyState: 'Madhya Pradesh', home: mp, local: false },
    { partyGstin: '', partyState: '', home: mp, local: true },
    { partyGstin: undefined, partyState: 'MADHYA PRADESH', home: mp, local: true },
    { partyGstin: undefined, partyState: 'Gujarat', home: mp, local: false },
    { partyGstin: 'URP', partyState: 'Gujarat', home: mp, local: false },
    { partyGstin: '27ABCDE1234F1Z5', partyState: '', home: maharashtra, local: true },
    { partyGstin: '23ABCDE1234F1Z5', partyState: '', home: maharashtra, local: false },
    { partyGstin: undefined, partyState: 'maharashtra', home: maharashtra, local: true },
    { partyGstin: undefined, partyState: 'Madhya Pradesh', home: maharashtra, local: false },
    { partyGstin: undefined, partyState: '', home: maharashtra, local: true },
  ])('GSTIN $partyGstin, state "$partyState", home $home.code: local $local', ({ local, ...input }) => {
    expect(isLocalSupply(input)).toBe(local);
  });

  // Exports and SEZ supplies are interstate whatever the states.
  it.each([
    { partyState: '', partyCountry: 'United Arab Emirates', partyRegistrationType: '', home: mp, place: '96', local: false },
    { partyState: 'Madhya Pradesh', partyCountry: ' usa ', partyRegistrationType: '', home: mp, place: '96', local: false },
    { partyState: '', partyCountry: ' INDIA ', partyRegistrationType: 'Unregistered/Consumer', home: mp, place: '23', local: true },
    { partyState: '', partyCountry: undefined, partyRegistrationType: undefined, home: maharashtra, place: '27', local: true },
    { partyState: 'Madhya Pradesh', partyCountry: '', partyRegistrationType: 'Regular - SEZ', home: mp, place: '23', local: false },
    { partyState: 'Gujarat', partyCountry: '', partyRegistrationType: ' regular - sez ', home: mp, place: '24', local: false },
    { partyState: '', partyCountry: '', partyRegistrationType: 'Regular - SEZ', home: maharashtra, place: '27', local: false },
    { partyState: 'Gujarat', partyCountry: 'Singapore', partyRegistrationType: 'Regular - SEZ', home: mp, place: '24', local: false },
    { partyState: 'Madhya Pradesh', partyCountry: 'India', partyRegistrationType: 'Regular-Deemed Exporter', home: mp, place: '23', local: true },
  ])(
    'country "$partyCountry", registration "$partyRegistrationType", state "$partyState", home $home.code: place $place, local $local',
    ({ place, local, ...party }) => {
      const input = { partyGstin: undefined, ...party };
      expect(supplyPlaceOf(input)).toEqual({ placeOfSupply: place, local });
      expect(isLocalSupply(input)).toBe(local);
    },
  );
});

describe('header helpers', () => {
  it.each([
    { mode: 'Auto', generatedNo: '331000123456', manualNo: '', manualDate: '', text: '331000123456 (Auto)' },
    { mode: 'Auto', generatedNo: '', manualNo: '1', manualDate: '', text: '' },
    { mode: 'Manual', generatedNo: '', manualNo: '441000987654', manualDate: '2025-05-10', text: '441000987654 (Dt: 10-05-2025)' },
    { mode: 'Manual', generatedNo: '', manualNo: '441000987654', manualDate: '', text: '441000987654' },
    { mode: 'Manual', generatedNo: '9', manualNo: '', manualDate: '2025-05-10', text: '' },
    { mode: 'None', generatedNo: '9', manualNo: '8', manualDate: '2025-05-10', text: '' },
  ] as const)('e-way bill text in $mode mode: "$text"', ({ text, ...eway }) => {
    expect(ewayBillText(eway)).toBe(text);
  });

  it.each([
    ['2025-06-15', '2025-06-15'],
    ['2026-04-02', '2026-03-31'],
    ['2025-03-31', '2026-03-31'],
  ])('today %s gives the voucher date %s', (today, date) => {
    expect(defaultVoucherDate(today, { from: '2025-04-01', to: '2026-03-31' })).toBe(date);
  });

  it.each([
    [true, { is_tcs_applicable: 1, opening_balance: 4_990_000 }, 20_000, true],
    [true, { is_tcs_applicable: 1, opening_balance: 4_990_000 }, 10_000, false],
    [true, { is_tcs_applicable: 0, opening_balance: 9_000_000 }, 1, false],
    [false, { is_tcs_applicable: 'Yes', opening_balance: 9_000_000 }, 1, false],
    [true, null, 9_000_000, false],
  ])('TCS alert outward %s for %j and total %d: %s', (outward, party, total, shown) => {
    expect(showsTcsAlert(outward, party, total)).toBe(shown);
  });

  it.each([
    ['INV/001', 'INV/001'],
    [' undefinedINV/7 ', 'INV/7'],
    [null, ''],
  ])('reference %j is read as %j', (raw, clean) => {
    expect(cleanReference(raw)).toBe(clean);
  });
});

describe('the saved invoice record', () => {
  const base = {
    companyId: 3,
    hub: null,
    voucherTypeName: 'Purchase',
    voucherNo: 'AUTO',
    partyText: '  Mehta Traders ',
    party: { ledger_id: 12, gstin: '23ABCDE1234F1Z5' },
    supplierBillNo: 'MT/88',
    supplierBillDate: '2025-05-09',
    grandTotal: 1864,
    voucherDate: '2025-05-10',
    dispatch: { ...emptyDispatchDetails(), destination: 'Indore', destination_pincode: '452001', vehicle_no: 'MP09AB1234' },
    itemLines: [{ ...blankItemLine(), name: 'Sugar', qty: '1', rate: '10', amount: 10 }],
    ledgerLines: [blankLedgerLine()],
    eway: { mode: 'Manual' as const, generatedNo: '', manualNo: '441', manualDate: '2025-05-10' },
    narration: 'Thanks',
    orderReference: '',
    editVchNo: null,
  };

  it('carries every field in the order the server reads', () => {
    const record = savedInvoiceRecord(base);
    expect(Object.keys(record)).toEqual([
      'company_id', 'hub_id', 'vch_type', 'vch_no', 'party_name', 'ledger_id', 'vendor_bill_no', 'supplier_invoice_no',
      'vendor_bill_date', 'gst_no', 'total_amount', 'voucher_date', 'dispatch_doc_no', 'dispatched_through', 'destination',
      'pincode', 'lr_rr_no', 'payment_terms', 'buyer_order_no', 'buyer_order_date', 'terms_of_delivery', 'consignee_name',
      'consignee_address', 'consignee_gstin', 'items', 'send_whatsapp', 'eway_bill_no', 'narration', 'ref_no', 'edit_vch_no',
    ]);
    expect(record).toMatchObject({
      company_id: 3,
      hub_id: 1,
      vch_no: '',
      party_name: 'Mehta Traders',
      ledger_id: 12,
      supplier_invoice_no: 'MT/88',
      gst_no: '23ABCDE1234F1Z5',
      pincode: '452001',
      eway_bill_no: '441 (Dt: 10-05-2025)',
      send_whatsapp: false,
      ref_no: '',
      edit_vch_no: null,
    });
    expect(record.items).toHaveLength(1);
  });

  it('names the hub and the reference being altered', () => {
    const record = savedInvoiceRecord({ ...base, hub: { hub_id: 4 }, voucherNo: 'P/7', party: null, editVchNo: 'P/7' });
    expect(record).toMatchObject({ hub_id: 4, vch_no: 'P/7', ledger_id: null, gst_no: '', edit_vch_no: 'P/7' });
  });

  it('names the challan it bills and a return\'s original voucher only when there is one', () => {
    const linked = savedInvoiceRecord({ ...base, billedChallan: { ref: 'VCH-41', no: 'RN/3' }, originalVchNo: ' P/2 ' });
    expect(linked).toMatchObject({ challan_ref: 'VCH-41', challan_no: 'RN/3', original_vch_no: 'P/2' });
    const plain = savedInvoiceRecord({ ...base, billedChallan: { ref: '', no: '' }, originalVchNo: '  ' });
    expect(Object.keys(plain)).not.toContain('challan_ref');
    expect(Object.keys(plain)).not.toContain('original_vch_no');
  });
});
