import { describe, expect, it } from 'vitest';
import { editDate, editedRecord, editRecordOf, itemWiseCsv, itemWiseTotals, rowGstRate, shortDate } from './itemWiseModel';

describe('GST rate of a row', () => {
  it.each([
    [{ gst_per: 18, basic_amount: 1000, gst: 50 }, 18],
    [{ gst_per: 0, basic_amount: 1000, gst: 180 }, 18],
    [{ gst_rate: '12', basic_amount: 100, gst: 12 }, 12],
    [{ tax_per: 5 }, 5],
    [{ basic_amount: 1000, gst: 0 }, 0],
    [{ basic_amount: 0, gst: 50 }, 0],
    [{ taxable_amount: 333, gst_amount: 40 }, 12],
  ])('%j has %i %%', (row, rate) => {
    expect(rowGstRate(row)).toBe(rate);
  });
});

describe('edit dates', () => {
  it.each([
    ['05/04/2025', '2025-04-05'],
    ['2025-04-05', '2025-04-05'],
    ['2025-04-05T00:00:00.000Z', '2025-04-05'],
    ['5-4-2025', '2025-04-05'],
    ['2025 4 5', '2025-04-05'],
    ['April 2025', ''],
    ['', ''],
    [undefined, ''],
  ])('%j opens as %j', (value, iso) => {
    expect(editDate(value)).toBe(iso);
  });
});

describe('editing a row', () => {
  const row = { invoice_date: '05/04/2025', invoice_no: 'S-7', item_name: 'Rice', quantity: 4, rate: 500, discount: 0, gst: 90, total: 2090 };

  it('copies the row under the edit names', () => {
    const record = editRecordOf(row);
    expect(record).toMatchObject({ date: '2025-04-05', bill_no: 'S-7', item: 'Rice', qty: 4, total_amount: 2090, gst_per: 0 });
  });

  it('recomputes basic and total from quantity, rate and discount, keeping the GST amount', () => {
    let record = editRecordOf(row);
    record = editedRecord(record, 'qty', '2');
    record = editedRecord(record, 'discount', '50');
    expect(record).toMatchObject({ qty: 2, rate: 500, discount: 50, basic_amount: 950, total_amount: 1040 });
    expect(editedRecord(record, 'rate', '')).toMatchObject({ rate: 0, basic_amount: -50, total_amount: 40 });
    expect(editedRecord(record, 'bill_no', 'S-8')).toMatchObject({ bill_no: 'S-8', basic_amount: 950 });
  });
});

describe('totals and export', () => {
  const rows = [
    { date: '2025-04-05', bill_no: 'S-1', gst_no: '23ABCDE1234F1Z5', name: 'Agarwal "AK" Kirana', item: 'Rice', qty: 2, rate: 500, discount: 50, basic_amount: 950, gst_per: 5, gst: 47.5, total_amount: 997.5 },
    { date: '2025-04-06', bill_no: 'S-2', name: 'Walk-in', item: 'Dal', qty: 'x', rate: 100, basic_amount: 100, gst_per: 0, gst: 12, total_amount: 112 },
  ];

  it('sums every row, counting what is not a number as 0', () => {
    expect(itemWiseTotals(rows)).toEqual({ qty: 2, discount: 50, basic: 1050, gst: 59.5, total: 1109.5 });
  });

  it('writes every value quoted, after a byte order mark', () => {
    const text = itemWiseCsv(rows);
    expect(text.startsWith('\uFEFFDate,Bill No.,GSTIN,Party Name,Item Name,Qty,Rate,Discount,Basic Amt,GST %,GST Amt,Total Amount\n')).toBe(true);
    expect(text).toContain('"5/4/2025","S-1","23ABCDE1234F1Z5","Agarwal ""AK"" Kirana","Rice","2","500","50","950","5%","47.5","997.5"\n');
    expect(text).toContain('"6/4/2025","S-2","","Walk-in","Dal","x","100","0","100","12%","12","112"\n');
  });

  it('shows dates in the short Indian form', () => {
    expect(shortDate('2025-12-31')).toBe('31/12/2025');
    expect(shortDate('')).toBe('');
  });
});
