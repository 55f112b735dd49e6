import { afterEach, describe, expect, it } from 'vitest';
import { estimateCsv, ORDER_FIELDS, orderRowState, registerRange, shownDocuments } from './registerRows';

const orders = [
  { order_no: 'SO/001', order_type: 'Sales Order', order_date: '2025-05-15', party_name: 'Local Buyer', total_amount: 1180, items: [{ item_name: 'Blue WIDGET', qty: 10 }] },
  { order_no: 'SO/002', order_type: 'Sales Order', order_date: '2025-04-30', party_name: 'Old Buyer', total_amount: 50, items: [] },
  { order_no: 'PO/001', order_type: 'Purchase Order', order_date: '2025-05-10', party_name: 'Supplier Co', total_amount: 800, items: [{ item_name: 'Widget', qty: 4 }] },
  { order_no: 'SO/003', order_type: 'Sales Order', order_date: '2025-05-02T00:00:00', party_name: 'Widget House', total_amount: 10, items: [] },
];
const may = { from: '2025-05-01', to: '2025-05-15' };

describe('the rows the order register shows', () => {
  it.each<[string, string, string, string[]]>([
    ['sales orders of the period, the to date included', 'Sales Order', '', ['SO/001', 'SO/003']],
    ['the other type only on its own tab', 'Purchase Order', '', ['PO/001']],
    ['a lower-case search finds an item in any case and a party name', 'Sales Order', ' widget ', ['SO/001', 'SO/003']],
    ['a number', 'Sales Order', 'so/003', ['SO/003']],
    ['an amount', 'Purchase Order', '800', ['PO/001']],
  ])('%s', (_name, type, search, numbers) => {
    expect(shownDocuments(orders, ORDER_FIELDS, type, may, search).map((row) => row.order_no)).toEqual(numbers);
  });
});

describe('the register period', () => {
  afterEach(() => sessionStorage.clear());

  it('starts on the first of the month and ends today', () => {
    expect(registerRange({ from: 'erp_order_from', to: 'erp_order_to' }, new Date(2025, 4, 15))).toEqual({
      from: '2025-05-01',
      to: '2025-05-15',
    });
  });

  it('keeps the stored dates', () => {
    sessionStorage.setItem('erp_order_from', '2025-04-01');
    sessionStorage.setItem('erp_order_to', '2025-04-30');
    expect(registerRange({ from: 'erp_order_from', to: 'erp_order_to' })).toEqual({ from: '2025-04-01', to: '2025-04-30' });
  });
});

describe('the estimate register export', () => {
  it('writes the title, the header and one quoted line per row', () => {
    const csv = estimateCsv(
      [{ estimate_no: 'Q/1', estimate_date: '2025-05-03', party_name: 'Sharma, Sons', total_amount: 1180, items: [{ item_name: 'A', qty: 1 }, { item_name: 'B', qty: 2 }] }],
      'Quotation',
      may,
    );
    expect(csv.name).toBe('Quotation_Register.csv');
    expect(csv.header).toBe('Quotation Register (1/5/2025 to 15/5/2025)\n\nDate,Doc No.,Party Name,Items Included,Amount (Rs)');
    expect(csv.lines[0].map((cell) => (typeof cell === 'object' && cell ? cell.raw : cell))).toEqual([
      '3/5/2025',
      'Q/1',
      'Sharma, Sons',
      'A (1) | B (2)',
      '1180',
    ]);
  });
});

describe('an order row: its status badge and its close button', () => {
  it.each<[string, Record<string, unknown>, string, string, string | null, boolean | null]>([
    ['pending: amber, can be closed', { status: 'Pending', closed: false }, 'Pending', 'is-amber', '🚫 Close', true],
    ['partly invoiced: amber, can be closed', { status: 'Partly Invoiced', closed: false }, 'Partly Invoiced', 'is-amber', '🚫 Close', true],
    ['completed: green, nothing left to close', { status: 'Completed', closed: false }, 'Completed', 'is-green', null, null],
    ['closed: red "Cancelled", can be reopened', { status: 'Cancelled', closed: true }, 'Cancelled', 'is-red', '↩️ Reopen', false],
  ])('%s', (_name, row, label, tone, action, closed) => {
    const state = orderRowState(row, 'SO/001');
    expect([state.label, state.tone]).toEqual([label, tone]);
    expect(state.action?.label ?? null).toBe(action);
    expect(state.action?.closed ?? null).toBe(closed);
    if (state.action) expect(state.action.question).toContain('SO/001');
  });
});
