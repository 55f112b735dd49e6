import { act as reactAct } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import { button, click, fakeServer, mount, pressKey, settle, type, type Mounted } from '../../frame/testing/dom';
import { EstimateEntry } from './EstimateEntry';
import { OrderEntry } from './OrderEntry';

vi.setConfig({ testTimeout: 60_000 });

let view: Mounted;
let alerts: string[];
const setScreen = vi.fn();
const setPrintData = vi.fn();

const ledgers = [
  { ledger_id: 11, ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Gujarat' },
  { ledger_id: 12, ledger_name: 'Rent', group_name: 'Indirect Expenses' },
];
const items = [{ item_id: 7, item_name: 'Sugar', unit: 'Kg', gst_rate: 5, opening_value: 45, purchase_price: 38, current_stock: 100 }];
const types = [
  { name: 'Sales Order', parent_type: 'Sales Order', numbering_method: 'Automatic', default_terms: 'Delivery in 7 days' },
  { name: 'Quotation', parent_type: 'Quotation', numbering_method: 'Automatic' },
];

function serve(extra: Parameters<typeof fakeServer>[0] = {}) {
  const server = fakeServer({
    'GET /api/items/all/3': () => ({ success: true, data: items, message: '' }),
    'GET /api/ledgers/all/3': () => ({ success: true, data: ledgers, message: '' }),
    'GET /api/voucher-types/all/3': () => ({ success: true, data: types, message: '' }),
    'GET /api/company/3': () => ({ success: true, data: { state: 'Maharashtra' }, message: '' }),
    'GET /api/vouchers/next-number': ({ url }) => ({
      success: true,
      next_vch_no: url.searchParams.get('vch_type') === 'Sales Order' ? 'SO/007' : 'Q/003',
      message: '',
    }),
    'POST /api/orders': () => ({ success: true, message: '✅ Sales Order No. SO/007 saved successfully!' }),
    ...extra,
  });
  return { ...server, sent: (method: string, path: string) => server.requests.filter((r) => r.method === method && r.path.startsWith(path)) };
}

beforeEach(() => {
  alerts = [];
  localStorage.clear();
  sessionStorage.clear();
  localStorage.setItem('active_company_id', '3');
  sessionStorage.setItem('erp_dash_from', '2020-04-01');
  sessionStorage.setItem('erp_dash_to', '2099-03-31');
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'confirm').mockImplementation(() => true);
  setScreen.mockReset();
  setPrintData.mockReset();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const byPlaceholder = (text: string) => view.container.querySelector<HTMLInputElement>(`input[placeholder="${text}"]`)!;
const labelled = (label: string) => view.container.querySelector<HTMLInputElement>(`[aria-label="${label}"]`)!;

async function pick(field: HTMLInputElement, typed: string) {
  field.focus();
  await act(() => field.dispatchEvent(new FocusEvent('focus')));
  type(field, typed);
  await settle();
  const row = view.container.querySelector('.inv-suggest-row');
  if (!row) throw new Error(`no suggestion for "${typed}"`);
  await act(() => row.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true })));
  await settle();
}

/** Settles until the screen shows what the test waits for (a chain of answers may take several rounds). */
async function settleUntil(done: () => boolean) {
  for (let round = 0; round < 20 && !done(); round += 1) await settle();
}

async function act(run: () => unknown) {
  await reactAct(async () => {
    run();
  });
}

describe('the order entry', () => {
  it('numbers from the server, offers only debtors and creditors, totals to a rupee and saves the order record', async () => {
    const server = serve();
    await view.render(<OrderEntry screenName="SalesOrder" type="Sales Order" setScreen={setScreen} settings={{}} />);
    await settleUntil(() => byPlaceholder('AUTO')?.value === 'SO/007');
    // Automatic numbering: the server's proposal, read-only.
    expect(byPlaceholder('AUTO').value).toBe('SO/007');
    expect(byPlaceholder('AUTO').readOnly).toBe(true);
    expect((view.container.querySelector('textarea') as HTMLTextAreaElement).value).toBe('Delivery in 7 days');

    await pick(byPlaceholder('Search Party...'), 'r');
    expect(view.container.textContent).not.toContain('Rent');
    await pick(byPlaceholder('Search Item...'), 'sug');
    type(labelled('Qty'), '3');
    await settle();
    // A Maharashtra company and a Gujarat party: 135 + 5 % IGST 6.75 = 141.75, saved as 142.
    expect(view.container.querySelector('[data-testid="trade-total"]')?.textContent).toBe('₹ 142');

    await pressKey({ key: 'Enter', ctrlKey: true }, labelled('Qty'));
    await settleUntil(() => alerts.length > 0 && byPlaceholder('Search Party...').value === '');
    const [saved] = server.sent('POST', '/api/orders');
    expect(saved.body).toMatchObject({
      company_id: 3,
      order_type: 'Sales Order',
      order_no: 'SO/007',
      ledger_id: '11',
      total_amount: 142,
      items: [{ item_id: '7', item_name: 'Sugar', qty: '3', rate: 45, taxRate: 5, tax_percent: 5 }],
    });
    expect(alerts).toEqual(['✅ Sales Order No. SO/007 saved successfully!']);
    // A new order starts afresh: no party, one blank row.
    expect(byPlaceholder('Search Party...').value).toBe('');
    expect(view.container.querySelectorAll('input[aria-label="Item Name"]')).toHaveLength(1);
  });

  it('starts afresh when the navigator hands it the other order type', async () => {
    serve({ 'GET /api/voucher-types/all/3': () => ({ success: true, data: [...types, { name: 'Purchase Order', parent_type: 'Purchase Order' }], message: '' }) });
    await view.render(<OrderEntry screenName="SalesOrder" type="Sales Order" setScreen={setScreen} settings={{}} />);
    await settle();
    await pick(byPlaceholder('Search Party...'), 'r');
    expect(byPlaceholder('Search Party...').value).toBe('Ramesh Traders');
    await view.render(<OrderEntry screenName="PurchaseOrder" type="Purchase Order" setScreen={setScreen} settings={{}} />);
    await settleUntil(() => (view.container.querySelector('select') as HTMLSelectElement | null)?.value === 'Purchase Order');
    expect(view.container.textContent).toContain('📦 Purchase Order Processing');
    expect(byPlaceholder('Search Party...').value).toBe('');
    expect((view.container.querySelector('select') as HTMLSelectElement).value).toBe('Purchase Order');
  });

  it('refuses a save without a party and sends nothing', async () => {
    const server = serve();
    await view.render(<OrderEntry screenName="SalesOrder" type="Sales Order" setScreen={setScreen} settings={{}} />);
    await settle();
    await click(button(view.container, '💾 Save Sales Order'));
    await settle();
    expect(alerts).toEqual(['Please select a Party!']);
    expect(server.sent('POST', '/api/orders')).toHaveLength(0);
  });
});

describe('the estimate entry', () => {
  it('loads a quotation for altering, updates it under its number and hands over to the register', async () => {
    const server = serve({
      'GET /api/estimates/single/Q%2F001': () => ({
        success: true,
        data: {
          estimate_no: 'Q/001',
          vch_type: 'Quotation',
          estimate_date: '2025-05-02',
          ledger_id: 11,
          narration: 'valid 15 days',
          items: [{ item_id: 7, item_name: 'Sugar', qty: 2, rate: 45, tax_percent: 5 }],
        },
      }),
      'PUT /api/estimates/Q%2F001': () => ({ success: true, message: '✅ Quotation No. Q/001 updated successfully!' }),
    });
    await view.render(
      <EstimateEntry screenName="Quotation" type="Quotation" editVchNo="Q/001" setScreen={setScreen} setPrintData={setPrintData} settings={{}} />,
    );
    await settleUntil(() => byPlaceholder('Search Party...')?.value === 'Ramesh Traders');
    expect(byPlaceholder('Search Party...').value).toBe('Ramesh Traders');
    expect(labelled('Item Name').value).toBe('Sugar');
    expect(view.container.textContent).toContain('Add: IGST: ₹ 4.5');

    await click(button(view.container, '💾 Update Quotation'));
    await settle();
    const [updated] = server.sent('PUT', '/api/estimates/Q%2F001?type=Quotation');
    expect(updated.body).toMatchObject({
      estimate_type: 'Quotation',
      estimate_no: 'Q/001',
      estimate_date: '2025-05-02',
      notes: 'Generated against Ref: ',
      total_amount: 95,
    });
    expect(setScreen).toHaveBeenCalledWith('EstimateRegister');
  });
});
