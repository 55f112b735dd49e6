import { describe, expect, it } from 'vitest';
import { billedChallanKind, billedChallanOf, challanChosen, challanGoods, takesOriginalVoucher } from './challans';

describe('the challan an invoice bills', () => {
  it.each([
    ['Sales', 'Delivery Note', false],
    ['Purchase', 'Receipt Note', false],
    ['Credit Note', null, true],
    ['Debit Note', null, true],
    ['Rejection In', null, true],
    ['Rejection Out', null, true],
  ])('a %s bills %s; names an original voucher: %s', (documentType, kind, original) => {
    expect(billedChallanKind(documentType)).toBe(kind);
    expect(takesOriginalVoucher(documentType)).toBe(original);
  });

  it('bills a chosen challan by its reference and shows its number', () => {
    expect(challanChosen({ unique_id: 'VCH-7', vch_no: 'DN/2' })).toEqual({ ref: 'VCH-7', no: 'DN/2' });
  });

  it.each<[string, Record<string, unknown>, { ref: string; no: string }]>([
    ['the saved number beside the reference', { challan_ref: 'VCH-7', challan_no: 'DN/2' }, { ref: 'VCH-7', no: 'DN/2' }],
    ['the reference when no number was saved', { challan_ref: ' DN/2 ' }, { ref: 'DN/2', no: 'DN/2' }],
    ['nothing for an invoice that bills none', { challan_no: 'DN/2' }, { ref: '', no: '' }],
  ])('a reopened invoice shows %s', (_what, voucher, expected) => {
    expect(billedChallanOf(voucher)).toEqual(expected);
  });

  it('lists what a challan carries', () => {
    expect(challanGoods({ unique_id: 'VCH-7', vch_no: 'DN/2', items: [{ item_name: 'Widget', qty: 20 }, { item_name: 'Bolt', qty: 2.5 }] })).toBe(
      'Widget × 20, Bolt × 2.5',
    );
    expect(challanGoods({ unique_id: 'VCH-7', vch_no: 'DN/2' })).toBe('');
  });
});
