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
    [{ vch_type: 'Stock Journal', vch_no: 'SJ/1', unique_id: 9 }, { screen: 'StockJournal', reference: null }],
    [{ vch_type: 'Physical Stock', vch_no: 'PS/1' }, { screen: 'PhysicalStock', reference: null }],
    [{ vch_type: 'Manufacturing', vch_no: 'M/1' }, { screen: 'Manufacturing', reference: null }],
    [{ vch_type: 'Journal', vch_no: 3 }, { screen: 'Journal', reference: '3' }],
    [{ vch_type: 'Sales', vch_no: '-' }, null],
    [{ vch_type: 'Sales', vch_no: '' }, null],
    [{ vch_type: 'Sales' }, null],
    [{ vch_type: '   ', vch_no: 'X/1' }, null],
  ])('%j opens %j', (line, expected) => {
    expect(voucherDrillDown(line)).toEqual(expected);
  });
});
