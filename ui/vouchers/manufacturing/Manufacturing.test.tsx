import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SetScreen } from '../../frame/navigator/screenTypes';
import { button, click, fakeServer, mount, settle, type, type Mounted } from '../../frame/testing/dom';
import { ALL_BRANCHES_BLOCK, Manufacturing, NO_BOM_WARNING } from './Manufacturing';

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
  { item_id: 1, item_name: 'Flour', opening_value: 40, unit: 'Kg' },
  { item_id: 2, item_name: 'Sugar', opening_value: 50, unit: 'Kg' },
  { item_id: 3, item_name: 'Cake', opening_value: 300, unit: 'Nos' },
  { item_id: 4, item_name: 'Bread', opening_value: 30, unit: 'Nos' },
];
const CAKE = [
  { raw_item_id: 1, item_name: 'Flour', quantity: 2 },
  { raw_item_id: 2, item_name: 'Sugar', quantity: 0.5 },
];

function bakery(saved = { success: true, message: '✅ Production saved: Manufacturing Journal No. 1 saved.' }) {
  return fakeServer({
    'GET /api/items/all/2': () => ({ success: true, data: ITEMS }),
    'GET /api/bom/3': () => ({ success: true, data: CAKE }),
    'GET /api/bom/4': () => ({ success: true, data: [] }),
    'POST /api/vouchers/manufacturing': () => saved,
  });
}

const select = (label: string) => view.container.querySelector(`select[aria-label="${label}"]`) as HTMLSelectElement;
const input = (label: string) => view.container.querySelector(`input[aria-label="${label}"]`) as HTMLInputElement;
const shown = (id: string) => view.container.querySelector(`[data-testid="${id}"]`)?.textContent;

describe('manufacturing journal', () => {
  it('costs 10 units of a 2 kg flour and 0.5 kg sugar recipe at 1050, 105 a unit, and sends the run', async () => {
    const server = bakery();
    await view.render(<Manufacturing screenName="Manufacturing" setScreen={setScreen} activeHub={{ hub_id: 5, hub_name: 'Factory' }} />);
    await settle();
    type(select('Name of Item to Produce'), '3');
    await settle();
    type(input('Quantity to Produce'), '10');
    expect(shown('total-cost')).toBe('₹ 1,050.00');
    expect(shown('cost-per-unit')).toBe('₹ 105.00');
    expect(view.text()).toContain('(2 × 10)');
    await click(button(view.container, '💾 Save Production'));
    await settle();
    const posted = server.requests.find((request) => request.method === 'POST');
    expect(posted?.body).toMatchObject({
      hub_id: 5,
      finished_item_id: '3',
      produced_qty: '10',
      total_cost: 1050,
      cost_per_unit: 105,
      consumed_items: [
        { raw_item_id: 1, quantity: 2, rate: 40, unit: 'Kg', consumedQty: 20, cost: 800 },
        { raw_item_id: 2, quantity: 0.5, rate: 50, unit: 'Kg', consumedQty: 5, cost: 250 },
      ],
    });
    expect(browser.alert).toHaveBeenLastCalledWith('✅ Production saved: Manufacturing Journal No. 1 saved.');
    expect(setScreen).toHaveBeenCalledWith('Back');
  });

  it.each<[string, string, string, Record<string, unknown>, string]>([
    ['quantity 0 is refused', '3', '0', {}, 'Produce quantity must be greater than 0!'],
    ['an item without a recipe cannot be produced', '4', '1', {}, 'Cannot produce item without a BOM (Recipe)!'],
    ['the all-branches view blocks a run with smart hubs on', '3', '1', { enableSmartHubs: true }, ALL_BRANCHES_BLOCK],
  ])('%s', async (_case, item, quantity, settings, message) => {
    const server = bakery();
    await view.render(
      <Manufacturing screenName="Manufacturing" setScreen={setScreen} settings={settings} activeHub={{ hub_id: 'ALL', hub_name: 'All Branches' }} />,
    );
    await settle();
    type(select('Name of Item to Produce'), item);
    await settle();
    type(input('Quantity to Produce'), quantity);
    await click(button(view.container, '💾 Save Production'));
    await settle();
    expect(browser.alert).toHaveBeenLastCalledWith(message);
    expect(server.requests.some((request) => request.method === 'POST')).toBe(false);
    expect(setScreen).not.toHaveBeenCalled();
  });

  it('warns when the chosen item has no recipe, and shows the refusal of the server', async () => {
    bakery({ success: false, message: 'The books are locked.' });
    await view.render(<Manufacturing screenName="Manufacturing" setScreen={setScreen} activeHub={{ hub_id: 1, hub_name: 'Main' }} />);
    await settle();
    type(select('Name of Item to Produce'), '4');
    await settle();
    expect(browser.alert).toHaveBeenLastCalledWith(NO_BOM_WARNING);
    expect(view.text()).toContain('No BOM found for this item!');
    expect(shown('cost-per-unit')).toBe('₹ 0.00');
    type(select('Name of Item to Produce'), '3');
    await settle();
    await click(button(view.container, '💾 Save Production'));
    await settle();
    expect(browser.alert).toHaveBeenLastCalledWith('❌ Error: The books are locked.');
    expect(setScreen).not.toHaveBeenCalled();
  });
});
