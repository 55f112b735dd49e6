import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SettingsRecord } from '../../frame/settings';
import { button, click, fakeServer, fieldByLabel, mount, settle, submit, type, type Mounted } from '../../frame/testing/dom';
import * as printWindow from '../../frame/widgets/printWindow';
import { HSN_NEEDS_NAME, ItemMaster } from './ItemMaster';

let view: Mounted;
let alerts: string[];
const setScreen = vi.fn();

const items = [
  { item_id: 1, item_name: 'Samsung Galaxy M34', item_group: 'Electronics', item_category: 'Mobiles', item_size: '', unit: 'Nos', uqc: 'NOS-NUMBERS', gst_rate: 18, opening_value: 16999, purchase_price: 14500, hsn_code: '8517', current_stock: 4, taxability_type: 'Taxable', gst_applicability: 'Applicable', hsn_source: 'Specify details here' },
  { item_id: 2, item_name: 'Basmati Rice', item_group: 'Primary', item_category: 'Not Applicable', unit: 'Bag', gst_rate: 0, opening_value: '', purchase_price: 400 },
];
const groups = [
  { group_name: 'Primary', parent_group: null },
  { group_name: 'Electronics', parent_group: 'Primary' },
];

type Routes = Parameters<typeof fakeServer>[0];

function serve(extra: Routes = {}, list: unknown[] = items) {
  return fakeServer({
    'GET /api/items/all/3': () => ({ success: true, data: list, message: '' }),
    'GET /api/item-groups/3': () => ({ success: true, data: groups, message: '' }),
    ...extra,
  });
}

beforeEach(() => {
  alerts = [];
  localStorage.clear();
  localStorage.setItem('active_company_id', '3');
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'confirm').mockImplementation(() => true);
  setScreen.mockReset();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
  localStorage.clear();
});

async function open(settings: SettingsRecord = { enableSizeAndCategory: true }) {
  await view.render(<ItemMaster screenName="ItemMaster" setScreen={setScreen} settings={settings} />);
  await settle();
}

const field = (label: string) => fieldByLabel(view.container, label);
const form = () => view.container.querySelector('form') as HTMLFormElement;
const headers = () => Array.from(view.container.querySelectorAll('thead th')).map((cell) => cell.textContent);
const cells = (row: number) => Array.from(view.container.querySelectorAll('tbody tr')[row].querySelectorAll('td')).map((cell) => cell.textContent);

describe('the list', () => {
  it('shows "⏳ Loading Items..." until the items arrive, then the rows', async () => {
    let deliver: () => void = () => {};
    const itemsAnswer = new Promise<Response>((resolve) => {
      deliver = () => resolve(new Response(JSON.stringify({ success: true, data: items, message: '' })));
    });
    vi.stubGlobal(
      'fetch',
      vi.fn(async (input: string) =>
        input.includes('/api/items/all/') ? itemsAnswer : new Response(JSON.stringify({ success: true, data: groups })),
      ),
    );
    await view.render(<ItemMaster screenName="ItemMaster" setScreen={setScreen} settings={{}} />);
    expect(view.container.querySelector('tbody')?.textContent).toBe('⏳ Loading Items...');
    deliver();
    await settle();
    expect(view.container.querySelectorAll('tbody tr')).toHaveLength(2);
  });

  it('columns with the size, rates in rupees, NIL for no GST', async () => {
    serve();
    await open();
    expect(headers()).toEqual(['Item Name', 'Group / Category', 'Size', 'Purc. Rate', 'Sell Rate', 'Unit', 'GST %', 'Action']);
    expect(cells(0).slice(0, 7)).toEqual(['Samsung Galaxy M34', 'ElectronicsMobiles', '-', '₹ 14,500.00', '₹ 16,999.00', 'Nos', '18%']);
    expect(cells(1).slice(0, 7)).toEqual(['Basmati Rice', 'PrimaryNot Applicable', '-', '₹ 400.00', '₹ 0.00', 'Bag', 'NIL']);
    expect(view.container.querySelector('.toolbar-title')?.textContent).toBe('Items: 2/ 2');
  });

  it('without the size setting the list has seven columns, and the form still asks the size', async () => {
    serve();
    await open({ enableSizeAndCategory: false });
    expect(headers()).toHaveLength(7);
    await click(button(view.container, '+ Create Item'));
    expect(field('Item Size')).toBeTruthy();
    expect(view.container.querySelector('[aria-label="Category"]')).not.toBeNull();
  });

  it('the search narrows; nothing found says "No Items Found!"', async () => {
    serve();
    await open();
    type(view.container.querySelector('input[type="search"]')!, '>= 400');
    expect(view.container.querySelector('.toolbar-title')?.textContent).toBe('Items: 2/ 2');
    type(view.container.querySelector('input[type="search"]')!, '> 500');
    expect(view.container.querySelector('.toolbar-title')?.textContent).toBe('Items: 1/ 2');
    type(view.container.querySelector('input[type="search"]')!, 'pulses');
    expect(view.container.querySelector('tbody')?.textContent).toBe('No Items Found!');
  });

  it('export and print take every loaded item, whatever the search; with none they say so', async () => {
    serve();
    await open();
    type(view.container.querySelector('input[type="search"]')!, 'rice');
    const pages: string[] = [];
    vi.spyOn(printWindow, 'openPrintWindow').mockImplementation((page) => {
      pages.push(page);
      return true;
    });
    await click(button(view.container, '🖨️ Print'));
    expect(pages[0]).toContain('Total Items: 2');
    expect(pages[0]).toContain('Samsung Galaxy M34');

    view.unmount();
    view = mount();
    serve({}, []);
    await open();
    await click(button(view.container, '📊 Export Excel'));
    await click(button(view.container, '🖨️ Print'));
    expect(alerts).toEqual(['No items to export!', 'No items to print!']);
  });
});

describe('the form', () => {
  it('creates an item with HSN and 18 percent', async () => {
    let posted: Record<string, unknown> = {};
    const server = serve({
      'POST /api/items': ({ init }) => {
        posted = JSON.parse(String(init?.body));
        return { success: true, message: 'Item saved' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Item'));
    expect(view.text()).toContain('✨ Stock Item Creation');
    type(field('Stock Item Name *'), 'Steel Almirah');
    type(field('Under Group'), 'Electronics');
    type(field('HSN Code'), '9403');
    type(field('Purchase Rate (Cost) ₹'), '7200');
    type(field('Standard Selling Rate ₹'), '9500');
    expect(field('GST Rate %').value).toBe('18');
    await submit(form());
    await settle();
    expect(posted).toMatchObject({
      item_name: 'Steel Almirah',
      item_group: 'Electronics',
      item_category: 'Not Applicable',
      unit: 'Nos',
      uqc: 'NOS-NUMBERS',
      hsn_code: '9403',
      gst_rate: 18,
      purchase_price: '7200',
      opening_value: '9500',
      company_id: 3,
    });
    expect(server.requests.filter((request) => request.path === '/api/items/all/3')).toHaveLength(2);
    expect(view.text()).toContain('Items: 2/ 2');
  });

  it('Exempt sets the rate to 0 at once; Taxable again shows 0% until another rate is chosen', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Item'));
    type(field('Taxability Type'), 'Exempt');
    expect(() => field('GST Rate %')).toThrow();
    type(field('Taxability Type'), 'Taxable');
    expect(field('GST Rate %').value).toBe('0');
  });

  it('altering puts the record back by PUT without the stock figure', async () => {
    let body: Record<string, unknown> = {};
    serve({
      'PUT /api/items/1': ({ init }) => {
        body = JSON.parse(String(init?.body));
        return { success: true, message: 'ok' };
      },
    });
    await open();
    await click(view.container.querySelectorAll('tbody tr')[0] as HTMLElement);
    expect(view.text()).toContain('✏️ Alter Item');
    type(field('Standard Selling Rate ₹'), '15999');
    await submit(form());
    await settle();
    expect(body).toMatchObject({ item_id: 1, opening_value: '15999', gst_rate: 18, hsn_code: '8517' });
    expect(body).not.toHaveProperty('current_stock');
  });

  it('a refusal keeps the form; no answer says "Server Error!"', async () => {
    let refuse = true;
    serve({ 'POST /api/items': () => (refuse ? { success: false, message: 'Duplicate item name' } : new TypeError('down')) });
    await open();
    await click(button(view.container, '+ Create Item'));
    type(field('Stock Item Name *'), 'Basmati Rice');
    await submit(form());
    await settle();
    refuse = false;
    await submit(form());
    await settle();
    expect(alerts).toEqual(['❌ Error: Duplicate item name', 'Server Error!']);
    expect(field('Stock Item Name *').value).toBe('Basmati Rice');
  });

  it('batch flags show only with their setting, expiry only under batches', async () => {
    serve();
    await open({ enableBatchAndExpiry: true });
    await click(button(view.container, '+ Create Item'));
    expect(view.text()).toContain('Maintain in Batches');
    expect(view.text()).not.toContain('Maintain Expiry Dates');
    const batches = Array.from(view.container.querySelectorAll('label.check-row')).find((label) =>
      label.textContent?.includes('Maintain in Batches'),
    )!.querySelector('input') as HTMLInputElement;
    await click(batches);
    expect(view.text()).toContain('Maintain Expiry Dates');
  });

  it('categories: tags, "Not Applicable" alone, the last one cleared brings it back', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Item'));
    const picker = view.container.querySelector('[aria-label="Category"]') as HTMLElement;
    await click(picker);
    const box = (name: string) =>
      Array.from(view.container.querySelectorAll('.category-option')).find((option) => option.textContent === name)!
        .querySelector('input') as HTMLInputElement;
    const tags = () => Array.from(picker.querySelectorAll('.tag')).map((tag) => tag.textContent);
    await click(box('Mobiles'));
    await click(box('Laptops'));
    expect(tags()).toEqual(['Mobiles', 'Laptops']);
    await click(box('Not Applicable'));
    expect(tags()).toEqual(['Not Applicable']);
    await click(box('Shirts'));
    await click(box('Shirts'));
    expect(tags()).toEqual(['Not Applicable']);
  });
});

describe('HSN search', () => {
  it('without a name it asks for one and calls nothing', async () => {
    const server = serve();
    await open();
    await click(button(view.container, '+ Create Item'));
    type(field('Stock Item Name *'), '  ');
    await click(button(view.container, '✨ Auto Find HSN & GST %'));
    expect(alerts).toEqual([HSN_NEEDS_NAME]);
    expect(server.requests.some((request) => request.path === '/api/smart/find-hsn')).toBe(false);
  });

  it.each<[string, unknown, Record<string, string>]>([
    ['a rate above 0', { hsn_code: '1006', gst_rate: 5 }, { 'HSN Code': '1006', 'GST Rate %': '5', 'Taxability Type': 'Taxable', Description: 'Basmati Rice' }],
    ['a rate of 0 makes the item exempt', { hsn_code: '0713', gst_rate: 0 }, { 'HSN Code': '0713', 'Taxability Type': 'Exempt' }],
  ])('%s', async (_name, data, expected) => {
    const server = serve({ 'POST /api/smart/find-hsn': () => ({ success: true, data }) });
    await open({ aiApiKey: 'ai-key' });
    await click(button(view.container, '+ Create Item'));
    type(field('Stock Item Name *'), 'Basmati Rice');
    await click(button(view.container, '✨ Auto Find HSN & GST %'));
    await settle();
    expect(server.requests.find((request) => request.path === '/api/smart/find-hsn')?.body).toEqual({
      item_name: 'Basmati Rice',
      apiKey: 'ai-key',
    });
    for (const [label, value] of Object.entries(expected)) expect(field(label).value).toBe(value);
  });

  it.each<[string, () => unknown, string]>([
    ['a refusal', () => ({ success: false, message: 'No match' }), '❌ No match'],
    ['no answer', () => new TypeError('down'), '❌ Server connection failed!'],
  ])('%s', async (_name, answer, message) => {
    serve({ 'POST /api/smart/find-hsn': answer });
    await open();
    await click(button(view.container, '+ Create Item'));
    type(field('Stock Item Name *'), 'Thing');
    await click(button(view.container, '✨ Auto Find HSN & GST %'));
    await settle();
    expect(alerts).toEqual([message]);
  });
});

describe('deleting and groups', () => {
  it('asks "Delete Item \'…\'?", shows a refusal unchanged', async () => {
    const asked: string[] = [];
    vi.mocked(browser.confirm).mockImplementation((message) => {
      asked.push(message);
      return true;
    });
    const server = serve({ 'DELETE /api/items/2': () => ({ success: false, message: 'Item is used in vouchers' }) });
    await open();
    await click(button(view.container.querySelectorAll('tbody tr')[1] as HTMLElement, '❌ Del'));
    await settle();
    expect(asked).toEqual(["Delete Item 'Basmati Rice'?"]);
    expect(alerts).toEqual(['Item is used in vouchers']);
    expect(server.requests.find((request) => request.method === 'DELETE')?.path).toBe('/api/items/2?company_id=3');
  });

  it('a new item group goes to the server with its parent and without a nature', async () => {
    let created: unknown = null;
    serve({
      'POST /api/item-groups': ({ init }) => {
        created = JSON.parse(String(init?.body));
        return { success: false, message: 'Group exists' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Item'));
    await click(button(view.container, '⚙️ Manage'));
    const dialog = document.querySelector('[role="dialog"]') as HTMLElement;
    expect(dialog.getAttribute('aria-label')).toBe('⚙️ Manage Item Groups');
    expect(dialog.textContent).not.toContain('Group Nature');
    type(fieldByLabel(dialog, 'Parent Group'), 'Primary');
    const input = dialog.querySelector('input[placeholder="New Group..."]') as HTMLInputElement;
    type(input, 'Hardware');
    await click(button(dialog, 'Add'));
    await settle();
    expect(created).toEqual({ company_id: 3, group_name: 'Hardware', parent_group: 'Primary' });
    expect(alerts).toEqual(['Group exists']);
    expect(input.value).toBe('Hardware');
  });
});
