import { describe, expect, it } from 'vitest';
import {
  firstPresent,
  invoiceTitle,
  itemsOf,
  layoutFor,
  pageRuleFor,
  readInvoiceHeader,
  readSeller,
  readVoucherSheet,
  recordOf,
  shows,
} from './printRecord';

describe('layoutFor', () => {
  it.each<[string, Parameters<typeof layoutFor>[0], string]>([
    ['no print data', null, 'none'],
    ['print data without an invoice', { items: [] }, 'none'],
    ['a receipt', { invoice: { vch_type: 'Receipt' } }, 'voucher'],
    ['a payment named by voucher_type', { invoice: { voucher_type: 'Payment' } }, 'voucher'],
    ['a contra', { invoice: { vch_type: 'Contra' } }, 'voucher'],
    ['a journal', { invoice: { vch_type: 'Journal' } }, 'voucher'],
    ['vch_type before voucher_type', { invoice: { vch_type: 'Sales', voucher_type: 'Journal' } }, 'invoice'],
    ['a sales invoice', { invoice: { vch_type: 'Sales' } }, 'invoice'],
    ['a lower-case journal (not exactly the name)', { invoice: { vch_type: 'journal' } }, 'invoice'],
    ['a document without a type', { invoice: {} }, 'invoice'],
  ])('%s: %s', (_case, printData, layout) => {
    expect(layoutFor(printData)).toBe(layout);
  });
});

describe('the page rule of each layout', () => {
  it.each<[Parameters<typeof pageRuleFor>[0], RegExp]>([
    ['invoice', /size: A4 portrait; margin: 5mm/],
    ['voucher', /size: A5 landscape; margin: 0/],
  ])('%s', (layout, rule) => {
    expect(pageRuleFor(layout)).toMatch(rule);
  });
});

describe('invoiceTitle', () => {
  it.each<[Record<string, unknown>, string]>([
    [{ vch_type: 'Sales', estimate_type: 'Quotation' }, 'Quotation'],
    [{ vch_type: 'Sales', estimate_type: 'Proforma Invoice' }, 'Proforma Invoice'],
    [{ vch_type: 'Sales' }, 'Tax Invoice'],
    [{ vch_type: 'Retail SALES' }, 'Tax Invoice'],
    [{ voucher_type: 'Sales Order' }, 'Tax Invoice'],
    [{ vch_type: 'Sales Order', order_type: 'Sales Order' }, 'Sales Order'],
    [{ vch_type: 'Counter SO', order_type: 'Sales Order' }, 'Sales Order'],
    [{ vch_type: 'Purchase Order', order_type: 'Purchase Order' }, 'Purchase Order'],
    [{ vch_type: 'Purchase' }, 'Purchase Voucher'],
    [{ vch_type: 'Credit Note', estimate_type: 'Other' }, 'Credit Note Voucher'],
    [{ vch_type: 'Delivery Note' }, 'Delivery Note Voucher'],
  ])('%j is titled %s', (invoice, title) => {
    expect(invoiceTitle(invoice)).toBe(title);
  });
});

describe('field reading', () => {
  it('takes the first field that holds something', () => {
    const record = { a: '', b: '  ', c: null, d: 0, e: 'x' };
    expect(firstPresent(record, 'a', 'b', 'c', 'd', 'e')).toBe('0');
    expect(firstPresent(record, 'a', 'b', 'e')).toBe('x');
    expect(firstPresent(record, 'a', 'missing')).toBe('');
    expect(firstPresent(null, 'a')).toBe('');
  });

  it.each<[string, unknown, number]>([
    ['a list', [{ item_name: 'A' }, { item_name: 'B' }], 2],
    ['JSON text of a list', '[{"item_name":"A"}]', 1],
    ['text that is not JSON', 'not json', 0],
    ['JSON of something else', '{"a":1}', 0],
    ['nothing', undefined, 0],
    ['a list with holes', [null, 3, { item_name: 'A' }], 1],
  ])('items from %s', (_case, value, count) => {
    expect(itemsOf(value)).toHaveLength(count);
  });

  it.each<[string, unknown, Record<string, unknown>]>([
    ['an object', { vehicle_no: 'MP09' }, { vehicle_no: 'MP09' }],
    ['JSON text', '{"ewb_no":"1234"}', { ewb_no: '1234' }],
    ['broken JSON text', '{"ewb_no":', {}],
    ['a list', [1], {}],
    ['nothing', null, {}],
  ])('a nested record from %s', (_case, value, record) => {
    expect(recordOf(value)).toEqual(record);
  });

  it('reads the header with its fallbacks', () => {
    const header = readInvoiceHeader({
      vch_type: 'Sales',
      vch_no: 'INV/7',
      vch_date: '2025-06-02',
      dispatch_doc_no: 'DN-4',
      vendor_bill_no: 'VB-1',
      party_name: 'Sharma Traders',
      gstin: '23AAAAA0000A1Z5',
      phone: '9876543210',
      carrier_agent: 'Fast Freight',
      dispatch_details: '{"vehicle_no":"MP09AB1234","ewb_no":"EWB-9"}',
      narration: 'Auto-System-Entry',
    });
    expect(header).toMatchObject({
      title: 'Tax Invoice',
      number: 'INV/7',
      date: '02-06-2025',
      deliveryNoteNo: 'DN-4',
      supplierRef: 'VB-1',
      buyerName: 'Sharma Traders',
      buyerGstin: '23AAAAA0000A1Z5',
      buyerPhone: '9876543210',
      transporter: 'Fast Freight',
      lrNo: 'DN-4',
      vehicleNo: 'MP09AB1234',
      ewayBillNo: 'EWB-9',
      narration: '',
    });
  });

  it('prefers the invoice fields over their alternatives', () => {
    const header = readInvoiceHeader({
      invoice_number: 'A-1',
      vch_no: 'B-1',
      invoice_date: '2025-04-01',
      vch_date: '2025-04-02',
      ledger_name: 'Ledger Name',
      party_name: 'Party Name',
      gst_no: 'G1',
      gstin: 'G2',
      mobile_no: '111',
      phone: '222',
      dispatched_through: 'Road',
      carrier_agent: 'Agent',
      vehicle_no: 'V1',
      dispatch_vehicle_no: 'V3',
      eway_bill_no: 'E1',
      dispatch_details: { vehicle_no: 'V2', ewb_no: 'E2' },
      narration: 'Thank you',
    });
    expect(header).toMatchObject({
      number: 'A-1',
      date: '01-04-2025',
      buyerName: 'Ledger Name',
      buyerGstin: 'G1',
      buyerPhone: '111',
      transporter: 'Road',
      vehicleNo: 'V1',
      ewayBillNo: 'E1',
      narration: 'Thank you',
    });
    expect(readInvoiceHeader({ dispatch_vehicle_no: 'V3' }).vehicleNo).toBe('V3');
  });

  it('picks the company phone from the first field that has one', () => {
    expect(readSeller({ company_phone: '', mobile_number: '98', phone: '99' }).phone).toBe('98');
    expect(readSeller({ whatsapp_no: '97', phone: '99' }).phone).toBe('97');
    expect(readSeller(null).name).toBe('');
  });

  it.each<[unknown, boolean]>([
    [undefined, true],
    [true, true],
    ['false', true],
    [0, true],
    [false, false],
  ])('a setting of %j shows its block: %s', (setting, shown) => {
    expect(shows(setting)).toBe(shown);
  });
});

describe('readVoucherSheet', () => {
  it.each<[string, Record<string, unknown>, string, string]>([
    ['a receipt debits the cash or bank account', { vch_type: 'Receipt', ledger_name: 'HDFC Bank', party_name: 'Sharma' }, 'HDFC Bank', 'Sharma'],
    ['a payment debits the party', { vch_type: 'Payment', ledger_name: 'Cash', party_name: 'Rent' }, 'Rent', 'Cash'],
    ['a contra debits the other account', { vch_type: 'Contra', account_name: 'Cash', particulars: 'SBI' }, 'SBI', 'Cash'],
    ['a journal without names', { vch_type: 'Journal' }, 'Particulars A/c', 'Cash / Bank A/c'],
  ])('%s', (_case, invoice, debit, credit) => {
    expect(readVoucherSheet(invoice)).toMatchObject({ debit, credit });
  });

  it('reads the number and date from vch_no and vch_date only', () => {
    expect(readVoucherSheet({ vch_type: 'Receipt', invoice_number: 'X', vch_no: 'R/1', vch_date: '2025-04-05' })).toMatchObject({
      number: 'R/1',
      date: '05-04-2025',
    });
  });
});
