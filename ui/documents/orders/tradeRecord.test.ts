import { describe, expect, it } from 'vitest';
import { itemsSummary, linesFromDocumentItems, tradeRecord, type TradeRecordInput } from './tradeRecord';
import type { TradeLine } from './tradeTotals';

const widget = (qty: number | string, rate: number | string, taxRate = 18): TradeLine => ({
  id: 1,
  item_id: '7',
  item_name: 'Widget',
  size: 'L',
  qty,
  rate,
  taxRate,
});

const base: TradeRecordInput = {
  family: 'order',
  companyId: 1,
  documentType: 'Sales Order',
  voucherType: 'Counter SO',
  date: '2025-05-10',
  number: 'SO/001',
  partyRef: '12',
  lines: [widget(3, '33.33')],
  local: true,
  narration: 'by Friday',
  against: '',
};

describe('the saved order and estimate records', () => {
  it.each<[string, Partial<TradeRecordInput>, Record<string, unknown>]>([
    [
      'an order: document type, the chosen voucher type, a whole-rupee total',
      {},
      { order_type: 'Sales Order', vch_type: 'Counter SO', order_no: 'SO/001', ledger_id: '12', total_amount: 118, narration: 'by Friday' },
    ],
    ['an order from a quotation names it', { against: 'Q/004' }, { quotation_no: 'Q/004' }],
    ['a typed party name travels as the ledger id', { partyRef: 'Walk-in' }, { ledger_id: 'Walk-in' }],
    [
      'an empty grid saves no items and a total of 0',
      { lines: [] },
      { items: [], total_amount: 0 },
    ],
    [
      'an estimate without a reference quotation',
      { family: 'estimate', documentType: 'Quotation', voucherType: 'Quotation' },
      { estimate_type: 'Quotation', estimate_no: 'SO/001', estimate_date: '2025-05-10', notes: 'Generated against Ref: ' },
    ],
    [
      'a proforma invoice from a quotation',
      { family: 'estimate', documentType: 'Proforma Invoice', voucherType: 'Proforma Invoice', against: 'Q/009' },
      { estimate_type: 'Proforma Invoice', notes: 'Generated against Ref: Q/009' },
    ],
  ])('%s', (_name, change, expected) => {
    expect(tradeRecord({ ...base, ...change })).toMatchObject(expected);
  });

  it('keeps every line field and adds tax_percent and item_size', () => {
    const [item] = tradeRecord(base).items as Record<string, unknown>[];
    expect(item).toEqual({
      item_id: '7',
      item_name: 'Widget',
      size: 'L',
      item_size: 'L',
      qty: 3,
      rate: '33.33',
      taxRate: 18,
      tax_percent: 18,
      total: 99.99,
    });
    expect(tradeRecord(base)).not.toHaveProperty('quotation_no');
  });
});

describe('lines from a saved document', () => {
  it.each<[string, Record<string, unknown>, Partial<TradeLine>]>([
    ['an order line', { item_id: 7, item_name: 'Widget', item_size: 'L', qty: 10, rate: 100, tax_percent: 18 }, { item_id: '7', item_name: 'Widget', size: 'L', qty: 10, rate: 100, taxRate: 18 }],
    ['names and sizes under their other names', { name: 'Gadget', size: 'M', qty: 2, rate: 5, taxRate: 5 }, { item_id: '', item_name: 'Gadget', size: 'M', taxRate: 5 }],
    ['a missing or zero quantity is 1', { item_name: 'Gadget', qty: 0 }, { qty: 1, rate: 0, taxRate: 0 }],
  ])('%s', (_name, item, expected) => {
    expect(linesFromDocumentItems([item])[0]).toMatchObject(expected);
  });

  it('leaves the size out for a quotation loaded into another document', () => {
    expect(linesFromDocumentItems([{ item_name: 'Widget', size: 'L', qty: 1 }], false)[0].size).toBe('');
  });
});

describe('the register items column', () => {
  it.each<[unknown, string, string]>([
    [[{ item_name: 'Widget', qty: 10 }, { item_name: 'Gadget', qty: 2 }], ', ', 'Widget (10), Gadget (2)'],
    ['[{"item_name":"Widget","qty":1}]', ', ', 'Widget (1)'],
    [[], ', ', '-'],
    [[{ item_name: 'A', qty: 1 }, { item_name: 'B', qty: 2 }], ' | ', 'A (1) | B (2)'],
  ])('%j', (items, separator, text) => {
    expect(itemsSummary(items, separator)).toBe(text);
  });
});
