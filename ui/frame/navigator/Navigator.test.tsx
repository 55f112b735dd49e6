import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../browser';
import { ServerConnectionContext, type ServerConnection } from '../serverConnection';
import {
  button,
  click,
  fakeServer,
  fakeToken,
  fieldByLabel,
  hoursFromNow,
  mount,
  pressKey,
  settle,
  submit,
  type,
  type Mounted,
} from '../testing/dom';
import { Navigator } from './Navigator';

const connection: ServerConnection = {
  serverAddress: '127.0.0.1',
  addressInput: '',
  setAddressInput: () => {},
  lanPanelOpen: false,
  setLanPanelOpen: () => {},
};

const sharma = { company_id: 1, company_name: 'Sharma Traders', financial_year: '2025-26', total_years: 1, company_type: 'Trading' };
const verma = { company_id: 2, company_name: 'Verma Industries', financial_year: '2025-26', total_years: 2, company_type: 'Manufacturing' };

let view: Mounted;
let alerts: string[];

interface LoginAnswer {
  token?: string;
  role?: string;
  permissions?: unknown;
}

// The login answer is read at each call, so a test can change it between logins.
function serve(login: LoginAnswer, settings: Record<number, Record<string, unknown>> = {}) {
  return fakeServer({
    'GET /api/companies': () => ({ success: true, data: [sharma, verma], message: '' }),
    'GET /api/system/current-path': () => ({ success: true, currentPath: '/srv/tavrello' }),
    'POST /api/login': () => ({ success: true, message: 'Welcome', ...login }),
    'GET /api/settings/1': () => ({ success: true, data: settings[1] ?? {}, message: '' }),
    'GET /api/settings/2': () => ({ success: true, data: settings[2] ?? {}, message: '' }),
    'GET /api/company/1': () => ({ success: true, data: { ...sharma, state: 'Delhi' }, message: '' }),
  });
}

async function openNavigator(pathname = '/') {
  await view.render(
    <ServerConnectionContext.Provider value={connection}>
      <Navigator pathname={pathname} />
    </ServerConnectionContext.Provider>,
  );
  await settle();
}

async function logIn(companyName = 'Sharma Traders') {
  const row = Array.from(view.container.querySelectorAll('tr')).find((tr) => tr.textContent?.includes(companyName));
  await click(row as HTMLElement);
  const dialog = view.container.querySelector('[role="dialog"]') as HTMLElement;
  type(fieldByLabel(dialog, 'Username'), 'admin');
  type(fieldByLabel(dialog, 'Password'), 'secret');
  await submit(dialog.querySelector('form') as HTMLFormElement);
  await settle();
}

const key = (init: KeyboardEventInit) => pressKey(init, document.body);
const shownScreen = () => view.container.querySelector('main')?.getAttribute('aria-label');

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  alerts = [];
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'reload').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
  document.documentElement.classList.remove('dark');
});

describe('login and the session check', () => {
  it('logs in, stores token and company, and shows the home screen', async () => {
    const token = fakeToken({ sub: 'admin', exp: hoursFromNow(8) });
    serve({ token, role: 'Admin', permissions: null });
    await openNavigator();
    expect(view.text()).toContain('Sharma Traders');

    await logIn();

    expect(shownScreen()).toBe('Dashboard');
    await click(button(view.container, '☰'));
    expect(view.text()).toContain('Role: Admin | Company: Sharma Traders');
    expect(localStorage.getItem('erp_token')).toBe(token);
    expect(localStorage.getItem('active_company_id')).toBe('1');
    expect(alerts).toEqual([]);
  });

  it('a login answer without a token is followed at once by the session alert and the login', async () => {
    serve({ role: 'Admin', permissions: null });
    await openNavigator();

    await logIn();

    expect(alerts).toEqual(['🔒 Session Expired! Please login again to continue.']);
    expect(view.container.querySelector('table')).not.toBeNull();
    expect(localStorage.getItem('erp_token')).toBeNull();
  });

  it('a token that expires while logged in is caught at the next screen change', async () => {
    serve({ token: fakeToken({ exp: hoursFromNow(8) }), role: 'Admin', permissions: null });
    await openNavigator();
    await logIn();
    localStorage.setItem('erp_token', fakeToken({ exp: hoursFromNow(-1) }));

    await key({ key: 'F8', code: 'F8' });
    await settle();

    expect(alerts).toEqual(['🔒 Session Expired! Please login again to continue.']);
    expect(localStorage.getItem('erp_token')).toBeNull();
    expect(view.container.querySelector('table')).not.toBeNull();
  });

  it('a login after dropping the company on SelectCompany is checked as well', async () => {
    const login: LoginAnswer = { token: fakeToken({ exp: hoursFromNow(8) }), role: 'Admin', permissions: null };
    serve(login);
    await openNavigator();
    await logIn();
    await click(button(view.container, '☰'));
    await click(button(view.container, '🔄 Switch Company'));
    await settle();
    await click(button(view.container, '+ Create New Company'));
    await settle();
    expect(view.text()).toContain('Database File');

    localStorage.removeItem('erp_token');
    delete login.token;
    await logIn();

    expect(alerts).toEqual(['🔒 Session Expired! Please login again to continue.']);
    expect(view.container.querySelector('table')).not.toBeNull();
  });

  it('Escape closes the login dialog', async () => {
    serve({});
    await openNavigator();
    const row = Array.from(view.container.querySelectorAll('tr')).find((tr) => tr.textContent?.includes('Sharma'));
    await click(row as HTMLElement);
    expect(view.container.querySelector('[role="dialog"]')).not.toBeNull();
    await pressKey({ key: 'Escape', code: 'Escape' });
    expect(view.container.querySelector('[role="dialog"]')).toBeNull();
  });

  it('logging out returns to the login; the keys stop working there', async () => {
    serve({ token: fakeToken({ exp: hoursFromNow(8) }), role: 'Admin', permissions: null });
    await openNavigator();
    await logIn();

    await click(button(view.container, '🚪 Quit'));
    expect(localStorage.getItem('erp_token')).toBeNull();
    const event = await key({ key: 'F8', code: 'F8' });
    expect(event.defaultPrevented).toBe(false);
    expect(view.text()).toContain('Select Company');
  });
});

describe('screens and keys after login', () => {
  async function loggedInAs(login: LoginAnswer, companyName = 'Sharma Traders') {
    serve({ token: fakeToken({ exp: hoursFromNow(8) }), ...login });
    await openNavigator();
    await logIn(companyName);
  }

  it('F8 opens Sales; F9 moves the same module to Purchase; Escape goes back and sets the menu mark', async () => {
    await loggedInAs({ role: 'Admin' });

    await key({ key: 'F8', code: 'F8' });
    const salesView = view.container.querySelector('main');
    expect(shownScreen()).toBe('Sales');

    await key({ key: 'F9', code: 'F9' });
    expect(shownScreen()).toBe('Purchase');
    // One module serves both names: the same element, new properties.
    expect(view.container.querySelector('main')).toBe(salesView);

    const escape = await key({ key: 'Escape', code: 'Escape' });
    expect(escape.defaultPrevented).toBe(true);
    expect(shownScreen()).toBe('Sales');
    expect(sessionStorage.getItem('erp_open_menu_on_back')).toBe('true');
  });

  it('a key opens a screen only for a user who passes its gate', async () => {
    await loggedInAs({ role: 'Staff', permissions: { screens: ['Sales'] } });

    const refused = await key({ key: 'F9', code: 'F9' });
    expect(refused.defaultPrevented).toBe(false);
    expect(shownScreen()).toBe('Dashboard');

    await key({ key: 'u', code: 'KeyU', altKey: true });
    expect(shownScreen()).toBe('Dashboard');

    await key({ key: 'F8', code: 'F8' });
    expect(shownScreen()).toBe('Sales');
  });

  it('Ctrl+M opens manufacturing only for a manufacturing company', async () => {
    await loggedInAs({ role: 'Admin' });
    // On a trading company Ctrl+M only opens the dashboard's menu.
    await key({ key: 'm', code: 'KeyM', ctrlKey: true });
    expect(shownScreen()).toBe('Dashboard');
    expect(view.text()).toContain('Gateway of');

    await click(button(view.container, '🔄 Switch Company'));
    await settle();
    await click(button(view.container, 'Verma Industries'));
    await settle();
    expect(localStorage.getItem('active_company_id')).toBe('2');

    await key({ key: 'm', code: 'KeyM', ctrlKey: true });
    expect(shownScreen()).toBe('Manufacturing');
  });

  it('a screen\'s own window listener runs first and can hold a key back', async () => {
    await loggedInAs({ role: 'Admin' });
    const holdBack = (event: KeyboardEvent) => event.key === 'F8' && event.stopPropagation();
    window.addEventListener('keydown', holdBack, true);
    try {
      await key({ key: 'F8', code: 'F8' });
      expect(shownScreen()).toBe('Dashboard');
    } finally {
      window.removeEventListener('keydown', holdBack, true);
    }
  });

  it('F11 opens the company profile of the active company', async () => {
    await loggedInAs({ role: 'Admin' });
    await key({ key: 'F11', code: 'F11' });
    await settle();
    expect(shownScreen()).toBe('CompanyProfile');
    expect(view.text()).toContain('Company Alteration (F11)');
    expect((fieldByLabel(view.container, 'Company Name') as HTMLInputElement).value).toBe('Sharma Traders');
  });
});

describe('what the window shows', () => {
  it('dark mode follows the settings record of the active company', async () => {
    serve({ token: fakeToken({ exp: hoursFromNow(8) }), role: 'Admin' }, { 1: { darkMode: false }, 2: { darkMode: true } });
    await openNavigator();
    expect(document.documentElement.classList.contains('dark')).toBe(false);

    await logIn('Verma Industries');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
  });

  it('a catalogue link shows only the public catalogue view', async () => {
    serve({});
    await openNavigator('/catalog/share/42');
    expect(view.text()).toContain('Company ID: 42');
    expect(view.text()).toContain('The public catalogue is not published for this company yet.');
    expect(view.container.querySelector('table')).toBeNull();
  });

  it('"✨ Create Company" opens the profile in creation mode; Back returns to a fresh login page', async () => {
    const server = serve({});
    await openNavigator();
    await click(button(view.container, 'Create Company'));
    expect(view.text()).toContain('✨ Create New Company');
    expect(view.text()).toContain('🔐 Administrator Security');

    await pressKey({ key: 'Escape', code: 'Escape' });
    await settle();
    expect(view.text()).toContain('Select Company');
    expect(server.requests.filter((r) => r.path === '/api/companies')).toHaveLength(2);
  });
});
