import { describe, expect, it } from 'vitest';
import table from '../../../testdata/gst_credit_set_off.json';
import { setOffCredit } from './gstSetOff';

// The server's tests read the same cases: both sides must set off alike.
const rupees = (heads: { igst: number; cgst: number; sgst: number }) => ({ igst: heads.igst / 100, cgst: heads.cgst / 100, sgst: heads.sgst / 100 });

describe('credit set-off in the order of the law', () => {
  it('has cases to read', () => {
    expect(table.cases.length).toBeGreaterThanOrEqual(10);
  });

  it.each(table.cases.map((entry) => [entry.name, entry] as const))('%s', (_name, entry) => {
    const result = setOffCredit(rupees(entry.liability), rupees(entry.credit));
    const used = entry.used;
    expect(result.used).toEqual({
      igstOnIgst: used.igst_on_igst / 100,
      igstOnCgst: used.igst_on_cgst / 100,
      igstOnSgst: used.igst_on_sgst / 100,
      cgstOnCgst: used.cgst_on_cgst / 100,
      cgstOnIgst: used.cgst_on_igst / 100,
      sgstOnSgst: used.sgst_on_sgst / 100,
      sgstOnIgst: used.sgst_on_igst / 100,
    });
    expect(result.cash).toEqual(rupees(entry.cash));
    expect(result.creditLeft).toEqual(rupees(entry.credit_left));
  });

  it('works in whole paise whatever the sums of rupees carry', () => {
    const result = setOffCredit({ igst: 0, cgst: 0.1 + 0.2, sgst: 0 }, { igst: 0.3, cgst: 0, sgst: 0 });
    expect(result.cash).toEqual({ igst: 0, cgst: 0, sgst: 0 });
    expect(result.used.igstOnCgst).toBe(0.3);
  });
});
