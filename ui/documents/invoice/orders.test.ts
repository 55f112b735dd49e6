import { describe, expect, it } from 'vitest';
import { openQuotationsOf } from './PendingOrderDialog';
import { linesFromSavedItems, savedItemsFromLines } from './lines';
import { linesFromOrderItems } from './orders';

describe('an invoice drawn from an order', () => {
  const items = [
    { item_name: 'Widget', qty: 10, open_qty: 4, rate: 100, tax_percent: 18, order_line_id: 31, total: 1000 },
    { item_name: 'Gadget', qty: 2, open_qty: 0, rate: 50, tax_percent: 5, order_line_id: 32 },
    { item_name: 'Bolt', qty: 5, open_qty: 5, rate: 2, taxRate: 12, order_line_id: 33 },
  ];

  it.each<[string, number, Record<string, unknown>]>([
    ['the open quantity of a partly invoiced line, valued at it', 0, { name: 'Widget', qty: 4, amount: 400, taxRate: 18, order_line_id: 31 }],
    ['a line still wholly open', 1, { name: 'Bolt', qty: 5, amount: 10, taxRate: 12, order_line_id: 33 }],
  ])('takes %s', (_name, index, expected) => {
    expect(linesFromOrderItems(items)[index]).toMatchObject(expected);
  });

  it('leaves out lines invoiced in full and ends with a blank line', () => {
    const lines = linesFromOrderItems(items);
    expect(lines.map((line) => line.name)).toEqual(['Widget', 'Bolt', '']);
    expect(lines[2].order_line_id).toBeUndefined();
  });

  it('copies a quotation line (no open quantity) as it stands', () => {
    expect(linesFromOrderItems([{ item_name: 'Widget', qty: 3, rate: 100, total: 300 }])[0]).toMatchObject({ qty: 3, amount: 300 });
  });

  it('sends the order line with the saved line and reads it back for altering', () => {
    const [saved] = savedItemsFromLines(linesFromOrderItems(items).slice(0, 1), []);
    expect(saved.order_line_id).toBe(31);
    const loaded = linesFromSavedItems([{ ...saved, discount: 0 }], 'Item').itemLines[0];
    expect(loaded.order_line_id).toBe(31);
    const [plain] = savedItemsFromLines(linesFromOrderItems([{ item_name: 'Widget', qty: 1, rate: 1 }]).slice(0, 1), []);
    expect(plain).not.toHaveProperty('order_line_id');
  });
});

describe('the open quotations the invoice entry offers', () => {
  it('are the party quotations not yet converted', () => {
    const estimates = [
      { estimate_no: 'Q/1', estimate_type: 'Quotation', ledger_id: 12, status: 'Open' },
      { estimate_no: 'Q/2', estimate_type: 'Quotation', ledger_id: 12, status: 'Converted' },
      { estimate_no: 'Q/3', estimate_type: 'Quotation', ledger_id: 13, status: 'Open' },
      { estimate_no: 'PF/1', estimate_type: 'Proforma Invoice', ledger_id: 12, status: 'Open' },
    ];
    expect(openQuotationsOf(estimates, '12').map((quotation) => quotation.estimate_no)).toEqual(['Q/1']);
  });
});
