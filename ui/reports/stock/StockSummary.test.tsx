import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SetScreen } from '../../frame/navigator/screenTypes';
import { button, click, fakeServer, mount, settle, type, type Mounted } from '../../frame/testing/dom';
import { StockSummary } from './StockSummary';

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  localStorage.setItem('active_company_id', '4');
  setScreen = vi.fn<SetScreen>();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const LINES = [
  { item_id: 1, item_name: 'Cotton Shirt', item_group: 'Garments', item_category: 'Shirts, Summer', item_size: 'XL', opening: 10, inwards: 5, outwards: 3, closing: 12 },
  { item_id: 2, item_name: 'Loose Sugar', item_group: 'Grocery', item_category: '', item_size: '', opening: 0, inwards: 40, outwards: 43, closing: -3 },
];
const MOVEMENTS = [{ vch_date: '2025-04-10', party_name: 'Gupta Wholesale', vch_type: 'Purchase', vch_no: '7', unique_id: 'VCH-31', inward: 5, outward: 0 }];

const firstCells = () => Array.from(view.container.querySelectorAll('tbody tr.data-row td:first-child')).map((cell) => cell.textContent);

async function open(routes: Parameters<typeof fakeServer>[0], hub: { hub_id: number | string; hub_name: string } | null = null) {
  const server = fakeServer(routes);
  await view.render(<StockSummary screenName="StockSummary" setScreen={setScreen} activeHub={hub} settings={{ enableSizeAndCategory: true }} />);
  await settle();
  return server;
}

describe('stock summary screen', () => {
  it('asks for the active hub, marks a closing below zero, and drills from a group back to it', async () => {
    const server = await open({ 'POST /api/reports/stock': () => ({ success: true, data: LINES }) }, { hub_id: 3, hub_name: 'Sub Godown' });
    expect(server.requests[0].body).toMatchObject({ company_id: '4', hub_id: 3 });
    expect(firstCells()).toEqual(['Cotton Shirt', 'Loose Sugar']);
    expect(view.container.querySelector('td.is-negative')?.textContent).toBe('-3.00');
    expect(view.text()).toContain('Grand Total:');

    await click(button(view.container, 'Groups'));
    expect(firstCells()).toEqual(['📁 Garments', '📁 Grocery']);
    await click(view.container.querySelector('tbody tr.data-row') as HTMLElement);
    expect(firstCells()).toEqual(['Cotton Shirt']);
    expect((view.container.querySelector('input[type="search"]') as HTMLInputElement).value).toBe('Garments');
    await click(button(view.container, '← Back to Groups'));
    expect(view.text()).toContain('📦 Stock Summary (Groups)');
    expect((view.container.querySelector('input[type="search"]') as HTMLInputElement).value).toBe('');
    await click(button(view.container, '← Back'));
    expect(setScreen).toHaveBeenLastCalledWith('Back');
  });

  it('opens an item ledger with the range, runs the balance, and a movement opens its voucher', async () => {
    const server = await open({
      'POST /api/reports/stock': () => ({ success: true, data: LINES }),
      'POST /api/reports/item-ledger': () => ({ success: true, data: MOVEMENTS, opening_balance: 10 }),
    });
    await click(view.container.querySelector('tbody tr.data-row') as HTMLElement);
    await settle();
    const ledgerCall = server.requests.find((request) => request.path === '/api/reports/item-ledger');
    expect(ledgerCall?.body).toEqual({ item_id: 1, from_date: expect.any(String), to_date: expect.any(String) });
    expect(view.text()).toContain('ITEM LEDGER: Cotton Shirt');
    expect(firstCells()).toEqual(['-', '10-04-2025']);
    expect(view.container.querySelectorAll('tbody tr.data-row')[1].lastElementChild?.textContent).toBe('15.00');

    await click(view.container.querySelectorAll('tbody tr.data-row')[1] as HTMLElement);
    expect(setScreen).toHaveBeenLastCalledWith('Purchase', 'VCH-31');
    await click(button(view.container, '← Back to Items'));
    expect(view.text()).toContain('📦 Stock Summary (Items)');
  });

  it.each([
    ['a refusal shows the server\'s message', () => ({ success: false, message: 'No such company' }), '❌ No such company'],
    ['a refusal without message', () => ({ success: false }), '❌ Unknown Error'],
    ['no answer', () => new Error('connection refused'), '❌ Server is offline.'],
  ])('%s and hides the table', async (_case, answer, shown) => {
    await open({ 'POST /api/reports/stock': answer });
    expect(view.text()).toContain(shown);
    expect(view.container.querySelector('table')).toBeNull();
  });

  it('the size filter narrows the items', async () => {
    await open({ 'POST /api/reports/stock': () => ({ success: true, data: LINES }) });
    type(view.container.querySelector('input[aria-label="Size Filter"]') as HTMLInputElement, 'xl');
    await settle();
    expect(firstCells()).toEqual(['Cotton Shirt']);
  });
});
