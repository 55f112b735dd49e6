import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  INITIAL_SETTINGS,
  loadSettings,
  overlaySettings,
  priceLevelNames,
  saveSettings,
  useSettingsRecord,
  type SettingsRecord,
} from './settings';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

function jsonAnswer(body: unknown) {
  return new Response(JSON.stringify(body), { headers: { 'Content-Type': 'application/json' } });
}

describe('overlay of a loaded record', () => {
  it.each<[string, Record<string, unknown>, SettingsRecord]>([
    ['an empty record gets the three defaults', {}, { enableSizeAndCategory: true, darkMode: false, auto_whatsapp: false }],
    [
      'server fields win over the defaults',
      { enableSizeAndCategory: false, darkMode: true },
      { enableSizeAndCategory: false, darkMode: true, auto_whatsapp: false },
    ],
    [
      'fields nobody names are kept',
      { smtp_host: 'mail.example.in', printCopies: 2 },
      { enableSizeAndCategory: true, darkMode: false, auto_whatsapp: false, smtp_host: 'mail.example.in', printCopies: 2 },
    ],
  ])('%s', (_title, data, expected) => {
    expect(overlaySettings(data)).toEqual(expected);
  });

  it('starts before any load with size columns on and dark mode off', () => {
    expect(INITIAL_SETTINGS).toEqual({ enableSizeAndCategory: true, darkMode: false });
  });
});

describe('price level names', () => {
  const defaults = ['Wholesale', 'Retail', 'Distributor'];
  it.each<[string, string | null, string[]]>([
    ['absent', null, defaults],
    ['the text "undefined"', 'undefined', defaults],
    ['text that is not JSON', 'Wholesale, Retail', defaults],
    ['JSON that is not a list', '{"a":1}', defaults],
    ['a list with a non-text', '["Dealer", 3]', defaults],
    ['a stored list', '["Dealer","Retail","Export"]', ['Dealer', 'Retail', 'Export']],
    ['an empty list', '[]', []],
  ])('%s', (_title, stored, expected) => {
    expect(priceLevelNames(stored)).toEqual(expected);
  });

  it('reads erp_price_levels by default', () => {
    localStorage.setItem('erp_price_levels', '["A","B"]');
    expect(priceLevelNames()).toEqual(['A', 'B']);
  });
});

describe('loadSettings and saveSettings', () => {
  it('asks for the company given, with the token when one is stored, and overlays the answer', async () => {
    localStorage.setItem('erp_token', 'h.p.s');
    const fetch = vi.fn(async () => jsonAnswer({ success: true, data: { darkMode: true }, message: '' }));
    vi.stubGlobal('fetch', fetch);

    expect(await loadSettings(7)).toEqual({ enableSizeAndCategory: true, darkMode: true, auto_whatsapp: false });
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('http://127.0.0.1:5000/api/settings/7');
    expect(new Headers(init.headers).get('Authorization')).toBe('Bearer h.p.s');
  });

  it('uses company 1 when none is active', async () => {
    const fetch = vi.fn(async () => jsonAnswer({ success: true, data: {}, message: '' }));
    vi.stubGlobal('fetch', fetch);
    await loadSettings(null);
    expect((fetch.mock.calls[0] as unknown as [string])[0]).toBe('http://127.0.0.1:5000/api/settings/1');
  });

  it.each<[string, () => Promise<Response>]>([
    ['a refusal', async () => jsonAnswer({ success: false, data: null, message: 'No such company' })],
    ['success without data', async () => jsonAnswer({ success: true, message: '' })],
    ['a body that is not JSON', async () => new Response('<html>')],
    ['no connection', async () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('gives nothing to take on %s', async (_title, answer) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.stubGlobal('fetch', vi.fn(answer));
    expect(await loadSettings(1)).toBeNull();
  });

  it('saves the whole record with the company id', async () => {
    const fetch = vi.fn(async () => jsonAnswer({ success: true, data: null, message: 'Settings saved' }));
    vi.stubGlobal('fetch', fetch);

    const answer = await saveSettings({ darkMode: true, custom: 'kept' }, undefined);

    expect(answer).toEqual({ success: true, message: 'Settings saved' });
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('http://127.0.0.1:5000/api/settings');
    expect(init.method).toBe('POST');
    expect(JSON.parse(init.body as string)).toEqual({ darkMode: true, custom: 'kept', company_id: 1 });
  });
});

describe('the navigator\'s settings record', () => {
  let container: HTMLElement;
  let root: Root;
  let seen: SettingsRecord;
  let setSettings: (record: SettingsRecord) => void;

  function Probe({ companyId }: { companyId: number | undefined }) {
    [seen, setSettings] = useSettingsRecord(companyId);
    return null;
  }

  beforeEach(() => {
    container = document.createElement('div');
    root = createRoot(container);
  });
  afterEach(() => act(() => root.unmount()));

  it('loads at start and again for a new company, replacing the whole record', async () => {
    const answers: Record<string, unknown> = {
      '/api/settings/1': { darkMode: true },
      '/api/settings/5': { enablePriceLevel: true },
    };
    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string) => jsonAnswer({ success: true, data: answers[new URL(url).pathname], message: '' })),
    );

    await act(async () => root.render(<Probe companyId={undefined} />));
    expect(seen).toMatchObject({ darkMode: true });

    await act(async () => root.render(<Probe companyId={5} />));
    expect(seen).toEqual({ enableSizeAndCategory: true, darkMode: false, auto_whatsapp: false, enablePriceLevel: true });
  });

  it('drops a late answer for a company that is no longer active', async () => {
    const pending: Record<string, (response: Response) => void> = {};
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string) => new Promise<Response>((resolve) => (pending[new URL(url).pathname] = resolve))),
    );

    await act(async () => root.render(<Probe companyId={1} />));
    await act(async () => root.render(<Probe companyId={2} />));
    await act(async () => pending['/api/settings/2'](jsonAnswer({ success: true, data: { darkMode: false }, message: '' })));
    await act(async () => pending['/api/settings/1'](jsonAnswer({ success: true, data: { darkMode: true }, message: '' })));

    expect(seen.darkMode).toBe(false);
  });

  it('setSettings replaces the record at once; a failed load keeps it', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))));
    await act(async () => root.render(<Probe companyId={3} />));
    expect(seen).toEqual(INITIAL_SETTINGS);

    act(() => setSettings({ darkMode: true, enableSmartHubs: true }));
    expect(seen).toEqual({ darkMode: true, enableSmartHubs: true });
  });
});
