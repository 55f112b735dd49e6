import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SettingsRecord } from '../../frame/settings';
import { button, click, fakeServer, fieldByLabel, mount, settle, type, type Mounted } from '../../frame/testing/dom';
import { Settings } from './Settings';
import { addPriceLevel, catalogueWhatsappNumber, renamePriceLevel } from './settingsForm';

const MASK = '••••••••';
let view: Mounted;
let alerts: string[];
let record: SettingsRecord;
const setScreen = vi.fn();
const setSettings = vi.fn((next: SettingsRecord) => {
  record = next;
});

const loaded: SettingsRecord = {
  enableSizeAndCategory: true,
  darkMode: false,
  aiApiKey: MASK,
  nicUsername: 'nic-user',
  nicPassword: MASK,
  smtp_user: 'accounts@sharma.example',
  smtp_pass: MASK,
  futureFeature: { level: 3 },
};

function server() {
  return fakeServer({
    'GET /api/system/backup-interval': () => ({ success: true, data: {}, message: '', hours: 6, autoBackupPath: '/srv/backups' }),
    'POST /api/settings': () => ({ success: true, data: {}, message: '✅ Settings saved.' }),
    'POST /api/settings/lock': () => ({ success: true, data: {}, message: '🔒 Data locked up to 2025-05-31.' }),
    'POST /api/system/backup-interval': () => ({ success: true, data: {}, message: 'Auto-backup every 6 hours.' }),
    'GET /api/backup/auto': () => ({ success: true, data: {}, message: '✅ Backup saved: x.tav' }),
  });
}

async function open() {
  await view.render(
    <Settings screenName="Settings" setScreen={setScreen} settings={record} setSettings={setSettings} activeCompany={{ company_id: 3, company_name: 'Sharma Traders', financial_year: '2025-26', total_years: 1 }} />,
  );
  await settle();
}

const rerender = () => open();

beforeEach(() => {
  alerts = [];
  record = { ...loaded };
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  setSettings.mockClear();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('the settings form round trip', () => {
  it('a switch saves the whole record at once, masked secrets and unknown fields untouched', async () => {
    const { requests } = server();
    await open();
    await click(view.container.querySelector('input[aria-label="Enable Multi-Branch / Hubs"]') as HTMLElement);
    await settle();
    const saved = requests.find((r) => r.method === 'POST' && r.path === '/api/settings');
    expect(saved?.body).toEqual({ ...loaded, enableSmartHubs: true, company_id: 3 });
    expect(record.enableSmartHubs).toBe(true);
  });

  it('editing the mail section changes only what was typed; the other secrets go back as the mask', async () => {
    const { requests } = server();
    await open();
    await click(button(view.container, '✏️ Edit Settings'));
    // The mail section's edit button is the second one.
    const edits = Array.from(view.container.querySelectorAll('button')).filter((b) => b.textContent === '✏️ Edit Settings');
    await click(edits[edits.length - 1]);
    type(fieldByLabel(view.container, 'SMTP Host') as HTMLInputElement, 'smtp.example.in');
    await rerender();
    const saves = Array.from(view.container.querySelectorAll('button')).filter((b) => b.textContent === '💾 Save & Lock');
    await click(saves[saves.length - 1]);
    await settle();
    const saved = requests.filter((r) => r.method === 'POST' && r.path === '/api/settings').at(-1);
    expect(saved?.body).toEqual({ ...loaded, smtp_host: 'smtp.example.in', company_id: 3 });
    expect(alerts).toEqual(['✅ Settings saved.']);
  });

  it('the schedule comes from the server and goes back as a number with the trimmed folder', async () => {
    const { requests } = server();
    await open();
    expect((view.container.querySelector('select[aria-label="Auto-Backup Schedule"]') as HTMLSelectElement).value).toBe('6');
    type(view.container.querySelector('select[aria-label="Auto-Backup Schedule"]') as HTMLSelectElement, '0');
    await click(button(view.container, '💾 Save Schedule'));
    await settle();
    expect(requests.at(-1)?.body).toEqual({ hours: 0, autoBackupPath: '/srv/backups' });
    expect(alerts).toEqual(['✅ Auto-backup every 6 hours.']);
  });

  it('locking needs a date, then posts it and keeps the new lock in the record', async () => {
    const { requests } = server();
    await open();
    await click(button(view.container, '🔒 Lock Data Now'));
    expect(alerts).toEqual(['Select a date to lock data!']);
    type(fieldByLabel(view.container, 'Effective Lock Date') as HTMLInputElement, '2025-05-31');
    await click(button(view.container, '🔒 Lock Data Now'));
    await settle();
    expect(requests.at(-1)?.body).toEqual({ lock_date: '2025-05-31', company_id: 3 });
    expect(record.books_locked_till).toBe('2025-05-31');
    expect(alerts.at(-1)).toBe('🔒 Data locked up to 2025-05-31.');
  });
});

describe('price level names', () => {
  it.each([
    ['a new name is added, trimmed', ['Retail'], '  VIP  ', ['Retail', 'VIP']],
    ['a listed name is not added twice', ['Retail'], 'Retail', ['Retail']],
    ['blank is nothing', ['Retail'], '   ', ['Retail']],
  ])('%s', (_name, levels, typed, expected) => {
    expect(addPriceLevel(levels, typed)).toEqual(expected);
  });

  it.each([
    ['renamed, trimmed', ' Trade ', ['Trade', 'Retail']],
    ['empty does nothing', '', ['Wholesale', 'Retail']],
    ['cancelled does nothing', null, ['Wholesale', 'Retail']],
  ])('%s', (_name, answer, expected) => {
    expect(renamePriceLevel(['Wholesale', 'Retail'], 0, answer)).toEqual(expected);
  });
});

it('the catalogue number: the company phone, else its mobile, else the server answer', () => {
  expect(catalogueWhatsappNumber({ company_phone: '91111', mobile_number: '92222' }, '93333')).toBe('91111');
  expect(catalogueWhatsappNumber({ company_phone: '', mobile_number: '92222' }, '93333')).toBe('92222');
  expect(catalogueWhatsappNumber(null, '93333')).toBe('93333');
});
