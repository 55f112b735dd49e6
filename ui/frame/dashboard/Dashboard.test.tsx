import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UserPermissions } from '../menu/gates';
import type { Hub, SetScreen } from '../navigator/screenTypes';
import { button, click, fakeServer, mount, pressKey, settle, type Mounted } from '../testing/dom';
import { Dashboard } from './Dashboard';

const company = { company_id: 4, company_name: 'Sharma Traders', financial_year: '2025-26', total_years: 1, company_type: 'Trading' };
const SUMMARY = {
  totalSales: 123456.5,
  totalPurchase: 800,
  cashInHand: 50,
  bankAccounts: 1000,
  sundryDebtors: 70,
  sundryCreditors: 30,
  recentActivity: [
    { date: '2025-06-12T00:00:00', type: 'Sales', party: 'Verma Agencies', amount: 11800 },
    { date: '2025-06-10', type: 'Receipt', party: 'Unknown', amount: 500 },
  ],
  monthlyTrend: [{ month: 'Jun', sales: 11800, purchase: 0 }],
};
const ALERTS = [
  { id: 1, type: 'Critical', icon: '📦', title: 'Negative stock', msg: '2 items below zero', itemsList: [{ item_name: 'Steel Rod', current_stock: -4 }, { item_name: 'Cement', current_stock: 0 }] },
];

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;

interface Options {
  role?: string;
  permissions?: UserPermissions | null;
  settings?: Record<string, unknown>;
}

function Harness({ role = 'Admin', permissions = null, settings = {} }: Options) {
  const [activeHub, setActiveHub] = useState<Hub | null>(null);
  return (
    <>
      <Dashboard
        screenName="Dashboard"
        setScreen={setScreen}
        activeCompany={company}
        userRole={role}
        userPermissions={permissions}
        settings={settings}
        activeHub={activeHub}
        setActiveHub={setActiveHub}
        onLogout={() => {}}
      />
      <output data-testid="hub">{activeHub ? String(activeHub.hub_id) : ''}</output>
    </>
  );
}

async function show(options: Options = {}) {
  await view.render(<Harness {...options} />);
  await settle();
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  setScreen = vi.fn<SetScreen>();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const key = (init: KeyboardEventInit) => pressKey(init, document.body);

describe('dashboard figures', () => {
  it('shows the summary: totals in Indian grouping, the latest voucher as the current date, the recent vouchers', async () => {
    const server = fakeServer({
      'GET /api/dashboard/summary': () => ({ success: true, data: SUMMARY, message: '' }),
      'GET /api/smart/business-alerts': () => ({ success: true, data: ALERTS, message: '' }),
    });
    await show();

    expect(view.text()).toContain('₹ 1,23,456.50');
    expect(view.text()).toContain('Current Date12 Jun 2025');
    expect(view.text()).toContain('Negative stock');
    const summary = server.requests.find((request) => request.path.startsWith('/api/dashboard/summary'));
    expect(summary?.path).toMatch(/company_id=4&from=\d{4}-04-01&to=\d{4}-03-31$/);
    expect(summary?.headers.get('Content-Type')).toBe('application/json');
    expect(summary?.headers.get('Authorization')).toBe('Bearer token-1');
    const alerts = server.requests.find((request) => request.path.startsWith('/api/smart/business-alerts'));
    expect(alerts?.path).toBe('/api/smart/business-alerts?company_id=4');
    expect(alerts?.headers.get('Content-Type')).toBeNull();

    await click(button(view.container, 'Verma Agencies'));
    expect(setScreen).toHaveBeenLastCalledWith('LedgerReport', null, 'Verma Agencies');
    expect(Array.from(view.container.querySelectorAll('button')).some((b) => b.textContent === 'Unknown')).toBe(false);

    await click(button(view.container, '▼ View 2 Items'));
    expect(view.text()).toContain('Steel Rod :');
    await click(button(view.container, '▲ Hide Items'));
    expect(view.text()).not.toContain('Steel Rod :');
  });

  it.each([
    ['a refusal (the call is not there)', () => ({ success: false, data: null, message: 'Not found' }), 'No recent entries.'],
    ['no answer at all', () => new Error('connection refused'), 'Loading Data...'],
  ])('%s: zeros, the table says so, nothing but the console hears of it', async (_title, answer, tableNote) => {
    fakeServer({ 'GET /api/dashboard/summary': answer, 'GET /api/smart/business-alerts': answer });
    await show();
    expect(view.text()).toContain('Total Sales ₹ 0.00');
    expect(view.text()).toContain(tableNote);
    expect(view.text()).not.toContain('AI Vizor');
    expect(console.warn).toHaveBeenCalled();
  });
});

describe('permissions on the dashboard', () => {
  it.each<[string, Options, boolean]>([
    ['Admin', {}, true],
    ['staff with Registers', { role: 'Staff', permissions: { screens: ['Registers'] } }, true],
    ['staff without Registers', { role: 'Staff', permissions: { screens: ['Sales'] } }, false],
  ])('%s: totals open the registers, and R works, only with Registers', async (_title, options, allowed) => {
    fakeServer({});
    await show(options);
    const totals = button(view.container, 'Total Sales');
    expect(totals.disabled).toBe(!allowed);
    await click(totals);
    await key({ key: 'r', code: 'KeyR' });
    expect(setScreen.mock.calls.filter(([name]) => name === 'Registers')).toHaveLength(allowed ? 2 : 0);
  });
});

describe('hubs', () => {
  it('an Admin with smart hubs gets the consolidated view first and active; the summary asks for it', async () => {
    const server = fakeServer({
      'GET /api/hubs/all/4': () => ({ success: true, data: [{ hub_id: 7, hub_name: 'Main Store', hub_type: 'Branch / Main Store' }], message: '' }),
    });
    await show({ settings: { enableSmartHubs: true } });
    expect(view.container.querySelector('[data-testid="hub"]')?.textContent).toBe('ALL');
    expect(view.text()).toContain('🌐 All Branches (Consolidated)');
    expect(server.requests.some((request) => request.path.endsWith('hub_id=ALL'))).toBe(true);

    await click(button(view.container, 'Active Hub / Location'));
    expect(view.text()).toContain('Select Working Hub');
    await click(button(view.container, 'Main Store'));
    expect(view.container.querySelector('[data-testid="hub"]')?.textContent).toBe('7');
    await settle();
    expect(server.requests.some((request) => request.path.endsWith('hub_id=7'))).toBe(true);
  });

  it('staff get the hubs without the consolidated view; without the setting nothing is asked', async () => {
    const server = fakeServer({
      'GET /api/hubs/all/4': () => ({ success: true, data: [{ hub_id: 7, hub_name: 'Main Store', hub_type: 'Branch' }], message: '' }),
    });
    await show({ role: 'Staff', permissions: { screens: [] }, settings: { enableSmartHubs: true } });
    expect(view.container.querySelector('[data-testid="hub"]')?.textContent).toBe('7');
    view.unmount();
    view = mount();
    server.requests.length = 0;
    await show();
    expect(server.requests.some((request) => request.path.startsWith('/api/hubs'))).toBe(false);
    expect(view.text()).not.toContain('Active Hub / Location');
  });
});

describe('the menu', () => {
  it.each([
    ['"true" opens the menu once and is forgotten', 'true', true],
    ['anything else leaves it closed', 'yes', false],
  ])('the back mark: %s', async (_title, mark, open) => {
    sessionStorage.setItem('erp_open_menu_on_back', mark);
    fakeServer({});
    await show();
    expect(view.text().includes('Gateway of')).toBe(open);
    expect(sessionStorage.getItem('erp_open_menu_on_back')).toBeNull();
  });

  it('choosing an entry closes the menu and opens its screen; Alt+E is the MSME report and stops there', async () => {
    fakeServer({});
    await show({ settings: { enableMsmeTracking: true } });
    await key({ key: 'm', code: 'KeyM', altKey: true });
    expect(view.text()).toContain('Role: Admin | Company: Sharma Traders');
    await click(button(view.container, '📘 Ledger Master'));
    expect(setScreen).toHaveBeenLastCalledWith('LedgerMaster');
    expect(view.text()).not.toContain('Gateway of');

    let reachedLater = false;
    const later = () => (reachedLater = true);
    document.addEventListener('keydown', later, true);
    try {
      const event = await key({ key: 'e', code: 'KeyE', altKey: true });
      expect(event.defaultPrevented).toBe(true);
    } finally {
      document.removeEventListener('keydown', later, true);
    }
    expect(setScreen).toHaveBeenLastCalledWith('MsmeReport');
    expect(reachedLater).toBe(false);
  });
});
