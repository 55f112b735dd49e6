import { describe, expect, it } from 'vitest';
import { voucherDrillDown } from './voucherDrillDown';

describe('voucherDrillDown', () => {
  it.each([
    [{ vch_type: 'Sales', vch_no: 'S/001' }, { screen: 'Sales', reference: 'S/001' }],
    [{ vch_type: 'Sales', vch_no: 'S/001', unique_id: 'V-42' }, { screen: 'Sales', reference: 'V-42' }],
    [{ vch_type: 'Sales', vch_no: 'S/001', unique_id: '' }, { screen: 'Sales', reference: 'S/001' }],
    [{ vch_type: 'Credit Note', vch_no: 'CN/1', unique_id: 7 }, { screen: 'CreditNote', reference: '7' }],
    [{ vch_type: 'Receipt Note', vch_no: 'GRN-3' }, { screen: 'ReceiptNote', reference: 'GRN-3' }],
    [{ vch_type: 'Proforma Invoice', vch_no: 'PI/2' }, { screen: 'ProformaInvoice', reference: 'PI/2' }],
    [{ vch_type: 'Stock Journal', vch_no: 'SJ/1', unique_id: 'VCH-9' }, { screen: 'StockJournal', reference: 'VCH-9' }],
    [{ vch_type: 'Physical Stock', vch_no: 'PS/1' }, { screen: 'PhysicalStock', reference: 'PS/1' }],
    [{ vch_type: 'Delivery Note', vch_no: 'DN/4', unique_id: 'VCH-12' }, { screen: 'DeliveryNote', reference: 'VCH-12' }],
    [{ vch_type: 'Manufacturing', vch_no: 'M/1' }, { screen: 'Manufacturing', reference: null }],
    [{ vch_type: 'Manufacturing Journal', vch_no: '1', unique_id: 'VCH-5' }, { screen: 'Manufacturing', reference: null }],
    [{ vch_type: 'Journal', vch_no: 3 }, { screen: 'Journal', reference: '3' }],
    [{ vch_type: 'Sales', vch_no: '-' }, null],
    [{ vch_type: 'Sales', vch_no: '' }, null],
    [{ vch_type: 'Sales' }, null],
    [{ vch_type: '   ', vch_no: 'X/1' }, null],
    // Made in the accounting voucher entry: back to that screen, by its kind.
    [{ vch_type: 'Sales', vch_no: 'S/9', unique_id: 'VCH-9', entry_mode: 'accounting' }, { screen: 'AccountingSales', reference: 'VCH-9' }],
    [{ vch_type: 'Retail Sales', parent_type: 'Sales', vch_no: 'R/1', entry_mode: 'accounting' }, { screen: 'AccountingSales', reference: 'R/1' }],
    [{ vch_type: 'Purchase', vch_no: 'P/1', entry_mode: 'accounting' }, { screen: 'AccountingPurchase', reference: 'P/1' }],
    [{ vch_type: 'Credit Note', parent_type: 'Credit Note', vch_no: 'C/1', entry_mode: 'accounting' }, { screen: 'AccCreditNote', reference: 'C/1' }],
    [{ vch_type: 'Debit Note', vch_no: 'D/1', entry_mode: 'accounting' }, { screen: 'AccDebitNote', reference: 'D/1' }],
    [{ vch_type: 'Bank Receipt', parent_type: 'Receipt', vch_no: 'BR/1', entry_mode: 'accounting' }, { screen: 'Receipt', reference: 'BR/1' }],
    [{ vch_type: 'Sales', parent_type: 'Sales', vch_no: 'S/2', entry_mode: '' }, { screen: 'Sales', reference: 'S/2' }],
    [{ vch_type: 'constructor', vch_no: 'X/2', entry_mode: 'accounting' }, { screen: 'constructor', reference: 'X/2' }],
  ])('%j opens %j', (line, expected) => {
    expect(voucherDrillDown(line)).toEqual(expected);
  });
});
