import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SetScreen } from '../../frame/navigator/screenTypes';
import { button, click, fakeServer, mount, settle, type, type Mounted } from '../../frame/testing/dom';
import { PriceListManager } from '../priceLists/PriceListManager';
import { BomMaster } from './BomMaster';

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  localStorage.setItem('active_company_id', '2');
  setScreen = vi.fn<SetScreen>();
  vi.spyOn(browser, 'alert').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const ITEMS = [
  { item_id: 1, item_name: 'Flour' },
  { item_id: 2, item_name: 'Sugar' },
  { item_id: 3, item_name: 'Cake' },
];
const select = (label: string) => view.container.querySelector(`select[aria-label="${label}"]`) as HTMLSelectElement;
const input = (label: string) => view.container.querySelector(`input[aria-label="${label}"]`) as HTMLInputElement;

describe('bill of materials screen', () => {
  it('loads the recipe with an empty line after it, never offers the good itself, and saves the lines with a quantity', async () => {
    const server = fakeServer({
      'GET /api/items/all/2': () => ({ success: true, data: ITEMS }),
      'GET /api/bom/3': () => ({ success: true, data: [{ raw_item_id: 1, item_name: 'Flour', quantity: 2 }] }),
      'POST /api/bom': () => ({ success: true, message: 'Recipe of Cake saved (version 2).' }),
    });
    await view.render(<BomMaster screenName="BomMaster" setScreen={setScreen} />);
    await settle();
    type(select('Select Finished Good (Item to Produce)'), '3');
    await settle();
    expect(view.container.querySelectorAll('tr[aria-label^="Recipe line"]')).toHaveLength(2);
    expect(Array.from(select('Raw Material 2').options).map((option) => option.text)).toEqual(['-- Select Raw Material --', 'Flour', 'Sugar']);
    type(select('Raw Material 2'), '2');
    type(input('Quantity 2'), '0');
    await click(button(view.container, 'Save Recipe'));
    await settle();
    expect(server.requests.find((request) => request.method === 'POST')?.body).toEqual({
      finished_item_id: '3',
      raw_materials: [{ id: 1, raw_item_id: '1', name: 'Flour', qty: '2' }],
    });
    expect(browser.alert).toHaveBeenLastCalledWith('✅ Recipe of Cake saved (version 2).');
    expect(setScreen).toHaveBeenCalledWith('Back');
  });

  it('refuses a recipe without a raw material and quantity, and shows a refusal of the server', async () => {
    const server = fakeServer({
      'GET /api/items/all/2': () => ({ success: true, data: ITEMS }),
      'GET /api/bom/3': () => ({ success: true, data: [] }),
      'POST /api/bom': () => ({ success: false, message: 'A recipe cannot consume its own finished good.' }),
    });
    await view.render(<BomMaster screenName="BomMaster" setScreen={setScreen} />);
    await settle();
    await click(button(view.container, 'Save Recipe'));
    expect(browser.alert).toHaveBeenLastCalledWith('Please select a Finished Good first!');
    type(select('Select Finished Good (Item to Produce)'), '3');
    await settle();
    type(select('Raw Material 1'), '1');
    await click(button(view.container, 'Save Recipe'));
    expect(browser.alert).toHaveBeenLastCalledWith('Please add at least one raw material with quantity!');
    expect(server.requests.some((request) => request.method === 'POST')).toBe(false);
    type(input('Quantity 1'), '1.5');
    await click(button(view.container, 'Save Recipe'));
    await settle();
    expect(browser.alert).toHaveBeenLastCalledWith('❌ Error: A recipe cannot consume its own finished good.');
    expect(setScreen).not.toHaveBeenCalled();
  });
});

describe('price list manager', () => {
  it('with price levels off shows the locked view and loads nothing', async () => {
    const server = fakeServer({});
    await view.render(<PriceListManager screenName="PriceListManager" setScreen={setScreen} settings={{ enablePriceLevel: false }} />);
    await settle();
    expect(view.text()).toContain('Feature Disabled');
    expect(server.requests).toHaveLength(0);
    await click(button(view.container, 'Go to Settings'));
    expect(setScreen).toHaveBeenCalledWith('Settings');
  });

  it('saves every row of the level while a search narrows the table', async () => {
    const server = fakeServer({
      'GET /api/price-levels/1': () => ({ success: true, data: [] }),
      'GET /api/price-list/Wholesale': () => ({
        success: true,
        applicable_date: '2026-04-01T00:00:00',
        data: [
          { item_id: 1, item_name: 'Flour', item_group: 'Grocery', standard_rate: 40, custom_rate: 38, discount: 0 },
          { item_id: 2, item_name: 'Sugar', item_group: 'Grocery', standard_rate: 50, custom_rate: 0, discount: 0 },
        ],
      }),
      'POST /api/price-list/save': () => ({ success: true, message: 'saved' }),
    });
    await view.render(<PriceListManager screenName="PriceListManager" setScreen={setScreen} settings={{ enablePriceLevel: true }} />);
    await settle();
    expect(input('Applicable From').value).toBe('2026-04-01');
    type(input('New Rate Flour'), '');
    expect(input('New Rate Flour').value).toBe('');
    type(input('New Rate Sugar'), '47');
    type(input('Search price list'), 'flour');
    expect(view.container.querySelectorAll('tbody tr.data-row')).toHaveLength(1);
    await click(button(view.container, '💾 Save Rates'));
    await settle();
    expect(server.requests.find((request) => request.method === 'POST')?.body).toEqual({
      price_level: 'Wholesale',
      applicable_date: '2026-04-01',
      items_data: [
        { item_id: 1, item_name: 'Flour', item_group: 'Grocery', standard_rate: 40, custom_rate: 0, discount: 0 },
        { item_id: 2, item_name: 'Sugar', item_group: 'Grocery', standard_rate: 50, custom_rate: 47, discount: 0 },
      ],
    });
    expect(browser.alert).toHaveBeenLastCalledWith('✅ Wholesale Rates Saved Successfully!');
  });
});
