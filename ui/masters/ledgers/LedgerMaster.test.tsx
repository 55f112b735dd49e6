import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SettingsRecord } from '../../frame/settings';
import { button, click, fakeServer, fieldByLabel, mount, pressKey, settle, submit, type, type Mounted } from '../../frame/testing/dom';
import { listPrompt } from '../../frame/widgets/ListManager';
import { LedgerMaster } from './LedgerMaster';

let view: Mounted;
let alerts: string[];
let confirmAnswer: boolean;
const setScreen = vi.fn();

const groups = [
  { group_name: 'Sundry Debtors', parent_group: 'Current Assets' },
  { group_name: 'Sundry Creditors', parent_group: 'Current Liabilities' },
  { group_name: 'Bank Accounts', parent_group: 'Current Assets' },
  { group_name: 'Sales Accounts', parent_group: null },
];
const ledgers = [
  {
    ledger_id: 11,
    ledger_name: 'Sharma Traders',
    group_name: 'Sundry Debtors',
    mobile_no: '9876543210',
    email: 'a@sharma.in',
    gstin: '23AAACS1234F1Z5',
    registration_type: 'Regular',
    opening_balance: 9000,
    balance_type: 'Dr',
    base_balance: 5000,
    base_type: 'Dr',
    bill_wise_details: '[{"amount":5000,"date":"2025-04-01","ref_no":"OB-1"}]',
  },
  { ledger_id: 12, ledger_name: 'Cash', group_name: 'Cash-in-Hand', opening_balance: 0, balance_type: 'Dr', registration_type: 'Unknown' },
  { ledger_id: 13, ledger_name: 'Gupta Steels', group_name: 'Sundry Creditors', pan_no: 'AAACG1234A', opening_balance: 48000, balance_type: 'Cr' },
];

type Routes = Parameters<typeof fakeServer>[0];

function serve(extra: Routes = {}) {
  return fakeServer({
    'GET /api/ledgers/all/3': () => ({ success: true, data: ledgers, message: '' }),
    'GET /api/ledger-groups/3': () => ({ success: true, data: groups, message: '' }),
    ...extra,
  });
}

beforeEach(() => {
  alerts = [];
  confirmAnswer = true;
  localStorage.clear();
  localStorage.setItem('active_company_id', '3');
  localStorage.setItem('erp_token', 'session-token');
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'confirm').mockImplementation(() => confirmAnswer);
  vi.spyOn(browser, 'reload').mockImplementation(() => {});
  setScreen.mockReset();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
  localStorage.clear();
});

async function open(settings: SettingsRecord = {}) {
  await view.render(<LedgerMaster screenName="LedgerMaster" setScreen={setScreen} settings={settings} />);
  await settle();
}

const field = (label: string) => fieldByLabel(view.container, label);
// The consignee has a "GSTIN / UIN" too; the party's own is under the tax details.
const taxField = (label: string) => fieldByLabel(view.container.querySelector('[aria-label="Tax & Statutory Details"]')!, label);
const rows = () => Array.from(view.container.querySelectorAll('tbody tr')).map((row) => row.querySelector('td:nth-child(2)')?.textContent);
const heading = () => view.container.querySelector('.toolbar-title')?.textContent;
const form = () => view.container.querySelector('form') as HTMLFormElement;
const sectionTitles = () => Array.from(view.container.querySelectorAll('.form-section-title')).map((title) => title.textContent);

describe('the list', () => {
  it('loads ledgers and groups of the active company with the token, sorted by name', async () => {
    const server = serve();
    await open();
    expect(server.requests.map((request) => request.path)).toEqual(['/api/ledgers/all/3', '/api/ledger-groups/3']);
    expect(server.requests[0].headers.get('Authorization')).toBe('Bearer session-token');
    expect(rows()).toEqual(['Cash', 'Gupta Steels', 'Sharma Traders']);
    expect(heading()).toBe('Ledgers: 3/ 3');
    const sharma = view.container.querySelectorAll('tbody tr')[2];
    expect(sharma.textContent).toContain('📞 9876543210');
    expect(sharma.textContent).toContain('✉️ a@sharma.in');
    expect(sharma.textContent).toContain('5,000.00 Dr');
    expect(view.container.querySelectorAll('tbody tr')[1].textContent).toContain('AAACG1234A');
  });

  it('the search narrows the list and the heading; nothing found says so', async () => {
    serve();
    await open();
    type(view.container.querySelector('input[type="search"]')!, '>= 5000');
    expect(rows()).toEqual(['Gupta Steels', 'Sharma Traders']);
    expect(heading()).toBe('Ledgers: 2/ 3');
    type(view.container.querySelector('input[type="search"]')!, 'nobody');
    expect(view.container.querySelector('tbody')?.textContent).toBe('No ledgers match your search.');
  });

  it('a load answered without success leaves the list empty and says nothing', async () => {
    fakeServer({
      'GET /api/ledgers/all/3': () => ({ success: false, message: 'no' }),
      'GET /api/ledger-groups/3': () => new TypeError('Failed to fetch'),
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await open();
    expect(heading()).toBe('Ledgers: 0/ 0');
    expect(alerts).toEqual([]);
  });

  it('arrow keys move the highlight, Enter opens the ledger, a new search clears it', async () => {
    serve();
    await open();
    const highlighted = () => view.container.querySelector('tr.is-highlighted td:nth-child(2)')?.textContent ?? null;
    await pressKey({ key: 'ArrowDown' }, document.body);
    expect(highlighted()).toBe('Cash');
    await pressKey({ key: 'ArrowDown' }, document.body);
    await pressKey({ key: 'ArrowDown' }, document.body);
    await pressKey({ key: 'ArrowDown' }, document.body);
    expect(highlighted()).toBe('Sharma Traders');
    await pressKey({ key: 'ArrowUp' }, document.body);
    expect(highlighted()).toBe('Gupta Steels');

    // Keys typed into the search box stay there.
    const search = view.container.querySelector('input[type="search"]') as HTMLInputElement;
    await pressKey({ key: 'ArrowDown' }, search);
    expect(highlighted()).toBe('Gupta Steels');
    type(search, 'a');
    expect(highlighted()).toBeNull();

    await pressKey({ key: 'ArrowDown' }, document.body);
    await pressKey({ key: 'Enter' }, document.body);
    expect(view.text()).toContain('✏️ Alter Ledger Account');
    expect(field('Ledger Name *').value).toBe('Cash');
  });
});

describe('the form', () => {
  it('a party ledger with a GSTIN: the PAN fills without a call, the save posts the whole record', async () => {
    let posted: Record<string, unknown> = {};
    const server = serve({
      'POST /api/ledgers': ({ init }) => {
        posted = JSON.parse(String(init?.body));
        return { success: true, message: 'Ledger Created' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Ledger'));
    expect(view.text()).toContain('✨ Create New Ledger Account');
    expect(document.activeElement).toBe(field('Ledger Name *'));
    type(field('Ledger Name *'), 'Verma Agencies');
    const before = server.requests.length;
    type(taxField('GSTIN / UIN'), '23aabcv1234k1zl');
    expect(field('PAN Number').value).toBe('AABCV1234K');
    expect(server.requests.length).toBe(before);
    type(field('Opening Bal.'), '2500');
    type(field('Dr/Cr'), 'Cr');
    type(field('City'), 'Indore');
    await submit(form());
    await settle();

    expect(posted).toMatchObject({
      ledger_name: 'Verma Agencies',
      group_name: 'Sundry Debtors',
      gstin: '23aabcv1234k1zl',
      pan_no: 'AABCV1234K',
      opening_balance: 2500,
      balance_type: 'Cr',
      country: 'India',
      state: 'Madhya Pradesh',
      city: 'Indore',
      company_id: 3,
      is_tds_deductible: 0,
      is_msme: false,
      gst_rate: 0,
      shipping_addresses: [],
    });
    expect(server.requests.filter((request) => request.path === '/api/ledgers/all/3')).toHaveLength(2);
    expect(view.text()).toContain('Ledgers: 3/ 3');
    expect(alerts).toEqual([]);
  });

  it('a GSTIN with a wrong check character is named as the user types; a foreign party is not held to it', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Ledger'));
    const problems = () => Array.from(view.container.querySelectorAll('[role="alert"]')).map((note) => note.textContent);
    type(taxField('GSTIN / UIN'), '23AAACB1234F1ZX');
    expect(problems()).toEqual(["⚠️ The GSTIN's last character does not match: please check it for a typing mistake."]);
    type(taxField('GSTIN / UIN'), '23AAACB1234F1Z');
    expect(problems()).toEqual(['⚠️ A GSTIN has exactly 15 characters.']);
    type(taxField('GSTIN / UIN'), '23AAACB1234F1ZH');
    expect(problems()).toEqual([]);
    type(taxField('GSTIN / UIN'), 'VAT-99812');
    expect(problems()).toHaveLength(1);
    type(field('Country'), 'United States');
    expect(problems()).toEqual([]);
  });

  it('altering sends every field as read (bill-wise details too) by PUT, with the own opening', async () => {
    let put: { path: string; body: Record<string, unknown> } | null = null;
    serve({
      'PUT /api/ledgers/11': ({ url, init }) => {
        put = { path: url.pathname, body: JSON.parse(String(init?.body)) };
        return { success: true, message: 'Updated' };
      },
    });
    await open();
    await click(view.container.querySelectorAll('tbody tr')[2] as HTMLElement);
    expect(field('Opening Bal.').value).toBe('5000');
    await submit(form());
    await settle();
    expect(put!.body).toMatchObject({
      ledger_id: 11,
      opening_balance: 5000,
      bill_wise_details: ledgers[0].bill_wise_details,
      group_name: 'Sundry Debtors',
    });
    expect(put!.body).not.toHaveProperty('base_balance');
  });

  it.each<[string, string, string[], string[]]>([
    ['Bank Accounts', 'Bank Accounts', ['🏦 Bank Account Details'], ['Advanced Features', 'Consignee (Ship To)']],
    [
      'Sundry Creditors',
      'Sundry Creditors',
      ['Advanced Features', 'Consignee (Ship To)', '🏢 Multiple Mailing Details'],
      ['🏦 Bank Account Details'],
    ],
    [
      'Sales Accounts',
      'Sales Accounts',
      [],
      ['Advanced Features', 'Consignee (Ship To)', '🏢 Multiple Mailing Details', '🏦 Bank Account Details', '🏷️ Pricing Level'],
    ],
  ])('a ledger under %s', async (_name, group, shown, hidden) => {
    serve();
    await open({ enablePriceLevel: false });
    await click(button(view.container, '+ Create Ledger'));
    type(field('Under Group'), group);
    for (const title of shown) expect(sectionTitles()).toContain(title);
    for (const title of hidden) expect(sectionTitles()).not.toContain(title);
  });

  it('the pricing level shows only with its setting, for parties', async () => {
    serve();
    await open({ enablePriceLevel: true });
    await click(button(view.container, '+ Create Ledger'));
    expect(sectionTitles()).toContain('🏷️ Pricing Level');
    expect(Array.from((field('Pricing Level') as HTMLSelectElement).options).map((option) => option.textContent)).toEqual([
      'Not Applicable (Standard Rate)',
      'Wholesale',
      'Retail',
      'Distributor',
    ]);
  });

  it.each(['', '   '])('a custom group typed as %j is refused with "Name & Group required!"', async (typed) => {
    const server = serve();
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Ledger Name *'), 'Somebody');
    type(field('Under Group'), 'Custom');
    type(view.container.querySelector('input[placeholder="Type Custom Group"]') as HTMLInputElement, typed);
    await submit(form());
    expect(alerts).toEqual(['Name & Group required!']);
    expect(server.requests.some((request) => request.method === 'POST')).toBe(false);
  });

  it('a refusal shows the server\'s message and keeps the form; no answer shows "Server Error!"', async () => {
    let refuse = true;
    serve({
      'POST /api/ledgers': () => (refuse ? { success: false, message: 'Ledger name already exists' } : new TypeError('Failed to fetch')),
    });
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Ledger Name *'), 'Cash');
    await submit(form());
    await settle();
    refuse = false;
    await submit(form());
    await settle();
    expect(alerts).toEqual(['❌ Error: Ledger name already exists', 'Server Error!']);
    expect(field('Ledger Name *').value).toBe('Cash');
  });

  it('a typed country, state and city join the choices for next time', async () => {
    serve({ 'POST /api/ledgers': () => ({ success: true, message: 'ok' }) });
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Ledger Name *'), 'Kathmandu Imports');
    type(field('Country'), 'Custom');
    type(view.container.querySelector('input[placeholder="Type Country"]') as HTMLInputElement, ' Nepal ');
    await submit(form());
    await settle();
    expect(JSON.parse(localStorage.getItem('erp_countries') ?? '[]')).toEqual(['Nepal']);
  });

  it('helper buttons (manage, guess, lookup) stay off the Enter path of the fields', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Ledger'));
    const helpers = Array.from(view.container.querySelectorAll<HTMLButtonElement>('.field-action button'));
    expect(helpers.map((helper) => helper.textContent)).toEqual(
      expect.arrayContaining(['✨ Auto Group', '⚙️ Manage', '⚙️', '🔍 Auto Fill']),
    );
    expect(helpers.every((helper) => helper.tabIndex === -1)).toBe(true);
  });

  it('a typed group the server lacks asks where it goes and is saved with the ledger in one call', async () => {
    const posted: Record<string, unknown>[] = [];
    const server = serve({
      'POST /api/ledgers': ({ init }) => {
        posted.push(JSON.parse(String(init?.body)));
        return { success: true, message: 'Ledger Created' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Ledger Name *'), 'Stall Rent');
    type(field('Under Group'), 'Custom');
    const typed = view.container.querySelector('input[placeholder="Type Custom Group"]') as HTMLInputElement;
    type(typed, 'Sundry Creditors');
    expect(view.text()).not.toContain('New Group Under'); // the server has it
    type(typed, 'Fair Expenses');
    expect(view.text()).toContain('New Group Under');
    // The choice is required: nothing is sent without it.
    expect((field('New Group Under') as HTMLSelectElement).required).toBe(true);
    await submit(form());
    await settle();
    expect(posted).toEqual([]);

    type(field('New Group Under'), 'nature:Expenses');
    await submit(form());
    await settle();
    expect(posted).toHaveLength(1);
    expect(posted[0]).toMatchObject({
      group_name: 'Fair Expenses',
      custom_group: 'Fair Expenses',
      custom_group_parent: '',
      custom_group_primary_type: 'Expenses',
    });
    expect(server.requests.some((request) => request.method === 'POST' && request.path === '/api/ledger-groups')).toBe(false);
    expect(server.requests.filter((request) => request.path === '/api/ledger-groups/3')).toHaveLength(2);
  });

  it('a ledger under a known group sends no placement for a new group', async () => {
    let posted: Record<string, unknown> = {};
    serve({
      'POST /api/ledgers': ({ init }) => {
        posted = JSON.parse(String(init?.body));
        return { success: true, message: 'Ledger Created' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Ledger Name *'), 'Tiwari & Sons');
    await submit(form());
    await settle();
    expect(posted.group_name).toBe('Sundry Debtors');
    expect(posted).not.toHaveProperty('custom_group_parent');
    expect(posted).not.toHaveProperty('custom_group_primary_type');
  });

  it('the "✖" of a typed group goes back to Sundry Debtors', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Under Group'), 'Custom');
    await click(view.container.querySelector('.btn-leave-custom') as HTMLElement);
    expect(field('Under Group').value).toBe('Sundry Debtors');
  });

  it('Exempt taxability saves rate 0 whatever rate was chosen', async () => {
    let posted: Record<string, unknown> = {};
    serve({
      'POST /api/ledgers': ({ init }) => {
        posted = JSON.parse(String(init?.body));
        return { success: true, message: 'ok' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Ledger Name *'), 'Freight Charges');
    type(field('Under Group'), 'Sales Accounts');
    type(field('GST Rate (%)'), '18');
    type(field('Taxability Type'), 'Exempt');
    await submit(form());
    await settle();
    expect(posted.gst_rate).toBe(0);
  });
});

describe('deleting', () => {
  it('asks first, sends the company, and shows a refusal unchanged', async () => {
    const server = serve({ 'DELETE /api/ledgers/13': () => ({ success: false, message: 'Ledger has vouchers' }) });
    vi.mocked(browser.confirm).mockImplementation((message) => {
      alerts.push(`? ${message}`);
      return true;
    });
    await open();
    await click(button(view.container.querySelectorAll('tbody tr')[1] as HTMLElement, '❌ Del'));
    await settle();
    expect(alerts).toEqual(["? Delete Ledger 'Gupta Steels'?", 'Ledger has vouchers']);
    expect(server.requests.find((request) => request.method === 'DELETE')?.path).toBe('/api/ledgers/13?company_id=3');
  });

  it('a declined question sends nothing; a success reloads the list', async () => {
    const server = serve({ 'DELETE /api/ledgers/12': () => ({ success: true, message: 'Deleted' }) });
    await open();
    confirmAnswer = false;
    await click(button(view.container.querySelectorAll('tbody tr')[0] as HTMLElement, '❌ Del'));
    expect(server.requests.some((request) => request.method === 'DELETE')).toBe(false);
    confirmAnswer = true;
    await click(button(view.container.querySelectorAll('tbody tr')[0] as HTMLElement, '❌ Del'));
    await settle();
    expect(server.requests.filter((request) => request.path === '/api/ledgers/all/3')).toHaveLength(2);
    expect(alerts).toEqual([]);
  });
});

describe('helpers of the form', () => {
  async function newLedgerNamed(name: string, settings: SettingsRecord) {
    await open(settings);
    await click(button(view.container, '+ Create Ledger'));
    type(field('Ledger Name *'), name);
  }

  it('the group guess needs a key; a known guess is chosen, another becomes a typed group', async () => {
    let guess = '"bank accounts"';
    let parent = 'Loans (Liability)';
    const server = serve({
      'POST /api/smart/guess-group': () => ({ success: true, group: guess, parent_group: parent, primary_type: 'Liabilities' }),
    });
    await newLedgerNamed('HDFC Current A/c', {});
    await click(button(view.container, '✨ Auto Group'));
    expect(alerts).toEqual(['⚠️ API Key missing in Settings!']);
    view.unmount();
    view = mount();
    alerts = [];

    await newLedgerNamed('HDFC Current A/c', { aiApiKey: 'k-1' });
    await click(button(view.container, '✨ Auto Group'));
    await settle();
    expect(field('Under Group').value).toBe('Bank Accounts');
    expect(server.requests.find((request) => request.method === 'POST')?.body).toEqual({ ledgerName: 'HDFC Current A/c', apiKey: 'k-1' });

    guess = "'Bank OD A/c'";
    await click(button(view.container, '✨ Auto Group'));
    await settle();
    expect((view.container.querySelector('input[placeholder="Type Custom Group"]') as HTMLInputElement).value).toBe('Bank OD A/c');
    expect(alerts).toEqual(['🤖 AI guess: Bank OD A/c']);
    // The guess names its place in the chart: under a group the company has, else its nature.
    expect(field('New Group Under').value).toBe('nature:Liabilities');
    parent = 'Sundry Creditors';
    await click(button(view.container, '✨ Auto Group'));
    await settle();
    expect(field('New Group Under').value).toBe('group:Sundry Creditors');
  });

  it.each<[string, () => unknown, string]>([
    ['a refusal', () => ({ success: false, message: 'quota' }), '❌ AI Error: quota'],
    ['no answer', () => new TypeError('Failed to fetch'), '❌ Backend Error!'],
  ])('the group guess: %s', async (_name, answer, message) => {
    serve({ 'POST /api/smart/guess-group': answer });
    await newLedgerNamed('Rent', { aiApiKey: 'k' });
    await click(button(view.container, '✨ Auto Group'));
    await settle();
    expect(alerts).toEqual([message]);
  });

  it('the GSTIN lookup needs a key, then fills name (if empty), address, state and PAN', async () => {
    const server = serve({
      'GET /api/gstin/27AAPFU0939F1ZV': () => ({
        success: true,
        data: { legal_name: 'Unique Pipes LLP', address: 'MIDC, Pune', state: 'Maharashtra', pan: 'AAPFU0939F' },
      }),
    });
    await newLedgerNamed('', {});
    type(taxField('GSTIN / UIN'), '27AAPFU0939F1ZV');
    await click(button(view.container, '🔍 Auto Fill'));
    expect(alerts).toEqual(['⚠️ GST API KEY MISSING in Settings.']);
    view.unmount();
    view = mount();
    alerts = [];

    await newLedgerNamed('', { gstinApiKey: 'gst-key' });
    type(taxField('GSTIN / UIN'), '27AAPFU0939F1ZV');
    await click(button(view.container, '🔍 Auto Fill'));
    await settle();
    expect(server.requests.at(-1)?.path).toBe('/api/gstin/27AAPFU0939F1ZV?key=gst-key');
    expect(alerts).toEqual(['✅ Details Fetched: Unique Pipes LLP']);
    expect(field('Ledger Name *').value).toBe('Unique Pipes LLP');
    expect(field('Address').value).toBe('MIDC, Pune');
    expect(field('State').value).toBe('Maharashtra');
    expect(field('PAN Number').value).toBe('AAPFU0939F');
  });

  it('a GSTIN answer without an address keeps the address already typed', async () => {
    serve({
      'GET /api/gstin/27AAPFU0939F1ZV': () => ({
        success: true,
        data: { legal_name: '', address: '', state: 'Maharashtra', pan: 'AAPFU0939F' },
      }),
    });
    await newLedgerNamed('Unique Pipes', { gstinApiKey: 'gst-key' });
    type(field('Address'), 'MIDC, Pune');
    type(taxField('GSTIN / UIN'), '27AAPFU0939F1ZV');
    await click(button(view.container, '🔍 Auto Fill'));
    await settle();
    expect(field('Address').value).toBe('MIDC, Pune');
    expect(field('State').value).toBe('Maharashtra');
    expect(field('PAN Number').value).toBe('AAPFU0939F');
  });

  it('the Auto Fill button waits for a full GSTIN', async () => {
    serve();
    await newLedgerNamed('X', { gstinApiKey: 'k' });
    type(taxField('GSTIN / UIN'), '27AAPFU0939F1Z');
    expect(button(view.container, '🔍 Auto Fill').disabled).toBe(true);
  });

  it('an IFSC of 11 characters asks the primary directory, then the fallback', async () => {
    const server = serve({
      'GET /HDFC0000001': () => new TypeError('offline'),
      'GET /api/v1/ifsc/HDFC0000001': () => ({ bank: 'HDFC Bank', branch: 'Indore Main' }),
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await newLedgerNamed('HDFC Bank', {});
    type(field('Under Group'), 'Bank Accounts');
    type(field('IFSC Code'), 'hdfc0000001');
    await settle();
    const outside = server.requests.filter((request) => request.path.includes('HDFC0000001'));
    expect(outside.map((request) => request.path)).toEqual(['/HDFC0000001', '/api/v1/ifsc/HDFC0000001']);
    expect(outside[0].headers.get('Authorization')).toBeNull();
    expect(field('IFSC Code').value).toBe('HDFC0000001');
    expect(field('Bank Name').value).toBe('HDFC Bank');
    expect(field('Branch Name').value).toBe('Indore Main');
  });

  it('a slow directory answer does not land in the next ledger opened meanwhile', async () => {
    serve();
    const answered = globalThis.fetch;
    let deliver: () => void = () => {};
    vi.stubGlobal('fetch', (input: string, init?: RequestInit) =>
      String(input).includes('UTIB0000001')
        ? new Promise<Response>((resolve) => {
            deliver = () => resolve(new Response(JSON.stringify({ BANK: 'Axis Bank', BRANCH: 'Indore' })));
          })
        : answered(input, init),
    );
    await newLedgerNamed('Axis Bank', {});
    type(field('Under Group'), 'Bank Accounts');
    type(field('IFSC Code'), 'UTIB0000001');
    await click(button(view.container, '🗂️ View List'));
    await click(button(view.container, '+ Create Ledger'));
    deliver();
    await settle();
    type(field('Under Group'), 'Bank Accounts');
    expect(field('Bank Name').value).toBe('');
    expect(field('Branch Name').value).toBe('');
  });

  it('with both directories unreachable the form stays as typed and nothing is shown', async () => {
    serve({
      'GET /SBIN0000001': () => new TypeError('offline'),
      'GET /api/v1/ifsc/SBIN0000001': () => new TypeError('offline'),
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await newLedgerNamed('SBI', {});
    type(field('Under Group'), 'Bank Accounts');
    type(field('Bank Name'), 'typed by hand');
    type(field('IFSC Code'), 'sbin0000001');
    await settle();
    expect(field('IFSC Code').value).toBe('sbin0000001');
    expect(field('Bank Name').value).toBe('typed by hand');
    expect(alerts).toEqual([]);
  });
});

describe('list manager', () => {
  it('a new group is created on the server with its nature and parent; the groups load again', async () => {
    let created: unknown = null;
    const server = serve({
      'POST /api/ledger-groups': ({ init }) => {
        created = JSON.parse(String(init?.body));
        return { success: true, message: 'Group created' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Ledger'));
    await click(button(view.container, '⚙️ Manage'));
    const dialog = document.querySelector('[role="dialog"]') as HTMLElement;
    expect(dialog.getAttribute('aria-label')).toBe('⚙️ Manage Ledger Groups');
    type(fieldByLabel(dialog, 'Group Nature (Type)'), 'Liabilities');
    type(fieldByLabel(dialog, 'Parent Group'), 'Sundry Creditors');
    type(dialog.querySelector('input[placeholder="New Group..."]') as HTMLInputElement, ' Transporters ');
    await click(button(dialog, 'Add'));
    await settle();
    expect(created).toEqual({ company_id: 3, group_name: 'Transporters', parent_group: 'Sundry Creditors', primary_type: 'Liabilities' });
    expect(server.requests.filter((request) => request.path === '/api/ledger-groups/3')).toHaveLength(2);
  });

  it('GST rates: add, rename in place and delete after asking; kept in local storage', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Ledger'));
    type(field('Under Group'), 'Sales Accounts');
    const gear = view.container.querySelector('[aria-label="Tax & Statutory Details"] .field-action button') as HTMLElement;
    await click(gear);
    const dialog = document.querySelector('[role="dialog"]') as HTMLElement;
    expect(dialog.getAttribute('aria-label')).toBe('⚙️ Manage GST Rates');
    type(dialog.querySelector('input') as HTMLInputElement, '40');
    await click(button(dialog, 'Add'));
    type(dialog.querySelector('input') as HTMLInputElement, '18');
    await click(button(dialog, 'Add'));
    expect(JSON.parse(localStorage.getItem('erp_gst_rates')!)).toEqual(['0', '5', '12', '18', '28', '40']);

    vi.spyOn(listPrompt, 'ask').mockReturnValueOnce('3').mockReturnValueOnce('   ');
    await click(dialog.querySelector('[aria-label="Rename 12"]') as HTMLElement);
    await click(dialog.querySelector('[aria-label="Rename 5"]') as HTMLElement);
    await click(dialog.querySelector('[aria-label="Delete 28"]') as HTMLElement);
    expect(JSON.parse(localStorage.getItem('erp_gst_rates')!)).toEqual(['0', '5', '3', '18', '40']);
    expect(Array.from((field('GST Rate (%)') as HTMLSelectElement).options).map((option) => option.textContent)).toEqual([
      '0%',
      '0%',
      '5%',
      '3%',
      '18%',
      '40%',
    ]);
  });
});
