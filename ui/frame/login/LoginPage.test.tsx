import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../browser';
import { INITIAL_SETTINGS } from '../settings';
import { button, click, fakeServer, fieldByLabel, mount, settle, submit, type, type Mounted } from '../testing/dom';
import { LoginPage } from './LoginPage';
import { restoreBackupFile } from './RestoreBackupButton';

const sharma = { company_id: 3, company_name: 'sharma traders', financial_year: '2025-26', total_years: 1 };
const unnamed = { company_id: 9 };

let view: Mounted;
let alerts: string[];
const onLoginSuccess = vi.fn();
const setActiveCompany = vi.fn();

beforeEach(() => {
  localStorage.clear();
  alerts = [];
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'reload').mockImplementation(() => {});
  onLoginSuccess.mockReset();
  setActiveCompany.mockReset();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

async function openPage() {
  await view.render(
    <LoginPage
      activeCompany={null}
      setActiveCompany={setActiveCompany}
      onLoginSuccess={onLoginSuccess}
      onCreateCompany={() => {}}
      settings={INITIAL_SETTINGS}
      setSettings={() => {}}
    />,
  );
  await settle();
}

const dialog = () => view.container.querySelector('[role="dialog"]') as HTMLElement;

async function chooseRow(text: string) {
  const row = Array.from(view.container.querySelectorAll('tr')).find((tr) => tr.textContent?.includes(text));
  await click(row as HTMLElement);
}

describe('company table', () => {
  it('lists each company with badge, name, file and year; missing values have their stand-ins', async () => {
    fakeServer({ 'GET /api/companies': () => ({ success: true, data: [sharma, unnamed], message: '' }) });
    await openPage();
    const rows = Array.from(view.container.querySelectorAll('tbody tr')).map((tr) =>
      Array.from(tr.querySelectorAll('td')).map((td) => td.textContent),
    );
    expect(rows).toEqual([
      ['Ssharma tradersCompany_3.db', '2025-26', 'Company_3.db'],
      ['CUnnamed CompanyCompany_9.db', '-', 'Company_9.db'],
    ]);
  });

  it.each([
    ['an empty list', () => ({ success: true, data: [], message: '' })],
    ['a refusal', () => ({ success: false, data: null, message: 'Data folder unreadable' })],
    ['no server', () => new TypeError('Failed to fetch')],
  ])('shows the empty text on %s', async (_title, answer) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    fakeServer({ 'GET /api/companies': answer });
    await openPage();
    expect(view.text()).toContain('No companies found in this location! Create one.');
    expect(view.text()).not.toContain('Loading Companies...');
  });

  it('fills the data path box from the server', async () => {
    fakeServer({
      'GET /api/companies': () => ({ success: true, data: [], message: '' }),
      'GET /api/system/current-path': () => ({ success: true, currentPath: '/home/asha/Tavrello' }),
    });
    await openPage();
    expect((view.container.querySelector('input[aria-label="Data path"]') as HTMLInputElement).value).toBe(
      '/home/asha/Tavrello',
    );
  });
});

describe('login dialog', () => {
  function serveLogin(answer: () => unknown, reset: () => unknown = () => ({ success: true, message: 'Password changed' })) {
    return fakeServer({
      'GET /api/companies': () => ({ success: true, data: [sharma], message: '' }),
      'POST /api/login': answer,
      'POST /api/reset-password': reset,
    });
  }

  async function typeLogin(username: string, password: string) {
    type(fieldByLabel(dialog(), 'Username'), username);
    type(fieldByLabel(dialog(), 'Password'), password);
    await submit(dialog().querySelector('form') as HTMLFormElement);
    await settle();
  }

  it('sends the login for the chosen company and hands over role and permissions', async () => {
    const server = serveLogin(() => ({ success: true, token: 'a.b.c', role: 'Staff', permissions: { screens: ['Sales'] } }));
    await openPage();
    await chooseRow('sharma traders');
    expect(dialog().textContent).toContain('Authorized Login');
    expect(document.activeElement).toBe(fieldByLabel(dialog(), 'Username'));

    await typeLogin('ravi', 'pw');

    expect(server.requests.at(-1)).toMatchObject({
      method: 'POST',
      path: '/api/login',
      body: { username: 'ravi', password: 'pw', company_id: 3 },
    });
    expect(localStorage.getItem('erp_token')).toBe('a.b.c');
    expect(localStorage.getItem('active_company_id')).toBe('3');
    expect(setActiveCompany).toHaveBeenCalledWith(sharma);
    expect(onLoginSuccess).toHaveBeenCalledWith('Staff', { screens: ['Sales'] });
  });

  it.each([
    ['shows the server\'s message', () => ({ success: false, message: 'Invalid username or password' }), 'Invalid username or password'],
    [
      'asks to start the server when it cannot be reached',
      () => new TypeError('Failed to fetch'),
      '❌ Server Offline. Please start the Tavrello accounting server and try again.',
    ],
  ])('on failure %s', async (_title, answer, shown) => {
    serveLogin(answer);
    await openPage();
    await chooseRow('sharma');
    await typeLogin('ravi', 'wrong');
    expect(dialog().querySelector('[role="alert"]')?.textContent).toBe(shown);
    expect(onLoginSuccess).not.toHaveBeenCalled();
    expect(localStorage.getItem('erp_token')).toBeNull();
  });

  it('the eye button shows and masks the password', async () => {
    serveLogin(() => ({ success: false, message: '' }));
    await openPage();
    await chooseRow('sharma');
    const password = fieldByLabel(dialog(), 'Password') as HTMLInputElement;
    expect(password.type).toBe('password');
    await click(button(dialog(), '👁️'));
    expect(password.type).toBe('text');
    await click(button(dialog(), '👀'));
    expect(password.type).toBe('password');
  });

  it('recovers with the PIN, keeping the user name, then returns to an emptied login form', async () => {
    const server = serveLogin(() => ({ success: false, message: '' }));
    await openPage();
    await chooseRow('sharma');
    type(fieldByLabel(dialog(), 'Username'), 'ravi');
    type(fieldByLabel(dialog(), 'Password'), 'forgotten');
    await click(button(dialog(), 'Forgot Password?'));

    expect((fieldByLabel(dialog(), 'Username') as HTMLInputElement).value).toBe('ravi');
    type(fieldByLabel(dialog(), 'System ID (PIN)'), '482913');
    type(fieldByLabel(dialog(), 'New Password'), 'fresh-pass');
    await submit(dialog().querySelector('form') as HTMLFormElement);
    await settle();

    expect(server.requests.at(-1)).toMatchObject({
      path: '/api/reset-password',
      body: { company_id: 3, username: 'ravi', new_password: 'fresh-pass', security_pin: '482913' },
    });
    expect(alerts).toEqual(['Password changed']);
    expect(dialog().textContent).toContain('Forgot Password?');
    expect((fieldByLabel(dialog(), 'Username') as HTMLInputElement).value).toBe('ravi');
    expect((fieldByLabel(dialog(), 'Password') as HTMLInputElement).value).toBe('');
  });

  it('a refused recovery shows the message in the recovery form', async () => {
    serveLogin(
      () => ({ success: false, message: '' }),
      () => ({ success: false, message: 'Wrong recovery PIN' }),
    );
    await openPage();
    await chooseRow('sharma');
    await click(button(dialog(), 'Forgot Password?'));
    type(fieldByLabel(dialog(), 'Username'), 'ravi');
    type(fieldByLabel(dialog(), 'System ID (PIN)'), '000000');
    type(fieldByLabel(dialog(), 'New Password'), 'x');
    await submit(dialog().querySelector('form') as HTMLFormElement);
    await settle();
    expect(dialog().querySelector('[role="alert"]')?.textContent).toBe('Wrong recovery PIN');
    expect(alerts).toEqual([]);
  });

  it('closing and reopening starts the dialog empty', async () => {
    serveLogin(() => ({ success: false, message: 'nope' }));
    await openPage();
    await chooseRow('sharma');
    await typeLogin('ravi', 'pw');
    await click(button(dialog(), '✕'));
    expect(dialog()).toBeNull();

    await chooseRow('sharma');
    expect((fieldByLabel(dialog(), 'Username') as HTMLInputElement).value).toBe('');
    expect(dialog().querySelector('[role="alert"]')).toBeNull();
  });
});

describe('restore backup', () => {
  const file = (name: string) => new File(['PK'], name, { type: 'application/octet-stream' });

  it.each([
    ['upper-case extension', 'books.TAV'],
    ['another kind of file', 'books.zip'],
    ['.tav inside the name only', 'books.tav.bak'],
  ])('refuses a %s without asking the server', async (_title, name) => {
    const server = fakeServer({});
    await restoreBackupFile(file(name));
    expect(alerts).toEqual(['❌ Only Tavrello Backup (.tav) files are allowed!']);
    expect(server.requests).toEqual([]);
  });

  it('does nothing when no file was chosen', async () => {
    const server = fakeServer({});
    await restoreBackupFile(undefined);
    expect(alerts).toEqual([]);
    expect(server.requests).toEqual([]);
  });

  it.each([
    ['success: alerts and reloads', () => ({ success: true, message: 'ok' }), ['✅ Data Restored! Please refresh the page to see your company.'], true],
    ['refusal: alerts the message', () => ({ success: false, message: 'Not a Tavrello backup' }), ['Not a Tavrello backup'], false],
    ['no server', () => new TypeError('Failed to fetch'), ['Server Error during Restore!'], false],
  ])('%s', async (_title, answer, expectedAlerts, reloads) => {
    const server = fakeServer({ 'POST /api/backup/import': answer });
    await restoreBackupFile(file('books.tav'));
    expect(alerts).toEqual(expectedAlerts);
    expect(vi.mocked(browser.reload).mock.calls.length > 0).toBe(reloads);
    const sent = server.requests[0].body as FormData;
    expect((sent.get('backupFile') as File).name).toBe('books.tav');
  });

  it('the button is busy while restoring and the chooser is emptied afterwards', async () => {
    let finish: (answer: Response) => void = () => {};
    vi.stubGlobal(
      'fetch',
      vi.fn((input: string) =>
        input.endsWith('/api/backup/import')
          ? new Promise<Response>((resolve) => (finish = resolve))
          : Promise.resolve(new Response(JSON.stringify({ success: true, data: [], message: '' }))),
      ),
    );
    await openPage();
    const chooser = view.container.querySelector('input[type="file"]') as HTMLInputElement;
    expect(chooser.accept).toBe('.tav');
    Object.defineProperty(chooser, 'files', { value: [file('books.tav')], configurable: true });
    await act(async () => chooser.dispatchEvent(new Event('change', { bubbles: true })));

    const restoreButton = button(view.container, 'Restoring...');
    expect(restoreButton.disabled).toBe(true);
    expect(restoreButton.textContent).toContain('⏳');

    await act(async () => finish(new Response(JSON.stringify({ success: false, message: 'Damaged file' }))));
    await settle();
    expect(alerts).toEqual(['Damaged file']);
    expect(button(view.container, 'Restore Backup').disabled).toBe(false);
    expect(chooser.value).toBe('');
  });
});

describe('data path and folder browser', () => {
  // A Linux server: the drive list is its roots, folders below are names.
  const tree: Record<string, string[]> = {
    '': ['/', '/home/asha'],
    '/home/asha': ['Books', 'Tally'],
    '/home': ['asha'],
    '/home/asha/Books': [],
  };

  function serveFolders() {
    return fakeServer({
      'GET /api/companies': () => ({ success: true, data: [], message: '' }),
      'GET /api/system/current-path': () => ({ success: true, currentPath: '/srv/old' }),
      'POST /api/system/browse-folders': ({ init }) => {
        const path = (JSON.parse(init?.body as string) as { path: string }).path;
        return path in tree
          ? { success: true, folders: tree[path], currentPath: path }
          : { success: false, message: 'Access denied' };
      },
      'POST /api/system/path': () => ({ success: true, message: 'saved' }),
    });
  }

  const folderBrowser = () => view.container.querySelector('[role="dialog"][aria-label="Select Data Path"]') as HTMLElement;
  const entries = () => Array.from(folderBrowser().querySelectorAll('.folder-entry')).map((entry) => entry.textContent);
  const savedPath =
    '✅ Path saved as DEFAULT!\n\nPlease RESTART the software to load companies from this new location.';

  it('walks from the roots into a folder and up again, then sets the path', async () => {
    const server = serveFolders();
    await openPage();
    await click(button(view.container, 'Browse...'));
    await settle();

    expect(folderBrowser().textContent).toContain('📍 This PC (Select Drive)');
    expect(entries()).toEqual(['💽 /', '💽 /home/asha']);
    expect(button(folderBrowser(), 'Set Path').disabled).toBe(true);
    expect(folderBrowser().textContent).not.toContain('↑ Up');

    await click(button(folderBrowser(), '/home/asha'));
    await settle();
    expect(folderBrowser().textContent).toContain('📍 /home/asha');
    expect(entries()).toEqual(['📁 Books', '📁 Tally']);

    await click(button(folderBrowser(), 'Books'));
    await settle();
    expect(folderBrowser().textContent).toContain('No folders inside this path.');

    await click(button(folderBrowser(), '↑ Up'));
    await settle();
    await click(button(folderBrowser(), '↑ Up'));
    await settle();
    expect(folderBrowser().textContent).toContain('📍 /home');
    expect(entries()).toEqual(['📁 asha']);

    await click(button(folderBrowser(), 'Set Path'));
    await settle();
    expect(server.requests.at(-1)).toMatchObject({ path: '/api/system/path', body: { newPath: '/home' } });
    expect(alerts).toEqual([savedPath]);
    expect(folderBrowser()).toBeNull();
    expect((view.container.querySelector('input[aria-label="Data path"]') as HTMLInputElement).value).toBe('/home');
  });

  it('a refused folder alerts and stays where it was', async () => {
    serveFolders();
    await openPage();
    await click(button(view.container, 'Browse...'));
    await settle();
    await click(button(folderBrowser(), '/'));
    await settle();
    expect(alerts).toEqual(['Access Denied or Folder not found!']);
    expect(folderBrowser().textContent).toContain('📍 This PC (Select Drive)');
  });

  it('"Set Path" on the page sends the typed path; an empty one sends nothing', async () => {
    const server = serveFolders();
    await openPage();
    const input = view.container.querySelector('input[aria-label="Data path"]') as HTMLInputElement;
    type(input, '');
    await click(button(view.container, 'Set Path'));
    expect(server.requests.some((r) => r.path === '/api/system/path')).toBe(false);

    type(input, '/data/tavrello');
    await click(button(view.container, 'Set Path'));
    await settle();
    expect(server.requests.at(-1)).toMatchObject({ path: '/api/system/path', body: { newPath: '/data/tavrello' } });
    expect(alerts).toEqual([savedPath]);
  });
});
