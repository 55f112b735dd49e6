import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../frame/browser';
import type { Hub, SetScreen } from '../frame/navigator/screenTypes';
import { button, click, fakeServer, mount, pressKey, settle, type, type Mounted } from '../frame/testing/dom';
import { DaybookReport } from './daybook/DaybookReport';
import { FinalAccounts } from './finalAccounts/FinalAccounts';
import { LedgerReport } from './ledger/LedgerReport';

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  localStorage.setItem('active_company_id', '4');
  setScreen = vi.fn<SetScreen>();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(browser, 'alert').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const ENTRIES = [
  { date: '2025-04-05', vch_no: 'S/001', unique_id: 'u-1', vch_type: 'Sales', party_name: 'Verma Agencies', inward: 1000, outward: 0 },
  { date: '2025-05-02', vch_no: 'P/001', vch_type: 'Payment', party_name: 'Office Rent', inward: 0, outward: 300 },
];

/** The screen with the navigator's range and party kept the way the navigator keeps them. */
function RangeHarness({ screen, hub = null, party = '' }: { screen: 'Daybook' | 'Ledger'; hub?: Hub | null; party?: string }) {
  const [fromDate, setFromDate] = useState('2026-04-01');
  const [toDate, setToDate] = useState('2027-03-31');
  const [selectedParty, setSelectedParty] = useState(party);
  const [reportView, setReportView] = useState('Monthly');
  const range = { fromDate, setFromDate, toDate, setToDate };
  return (
    <>
      {screen === 'Daybook' ? (
        <DaybookReport screenName="DaybookReport" setScreen={setScreen} activeHub={hub} {...range} />
      ) : (
        <LedgerReport
          screenName="LedgerReport"
          setScreen={setScreen}
          {...range}
          selectedParty={selectedParty}
          setSelectedParty={setSelectedParty}
          reportView={reportView}
          setReportView={setReportView}
        />
      )}
      <output data-testid="range">{`${fromDate}..${toDate}|${selectedParty}`}</output>
      <button type="button" onClick={() => setSelectedParty('Cash')}>
        navigator picks Cash
      </button>
    </>
  );
}

const shownRange = () => view.container.querySelector('[data-testid="range"]')?.textContent;
const numbers = () => Array.from(view.container.querySelectorAll('tbody tr.data-row td:nth-child(2)')).map((cell) => cell.textContent);

describe('day book screen', () => {
  it.each([
    [
      'a range handed over wins once, a voucher type becomes the search',
      { erp_shared_from_date: '2025-04-01', erp_shared_to_date: '2025-04-30', erp_daybook_from: '2025-01-01', erp_daybook_to: '2025-12-31', erp_daybook_vch_type: 'Sales' },
      '2025-04-01..2025-04-30',
      'Sales',
    ],
    ['else the day book\'s own range and search', { erp_daybook_from: '2025-01-01', erp_daybook_to: '2025-12-31', erp_daybook_search: 'rent' }, '2025-01-01..2025-12-31', 'rent'],
    ['else the navigator\'s range', {}, '2026-04-01..2027-03-31', ''],
  ])('%s', async (_case, stored, range, search) => {
    for (const [key, value] of Object.entries(stored)) sessionStorage.setItem(key, value);
    const server = fakeServer({ 'GET /api/reports/daybook': () => ({ success: true, data: null, entries: ENTRIES, opening_balance: 0, balance_type: 'Dr' }) });
    await view.render(<RangeHarness screen="Daybook" />);
    await settle();
    const [from, to] = range.split('..');
    expect(server.requests[0].path).toBe(`/api/reports/daybook?company_id=4&from=${from}&to=${to}`);
    expect(shownRange()).toBe(`${range}|`);
    expect((view.container.querySelector('input[type="search"]') as HTMLInputElement).value).toBe(search);
    for (const key of ['erp_shared_from_date', 'erp_shared_to_date', 'erp_daybook_vch_type']) expect(sessionStorage.getItem(key)).toBeNull();
  });

  it('asks for the active hub, opens a voucher by its own id, and a month of the summary by its range', async () => {
    const server = fakeServer({ 'GET /api/reports/daybook': () => ({ success: true, entries: ENTRIES, opening_balance: 100, balance_type: 'Cr' }) });
    await view.render(<RangeHarness screen="Daybook" hub={{ hub_id: 7, hub_name: 'Main Store' }} />);
    await settle();
    expect(server.requests[0].path).toMatch(/&hub_id=7$/);
    expect(numbers()).toEqual(['S/001', 'P/001']);
    expect(view.text()).toContain('900.00 Dr');

    await click(view.container.querySelector('tbody tr.data-row') as HTMLElement);
    expect(setScreen).toHaveBeenLastCalledWith('Sales', 'u-1');

    await click(button(view.container, '← Back'));
    expect(view.text()).toContain('Particulars (Monthly)');
    const may = Array.from(view.container.querySelectorAll('tbody tr.data-row')).find((row) => row.textContent?.startsWith('May 2025'));
    await click(may as HTMLElement);
    await settle();
    expect(server.requests.at(-1)?.path).toBe('/api/reports/daybook?company_id=4&from=2025-05-01&to=2025-05-31&hub_id=7');
    expect(shownRange()).toBe('2025-05-01..2025-05-31|');
    expect((view.container.querySelector('input[type="search"]') as HTMLInputElement).value).toBe('');

    await click(button(view.container, '← Back'));
    await click(button(view.container, '← Back'));
    expect(setScreen).toHaveBeenLastCalledWith('Back');
  });

  it.each([
    ['a refusal', () => ({ success: false, message: 'No such company' })],
    ['no answer', () => new Error('connection refused')],
  ])('%s: an empty table, the opening kept, and nothing to export', async (_case, answer) => {
    fakeServer({ 'GET /api/reports/daybook': answer });
    await view.render(<RangeHarness screen="Daybook" />);
    await settle();
    expect(view.text()).toContain('No transactions found.');
    expect(view.text()).toContain('0.00 Dr');
    await click(button(view.container, '📊 Export'));
    expect(browser.alert).toHaveBeenCalledWith('No data to export!');
  });
});

const STATEMENT = [
  { particulars: 'Opening Balance', opening_balance: 500, balance_type: 'Dr', running_balance: '500.00 Dr', dr: 0, cr: 0 },
  { vch_date: '2025-04-05', vch_no: 'S/001', vch_type: 'Sales', particulars: 'Sales Account', dr: 1000, cr: 0 },
];

describe('ledger statement screen', () => {
  const ledgerRoutes = (statement: () => unknown) => ({
    'GET /api/company/4': () => ({ success: true, data: { company_name: 'Sharma Traders', address: 'MG Road', state: 'Madhya Pradesh', pincode: '452001' } }),
    'GET /api/ledgers/all/4': () => ({ success: true, data: [{ ledger_id: 9, ledger_name: 'Verma Agencies', group_name: 'Sundry Debtors' }, { ledger_id: 1, ledger_name: 'Cash', group_name: 'Cash-in-Hand' }] }),
    'POST /api/reports/ledger': statement,
  });

  it('a party handed over loads at once by name; a party the navigator picks later loads by the list', async () => {
    sessionStorage.setItem('erp_shared_party', 'verma agencies');
    sessionStorage.setItem('erp_shared_from_date', '2025-04-01');
    sessionStorage.setItem('erp_shared_to_date', '2025-06-30');
    const server = fakeServer(ledgerRoutes(() => ({ success: true, data: STATEMENT })));
    await view.render(<RangeHarness screen="Ledger" party="Someone Else" />);
    await settle();
    const statements = () => server.requests.filter((request) => request.path === '/api/reports/ledger');
    expect(statements()).toHaveLength(1);
    expect(statements()[0].body).toEqual({
      company_id: '4',
      party_name: 'verma agencies',
      ledger_id: null,
      from_date: '2025-04-01',
      to_date: '2025-06-30',
      from: '2025-04-01',
      to: '2025-06-30',
    });
    expect(shownRange()).toBe('2025-04-01..2025-06-30|verma agencies');
    expect(['erp_shared_party', 'erp_shared_from_date', 'erp_shared_to_date'].map((key) => sessionStorage.getItem(key))).toEqual([null, null, null]);
    expect(sessionStorage.getItem('erp_ledger_party')).toBe('verma agencies');
    // The monthly summary shows first.
    expect(view.text()).toContain('Particulars (Monthly)');
    expect(view.text()).toContain('Apr 2025');

    await click(button(view.container, 'navigator picks Cash'));
    await settle();
    expect(statements()).toHaveLength(2);
    expect(statements()[1].body).toMatchObject({ party_name: 'Cash', ledger_id: 1 });
    expect(view.container.querySelector('.report-caption-title')?.textContent).toBe('Cash');
  });

  it('View without a party asks for one; a refusal shows the server\'s message', async () => {
    const server = fakeServer(ledgerRoutes(() => ({ success: false, message: 'No ledger by that name.' })));
    await view.render(<RangeHarness screen="Ledger" />);
    await settle();
    await click(button(view.container, 'View'));
    expect(browser.alert).toHaveBeenLastCalledWith('Please select a Party!');
    expect(server.requests.some((request) => request.path === '/api/reports/ledger')).toBe(false);

    await click(button(view.container, 'navigator picks Cash'));
    await settle();
    expect(browser.alert).toHaveBeenLastCalledWith('No ledger by that name.');
    expect(view.text()).toContain('No transactions found.');
  });

  describe('party field', () => {
    const refusal = "No ledger named 'verma' was found. Choose a party from the list.";
    const knownOnly = ({ init }: { init?: RequestInit }) =>
      JSON.parse(String(init?.body)).party_name === 'Verma Agencies' ? { success: true, data: STATEMENT } : { success: false, message: refusal };
    const field = () => view.container.querySelector('input[placeholder="Search Party..."]') as HTMLInputElement;
    const heading = () => view.container.querySelector('.report-caption-title')?.textContent;
    const litOption = () => view.container.querySelector('[role="option"][aria-selected="true"]')?.textContent;
    const blurAndWait = async () => {
      await act(async () => field().blur());
      await act(async () => new Promise((resolve) => setTimeout(resolve, 250)));
    };

    it('Arrow Down and Enter pick from the list; the text typed before is spent by the pick', async () => {
      const server = fakeServer(ledgerRoutes(knownOnly as () => unknown));
      await view.render(<RangeHarness screen="Ledger" />);
      await settle();
      await act(async () => field().focus());
      type(field(), 'verma');
      await pressKey({ key: 'ArrowDown' }, field());
      expect(litOption()).toContain('Verma Agencies');
      await pressKey({ key: 'Enter' }, field());
      expect(shownRange()).toMatch(/\|Verma Agencies$/);
      expect(heading()).toBe('Verma Agencies');

      await blurAndWait();
      expect(heading()).toBe('Verma Agencies');
      expect(shownRange()).toMatch(/\|Verma Agencies$/);
      await click(button(view.container, 'View'));
      await settle();
      const asked = server.requests.filter((request) => request.path === '/api/reports/ledger');
      expect(asked.map((request) => (request.body as { party_name: string }).party_name)).toEqual(['Verma Agencies']);
      expect(browser.alert).not.toHaveBeenCalled();
      expect(sessionStorage.getItem('erp_ledger_party')).toBe('Verma Agencies');
    });

    it('a name typed that is no ledger is tried by View, but neither shown nor opened again', async () => {
      const server = fakeServer(ledgerRoutes(knownOnly as () => unknown));
      await view.render(<RangeHarness screen="Ledger" />);
      await settle();
      await act(async () => field().focus());
      type(field(), 'verma');
      await blurAndWait();
      expect(field().value).toBe('verma');
      expect(heading()).toBe('PARTY NAME');
      expect(shownRange()).toMatch(/\|$/);
      await click(button(view.container, 'View'));
      await settle();
      expect(browser.alert).toHaveBeenLastCalledWith(refusal);
      expect(heading()).toBe('PARTY NAME');
      expect(sessionStorage.getItem('erp_ledger_party')).toBeNull();

      // Opened again: nothing is replayed.
      view.unmount();
      view = mount();
      const before = server.requests.length;
      await view.render(<RangeHarness screen="Ledger" />);
      await settle();
      expect(server.requests.slice(before).some((request) => request.path === '/api/reports/ledger')).toBe(false);
      expect(browser.alert).toHaveBeenCalledTimes(1);
    });

    it('a name typed that is a ledger in another case is chosen as the ledger', async () => {
      fakeServer(ledgerRoutes(knownOnly as () => unknown));
      await view.render(<RangeHarness screen="Ledger" />);
      await settle();
      await act(async () => field().focus());
      type(field(), 'verma agencies');
      await blurAndWait();
      expect(shownRange()).toMatch(/\|Verma Agencies$/);
      expect(heading()).toBe('Verma Agencies');
    });
  });

  it.each([
    ['WhatsApp, prompt cancelled', '📱 WA', { confirm: true, prompt: null }, false],
    ['WhatsApp, question declined', '📱 WA', { confirm: false, prompt: '919876543210' }, false],
    ['WhatsApp, number given', '📱 WA', { confirm: true, prompt: '919876543210' }, true],
    ['e-mail, address given', '📧 Email', { confirm: true, prompt: 'accounts@verma.in' }, true],
  ])('%s', async (_case, label, answers, sent) => {
    const sends: unknown[] = [];
    fakeServer({
      ...ledgerRoutes(() => ({ success: true, data: STATEMENT })),
      'POST /api/smart/send-whatsapp-statement': ({ init }) => {
        sends.push(JSON.parse(String(init?.body)));
        return { success: false, message: 'WhatsApp is not linked yet.' };
      },
      'POST /api/smart/send-email-statement': ({ init }) => {
        sends.push(JSON.parse(String(init?.body)));
        return { success: true, message: 'Statement sent.' };
      },
    });
    vi.spyOn(browser, 'confirm').mockReturnValue(answers.confirm);
    vi.spyOn(browser, 'prompt').mockReturnValue(answers.prompt);
    sessionStorage.setItem('erp_shared_party', 'Verma Agencies');
    await view.render(<RangeHarness screen="Ledger" />);
    await settle();
    await click(button(view.container, label));
    await settle();
    expect(sends).toHaveLength(sent ? 1 : 0);
    if (!sent) return;
    expect(sends[0]).toMatchObject({ party_name: 'Verma Agencies', amount: 1500, balance_type: 'Dr', ledger_id: 9 });
    if (label === '📱 WA') {
      expect(sends[0]).toMatchObject({ phone: '919876543210' });
      expect(browser.alert).toHaveBeenLastCalledWith('❌ Error: WhatsApp is not linked yet.');
    } else {
      expect(sends[0]).toMatchObject({ email: 'accounts@verma.in' });
      expect(browser.alert).toHaveBeenLastCalledWith('📧 Statement sent.');
    }
  });
});

describe('final accounts screen', () => {
  const company = { company_id: 4, company_name: 'Sharma Traders', financial_year: '2025-26', total_years: 1, company_type: 'Non-Trading' };
  const DATA = {
    trialBalance: [{ particulars: 'Verma Agencies', amount: 1000, type: 'Dr' }],
    pnl: { trading: { left: [], right: [] }, pnl: { left: [], right: [] }, grossProfit: 0, netProfit: -5000 },
    balanceSheet: { liabilities: [], assets: [{ name: 'Verma Agencies', amount: 1000 }], total: 1000 },
    cashFlow: [],
    fundFlow: [],
  };

  async function show() {
    await view.render(<FinalAccounts screenName="FinalAccounts" setScreen={setScreen} activeCompany={company} activeHub={null} setSelectedParty={vi.fn()} />);
    await settle();
  }

  it.each([
    ['a refusal shows its message', () => ({ success: false, message: 'Company file is locked.' }), 'Company file is locked.'],
    ['an answer without the fund flow is a server that did not answer', () => ({ success: true, data: { ...DATA, fundFlow: undefined } }), 'offline'],
    ['no answer at all', () => new Error('connection refused'), 'offline'],
  ])('%s', async (_case, answer, text) => {
    fakeServer({ 'POST /api/reports/final-accounts': answer, 'GET /api/ledgers/all/4': () => ({ success: true, data: [] }) });
    await show();
    expect(view.text()).toContain('❌ Error');
    expect(view.text()).toContain(text);
    await click(button(view.container, 'Go Back'));
    expect(setScreen).toHaveBeenLastCalledWith('Back');
  });

  it('asks for the range with the hub "ALL", places a line by the ledger list, and opens its ledger with the range handed over', async () => {
    sessionStorage.setItem('erp_fa_from_date', '2025-04-01');
    sessionStorage.setItem('erp_fa_to_date', '2025-09-30');
    const server = fakeServer({
      'POST /api/reports/final-accounts': () => ({ success: true, data: DATA }),
      'GET /api/ledgers/all/4': () => ({ success: true, data: [{ ledger_name: 'Verma Agencies', group_name: 'Sundry Debtors' }] }),
    });
    await show();
    expect(server.requests[0].body).toEqual({ company_id: '4', from_date: '2025-04-01', to_date: '2025-09-30', hub_id: 'ALL' });
    expect(server.requests[0].headers.get('Authorization')).toBe('Bearer token-1');
    expect(server.requests[1].path).toBe('/api/ledgers/all/4');
    expect(view.text()).toContain('Income & Expenditure');

    const row = (name: string) =>
      Array.from(view.container.querySelectorAll<HTMLElement>('tr[data-fa-row]')).find((element) => element.querySelector('.fa-name')?.textContent === name);
    await click(row('Current Assets') as HTMLElement);
    await click(row('Sundry Debtors') as HTMLElement);
    await click(row('Verma Agencies') as HTMLElement);
    expect(setScreen).toHaveBeenLastCalledWith('LedgerReport', null, 'Verma Agencies');
    expect(['erp_shared_from_date', 'erp_shared_to_date', 'erp_shared_party'].map((key) => sessionStorage.getItem(key))).toEqual([
      '2025-04-01',
      '2025-09-30',
      'Verma Agencies',
    ]);

    await click(button(view.container, 'Income & Expenditure'));
    expect(view.text()).toContain('By Net Loss');
    expect(sessionStorage.getItem('erp_fa_tab')).toBe('PnL');
  });

  it('shows the trial balance in a Debit and a Credit column, groups netted, both totals at the foot', async () => {
    sessionStorage.setItem('erp_fa_tab', 'TrialBalance');
    const trialBalance = [
      { particulars: 'Input IGST', amount: 4740, type: 'Dr', group: 'Duties & Taxes' },
      { particulars: 'Output CGST', amount: 423, type: 'Cr', group: 'Duties & Taxes' },
      { particulars: 'Output SGST', amount: 423, type: 'Cr', group: 'Duties & Taxes' },
      { particulars: 'Sales Account', amount: 3894, type: 'Cr', group: 'Sales Accounts' },
    ];
    fakeServer({
      'POST /api/reports/final-accounts': () => ({ success: true, data: { ...DATA, trialBalance, trialBalanceTotals: { debit: 4740, credit: 4740 } } }),
      'GET /api/ledgers/all/4': () => ({ success: true, data: [] }),
    });
    await show();
    const table = view.container.querySelector('table[aria-label="Particulars"]') as HTMLElement;
    const cells = (row: Element | null) => Array.from(row?.querySelectorAll('th, td') ?? []).map((cell) => cell.textContent);
    expect(cells(table.querySelector('thead tr'))).toEqual(['Particulars', 'Debit (₹)', 'Credit (₹)']);
    const groupRow = (name: string) =>
      Array.from(table.querySelectorAll('tr[data-fa-row]')).find((row) => row.querySelector('.fa-name')?.textContent === name) ?? null;
    expect(cells(groupRow('Current Liabilities'))).toEqual(['▶Current Liabilities', '3,894.00', '']);
    expect(cells(groupRow('Sales Accounts'))).toEqual(['▶Sales Accounts', '', '3,894.00']);
    expect(cells(table.querySelector('tfoot tr'))).toEqual(['Grand Total', '₹ 4,740.00', '₹ 4,740.00']);
  });
});
