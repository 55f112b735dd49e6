import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import { button, click, fakeServer, mount, pressKey, settle, type, type Mounted } from '../../frame/testing/dom';
import { InvoiceEntry } from './InvoiceEntry';

// A whole entry screen renders slowly in happy-dom on a busy machine; the
// limit is about hangs, not speed.
vi.setConfig({ testTimeout: 60_000 });

let view: Mounted;
let alerts: string[];
let confirms: string[];
let confirmAnswer: boolean;
const setScreen = vi.fn();
const setPrintData = vi.fn();

const salesType = {
  name: 'Sales',
  parent_type: 'Sales',
  numbering_method: 'Automatic',
  numbering_rules: [{ applicable_from: '2020-04-01', starting_number: 1, prefix: 'INV/', suffix: '' }],
  default_terms: 'Goods once sold',
  allow_zero_value: 'No',
  print_after_save: 'No',
};
const ledgers = [
  { ledger_id: 11, ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Gujarat', gstin: '', city: 'Surat', pincode: '395003', opening_balance: 1200, balance_type: 'Dr', price_level: '' },
  { ledger_id: 12, ledger_name: 'Freight Outward', group_name: 'Indirect Incomes', gst_rate: 0 },
];
const items = [
  { item_id: 7, item_name: 'Sugar', unit: 'Kg', gst_rate: 5, opening_value: 45, purchase_price: 38, current_stock: 100 },
  { item_id: 8, item_name: 'Tea', unit: 'Pkt', gst_rate: 18, opening_value: 200, purchase_price: 150, current_stock: 1 },
];

type Routes = Parameters<typeof fakeServer>[0];

function serve(extra: Routes = {}) {
  const daybook: { vch_type: string; vch_no: string }[] = [{ vch_type: 'Sales', vch_no: 'INV/004' }];
  const server = fakeServer({
    'GET /api/items/all/3': () => ({ success: true, data: items, message: '' }),
    'GET /api/ledgers/all/3': () => ({ success: true, data: ledgers, message: '' }),
    'GET /api/voucher-types/all/3': () => ({ success: true, data: [salesType], message: '' }),
    'GET /api/company/3': () => ({ success: true, data: { company_id: 3, gstin: '', state: 'Maharashtra' }, message: '' }),
    'GET /api/reports/daybook': () => ({ success: true, entries: daybook, data: daybook, message: '' }),
    'POST /api/smart/get-item-rate': () => ({ success: true, rate: 40, discount: 5, message: '' }),
    'POST /api/vouchers/sales': ({ init }) => {
      const body = JSON.parse(String(init?.body)) as { vch_no: string; vch_type: string };
      daybook.push({ vch_type: body.vch_type, vch_no: body.vch_no });
      return { success: true, vch_no: body.vch_no, message: `Sales ${body.vch_no} saved.` };
    },
    ...extra,
  });
  return { ...server, posted: () => server.requests.filter((request) => request.path === '/api/vouchers/sales') };
}

beforeEach(() => {
  alerts = [];
  confirms = [];
  confirmAnswer = true;
  localStorage.clear();
  sessionStorage.clear();
  localStorage.setItem('active_company_id', '3');
  sessionStorage.setItem('erp_dash_from', '2020-04-01');
  sessionStorage.setItem('erp_dash_to', '2099-03-31');
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'confirm').mockImplementation((message) => {
    confirms.push(message);
    return confirmAnswer;
  });
  setScreen.mockReset();
  setPrintData.mockReset();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
  localStorage.clear();
  sessionStorage.clear();
});

async function open(props: Record<string, unknown> = {}) {
  await view.render(
    <InvoiceEntry screenName="Sales" type="Sales" setScreen={setScreen} setPrintData={setPrintData} settings={{ enableAutoRoundOff: true }} activeHub={{ hub_id: 2, hub_name: 'Main' }} {...props} />,
  );
  await settle();
}

const input = (label: string, nth = 0) => view.container.querySelectorAll<HTMLInputElement>(`[aria-label="${label}"]`)[nth];
const totalsText = () => view.container.querySelector('[aria-label="Invoice totals"]')?.textContent ?? '';

async function chooseParty(typed: string) {
  const field = input('Party A/c Name');
  field.focus();
  type(field, typed);
  await pressKey({ key: 'Enter' }, field);
  await settle();
}

async function chooseItem(row: number, typed: string, qty: string) {
  const name = input('Item Name', row);
  name.focus();
  type(name, typed);
  await pressKey({ key: 'ArrowDown' }, name);
  await pressKey({ key: 'Enter' }, name);
  await settle();
  type(input('Qty', row), qty);
}

describe('a new sales invoice', () => {
  it('proposes the next number, fills a party and lines, saves the whole record and starts the next', async () => {
    const server = serve();
    await open();
    expect(input('Voucher No.').value).toBe('INV/005');
    expect(input('Voucher No.').readOnly).toBe(true);
    expect((view.container.querySelector('[aria-label="Narration"]') as HTMLTextAreaElement).value).toBe('Goods once sold');

    await chooseParty('rames');
    expect(input('Party A/c Name').value).toBe('Ramesh Traders');
    // A Maharashtra company selling to a Gujarat party: interstate.
    expect(view.container.querySelector('[aria-label="Party details"]')?.textContent).toContain('✈️ Interstate');

    await chooseItem(0, 'sug', '10');
    // The party's rate (40 less 5 %) replaced the item's 45 on that row only.
    expect(input('Rate (₹)', 0).value).toBe('40');
    expect(view.container.querySelectorAll('tr[aria-label^="Item line"]')).toHaveLength(2);
    expect(server.requests.find((request) => request.path === '/api/smart/get-item-rate')?.body).toEqual({
      item_id: 7,
      party_ledger_id: 11,
      party_price_level: 'Not Applicable',
      invoice_date: expect.stringMatching(/^\d{4}-\d{2}-\d{2}$/),
    });

    const ledgerName = input('Ledger Name');
    ledgerName.focus();
    type(ledgerName, 'Freight Outward');
    type(input('Ledger Amount (₹)'), '20');
    await settle();
    // 380 + 20 freight = 400 taxable; IGST 5 % = 20; 420.
    expect(totalsText()).toContain('Taxable Value:₹ 400.00');
    expect(totalsText()).toContain('Add: Output IGST:₹ 20.00');
    expect(totalsText()).toContain('Grand Total:₹ 420.00');

    await pressKey({ key: 'Enter', ctrlKey: true }, ledgerName);
    await settle();
    const [saved] = server.posted();
    expect(saved.body).toMatchObject({
      company_id: 3,
      hub_id: 2,
      vch_type: 'Sales',
      vch_no: 'INV/005',
      party_name: 'Ramesh Traders',
      ledger_id: 11,
      total_amount: 420,
      destination: 'Surat',
      pincode: '395003',
      narration: 'Goods once sold',
      edit_vch_no: null,
      items: [
        { item_name: 'Sugar', qty: '10', unit: 'Kg', rate: 40, tax_percent: 5, total: 380, discount_percent: 5 },
        { item_name: 'Freight Outward', qty: 1, unit: 'L/S', rate: 20, tax_percent: 0, total: 20, is_rcm: 0 },
      ],
    });
    expect(alerts).toEqual(['Sales INV/005 saved.']);
    // Ready for the next one: party empty, one blank line each, the next number.
    expect(input('Party A/c Name').value).toBe('');
    expect(view.container.querySelectorAll('tr[aria-label^="Item line"]')).toHaveLength(1);
    expect(input('Voucher No.').value).toBe('INV/006');
  });

  it.each([
    ['a missing party', async () => chooseItem(0, 'Sugar', '1'), 'Party Name is missing!'],
    [
      'no lines',
      async () => chooseParty('Ramesh Traders'),
      // The zero total is checked first, and this type refuses zero-valued invoices.
      "❌ Rule Block: 'Sales' Voucher Type does not allow Zero-valued transactions!",
    ],
  ])('refuses %s with its message and sends nothing', async (_name, prepare, message) => {
    const server = serve();
    await open();
    await prepare();
    await click(button(view.container, '💾 Save'));
    expect(alerts).toEqual([message]);
    expect(server.posted()).toHaveLength(0);
  });

  it('asks before pushing stock negative and sends nothing when declined', async () => {
    const server = serve();
    await open();
    await chooseParty('Ramesh Traders');
    await chooseItem(0, 'Tea', '3');
    confirmAnswer = false;
    await click(button(view.container, '💾 Save'));
    expect(confirms).toEqual([
      '⚠️ Warning: Negative Stock Detected!\n\nSaving this invoice will push the following items into negative stock:\n• Tea (Stock: 1 Pkt, Billing: 3 Pkt)\n\nDo you still want to save this entry?',
    ]);
    expect(server.posted()).toHaveLength(0);
  });

  it.each([
    ['an answer that is not JSON', () => new Response('<html>Internal failure of the backend process</html>'), '❌ SERVER CRASHED! Backend API failed. \n\nError: <html>Internal failure of the backend process</html>'],
    ['a refusal', () => Response.json({ success: false, message: 'Duplicate number', data: null }), '❌ Database Error: Duplicate number'],
    ['no connection', () => Promise.reject(new TypeError('Failed to fetch')), '❌ Failed to connect to server: Failed to fetch'],
  ])('keeps the invoice on %s', async (_name, answer, message) => {
    const server = serve();
    const realFetch = server.fetch.getMockImplementation()!;
    server.fetch.mockImplementation(async (input, init) => {
      if (String(input).includes('/api/vouchers/sales')) return answer();
      return realFetch(input, init);
    });
    await open();
    await chooseParty('Ramesh Traders');
    await chooseItem(0, 'Sugar', '1');
    await click(button(view.container, '💾 Save'));
    await settle();
    expect(alerts).toEqual([message]);
    expect(input('Party A/c Name').value).toBe('Ramesh Traders');
    expect(button(view.container, '💾 Save').disabled).toBe(false);
  });

  it('says so when the web view has no speech recognition', async () => {
    serve();
    await open();
    await click(button(view.container, 'Auto-Fill'));
    expect(alerts).toEqual(['Your browser does not support Voice Dictation. Please use Google Chrome.']);
  });

  it('keeps its keys quiet while its sales tab is hidden', async () => {
    const server = serve();
    view.container.hidden = true;
    await open();
    await pressKey({ key: 'Enter', ctrlKey: true }, document.body);
    expect(alerts).toEqual([]);
    expect(server.posted()).toHaveLength(0);
  });
});

describe('a saved invoice', () => {
  const saved = {
    vch_no: 'INV/004',
    vch_type: 'Sales',
    vch_date: '2024-05-10T00:00:00Z',
    party_name: 'Ramesh Traders',
    narration: 'old terms',
    items: JSON.stringify([
      { item_name: 'Sugar', qty: 2, rate: 45, unit: 'Kg', tax_percent: 5, discount: 0 },
      { item_name: 'Freight Outward', qty: 1, rate: 10, unit: 'L/S', tax_percent: 0, is_rcm: 0 },
    ]),
  };
  const routes: Routes = {
    'GET /api/vouchers/INV%2F004': () => ({ success: true, data: saved, message: '' }),
    'POST /api/vouchers/cancel': () => ({ success: true, message: 'Voucher INV/004 cancelled.' }),
    'DELETE /api/vouchers/INV%2F004': () => ({ success: false, message: 'Locked period' }),
    'GET /api/invoice/print/INV%2F004': () => ({ success: true, invoice: { invoice_number: 'INV/004' }, items: '[{"item_name":"Sugar"}]' }),
  };

  it('loads for altering and updates under its reference', async () => {
    const server = serve(routes);
    await open({ editVchNo: 'undefinedINV/004' });
    expect(input('Voucher No.').value).toBe('INV/004');
    expect(input('Date').value).toBe('2024-05-10');
    expect(input('Party A/c Name').value).toBe('Ramesh Traders');
    expect((view.container.querySelector('[aria-label="Narration"]') as HTMLTextAreaElement).value).toBe('old terms');
    expect(input('Item Name', 0).value).toBe('Sugar');
    expect(input('Ledger Name', 0).value).toBe('Freight Outward');
    expect(totalsText()).toContain('Grand Total:₹ 105.00');

    await click(button(view.container, '💾 Update'));
    await settle();
    expect(server.posted()[0].body).toMatchObject({ vch_no: 'INV/004', edit_vch_no: 'INV/004', voucher_date: '2024-05-10' });
    expect(setScreen).toHaveBeenLastCalledWith('Back');
  });

  it('copies into a new invoice with a fresh number', async () => {
    const server = serve(routes);
    await open({ editVchNo: 'INV/004' });
    await click(button(view.container, '📋 Copy'));
    await settle();
    expect(alerts).toEqual(['📋 Voucher Copied!\nNow you can edit quantities/rates and save it as a NEW Voucher.']);
    expect(input('Voucher No.').value).toBe('INV/005');
    await click(button(view.container, '💾 Save'));
    await settle();
    expect(server.posted()[0].body).toMatchObject({ vch_no: 'INV/005', edit_vch_no: null });
  });

  it.each([
    ['🚫 Cancel Vch', true, ['🚫 Voucher INV/004 cancelled.'], 'Dashboard'],
    ['🗑️ Delete', true, ['❌ Delete Failed: Locked period'], null],
    ['🚫 Cancel Vch', false, [], null],
  ])('%s (confirmed: %s)', async (action, yes, messages, screen) => {
    serve(routes);
    await open({ editVchNo: 'INV/004' });
    confirmAnswer = yes;
    await click(button(view.container, action));
    await settle();
    expect(confirms).toHaveLength(1);
    expect(alerts).toEqual(messages);
    if (screen) expect(setScreen).toHaveBeenLastCalledWith(screen);
    else expect(setScreen).not.toHaveBeenCalled();
  });

  it('prints through the print data', async () => {
    serve(routes);
    await open({ editVchNo: 'INV/004' });
    await click(button(view.container, '🖨️ Print'));
    await settle();
    expect(setPrintData).toHaveBeenCalledWith({ invoice: { invoice_number: 'INV/004' }, items: [{ item_name: 'Sugar' }] });
    expect(setScreen).toHaveBeenLastCalledWith('InvoicePrint', 'INV/004');
  });
});
