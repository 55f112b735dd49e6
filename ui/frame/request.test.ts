import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from './browser';
import { setPageUrl } from './testing/pageUrl';
import {
  SESSION_EXPIRED_ALERT,
  apiFetch,
  apiFetchUnguarded,
  authorizedFetch,
  getServerAddress,
  installAddressRewrite,
  plainFetch,
  rewriteAddress,
} from './request';

type FetchMock = ReturnType<typeof vi.fn<(input: unknown, init?: RequestInit) => Promise<Response>>>;

function fetchAnswering(status = 200): FetchMock {
  return vi.fn(async () => new Response('{}', { status }));
}

beforeEach(() => {
  localStorage.clear();
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('address rewrite', () => {
  it.each([
    ['no address stored', null, 'http://127.0.0.1:5000/api/companies', 'http://127.0.0.1:5000/api/companies'],
    ['a LAN address', '192.168.1.15', 'http://127.0.0.1:5000/api/companies', 'http://192.168.1.15:5000/api/companies'],
    ['a host name', 'mainpc', 'http://127.0.0.1:5000/api/x?company_id=1', 'http://mainpc:5000/api/x?company_id=1'],
    ['an outside service', '192.168.1.15', 'https://ifsc.example.org/SBIN0000001', 'https://ifsc.example.org/SBIN0000001'],
    ['another port', '192.168.1.15', 'http://127.0.0.1:8080/x', 'http://127.0.0.1:8080/x'],
    [
      'only the first occurrence',
      '10.0.0.2',
      'http://127.0.0.1:5000/a?back=http://127.0.0.1:5000/b',
      'http://10.0.0.2:5000/a?back=http://127.0.0.1:5000/b',
    ],
    ['a "$" taken literally', '10.0.0.$&', 'http://127.0.0.1:5000/', 'http://10.0.0.$&:5000/'],
    ['an empty stored address', '', 'http://127.0.0.1:5000/', 'http://127.0.0.1:5000/'],
  ])('%s', (_case, stored, url, expected) => {
    if (stored !== null) localStorage.setItem('erp_server_ip', stored);
    expect(rewriteAddress(url)).toBe(expected);
  });

  it('reads the stored address anew for every request', async () => {
    const underlying = fetchAnswering();
    const host = { fetch: underlying as typeof fetch };
    installAddressRewrite(host);

    localStorage.setItem('erp_server_ip', '10.0.0.1');
    await host.fetch('http://127.0.0.1:5000/api/companies');
    localStorage.setItem('erp_server_ip', '10.0.0.2');
    await host.fetch('http://127.0.0.1:5000/api/companies');

    expect(underlying.mock.calls.map((call) => call[0])).toEqual([
      'http://10.0.0.1:5000/api/companies',
      'http://10.0.0.2:5000/api/companies',
    ]);
  });

  it.each([
    ['a Request object', () => new Request('http://127.0.0.1:5000/api/companies')],
    ['a URL object', () => new URL('http://127.0.0.1:5000/api/companies')],
  ])('passes %s unchanged', async (_case, makeInput) => {
    localStorage.setItem('erp_server_ip', '192.168.1.15');
    const underlying = fetchAnswering();
    const host = { fetch: underlying as typeof fetch };
    installAddressRewrite(host);
    const input = makeInput();
    const init = { method: 'POST' };

    await host.fetch(input, init);

    expect(underlying).toHaveBeenCalledTimes(1);
    expect(underlying.mock.calls[0][0]).toBe(input);
    expect(underlying.mock.calls[0][1]).toBe(init);
  });

  it('wraps only once when installed twice', async () => {
    localStorage.setItem('erp_server_ip', '192.168.1.15');
    const underlying = fetchAnswering();
    const host = { fetch: underlying as typeof fetch };

    installAddressRewrite(host);
    const firstWrapper = host.fetch;
    installAddressRewrite(host);

    expect(host.fetch).toBe(firstWrapper);
    await host.fetch('http://127.0.0.1:5000/api/companies');
    expect(underlying).toHaveBeenCalledTimes(1);
    expect(underlying.mock.calls[0][0]).toBe('http://192.168.1.15:5000/api/companies');
  });

  it('is what the request forms go through', async () => {
    localStorage.setItem('erp_server_ip', '192.168.1.15');
    const underlying = fetchAnswering();
    vi.stubGlobal('fetch', underlying);
    installAddressRewrite();

    await plainFetch('http://127.0.0.1:5000/api/companies');

    expect(underlying.mock.calls[0][0]).toBe('http://192.168.1.15:5000/api/companies');
  });

  it('names 127.0.0.1 when nothing is stored', () => {
    expect(getServerAddress()).toBe('127.0.0.1');
    localStorage.setItem('erp_server_ip', '192.168.1.15');
    expect(getServerAddress()).toBe('192.168.1.15');
  });
});

const forms = { plainFetch, authorizedFetch, apiFetch, apiFetchUnguarded };
type FormName = keyof typeof forms;

function sentHeaders(mock: FetchMock): Headers {
  return new Headers(mock.mock.calls[0][1]?.headers);
}

describe('request form headers', () => {
  const callerHeaders = {
    'content-type': 'text/plain',
    authorization: 'Bearer from-caller',
    'X-Request-Tag': 'kept',
  };

  it.each<[FormName, string]>([
    ['plainFetch', 'text/plain'],
    ['authorizedFetch', 'text/plain'],
    ['apiFetch', 'application/json'],
    ['apiFetchUnguarded', 'application/json'],
  ])('%s: the form replaces the caller header of the same name', async (form, contentType) => {
    localStorage.setItem('erp_token', 'stored.token.value');
    const underlying = fetchAnswering();
    vi.stubGlobal('fetch', underlying);

    await forms[form]('http://127.0.0.1:5000/api/ledgers', { method: 'POST', headers: callerHeaders, body: '{}' });

    const headers = sentHeaders(underlying);
    expect(headers.get('Content-Type')).toBe(contentType);
    expect(headers.get('Authorization')).toBe('Bearer stored.token.value');
    expect(headers.get('X-Request-Tag')).toBe('kept');
    expect(underlying.mock.calls[0][1]).toMatchObject({ method: 'POST', body: '{}' });
  });

  it.each<[FormName, string | null]>([
    ['plainFetch', null],
    ['authorizedFetch', null],
    ['apiFetch', 'application/json'],
    ['apiFetchUnguarded', 'application/json'],
  ])('%s: no token stored, no Authorization header', async (form, contentType) => {
    const underlying = fetchAnswering();
    vi.stubGlobal('fetch', underlying);

    await forms[form]('http://127.0.0.1:5000/api/companies');

    const headers = sentHeaders(underlying);
    expect(headers.has('Authorization')).toBe(false);
    expect(headers.get('Content-Type')).toBe(contentType);
  });

  it.each([
    ['the local address', null, 'http://127.0.0.1:5000/api/session', true],
    ['the chosen LAN server', '192.168.1.15', 'http://192.168.1.15:5000/', true],
    ['a host name written in capitals', 'MainPC', 'http://mainpc:5000/api/session', true],
    ['an outside service', null, 'https://ifsc.example.org/SBIN0000001', false],
    ['another port of this PC', null, 'http://127.0.0.1:8080/', false],
    ['a PC that is not the chosen one', '192.168.1.15', 'http://192.168.1.99:5000/', false],
    ['a relative address', null, '/logo.png', false],
  ])('the token goes to %s: %s', async (_case, stored, url, attached) => {
    if (stored !== null) localStorage.setItem('erp_server_ip', stored);
    localStorage.setItem('erp_token', 'tok');
    const underlying = fetchAnswering();
    vi.stubGlobal('fetch', underlying);

    await plainFetch(url);

    expect(sentHeaders(underlying).get('Authorization')).toBe(attached ? 'Bearer tok' : null);
  });

  it('keeps the headers of a Request object given without options', async () => {
    localStorage.setItem('erp_token', 'tok');
    const underlying = fetchAnswering();
    vi.stubGlobal('fetch', underlying);

    await apiFetch(new Request('http://127.0.0.1:5000/api/x', { headers: { 'X-Request-Tag': 'r' } }));

    const headers = sentHeaders(underlying);
    expect(headers.get('X-Request-Tag')).toBe('r');
    expect(headers.get('Authorization')).toBe('Bearer tok');
  });
});

describe('reaction to a 401 answer', () => {
  let reload: ReturnType<typeof vi.spyOn>;
  let alert: ReturnType<typeof vi.spyOn>;

  beforeEach(() => {
    reload = vi.spyOn(browser, 'reload').mockImplementation(() => {});
    alert = vi.spyOn(browser, 'alert').mockImplementation(() => {});
    localStorage.setItem('erp_token', 'expired.token.x');
  });

  it.each<[FormName, { throws: boolean; tokenRemoved: boolean; reloads: number; alerts: number }]>([
    ['authorizedFetch', { throws: false, tokenRemoved: true, reloads: 1, alerts: 0 }],
    ['apiFetch', { throws: true, tokenRemoved: true, reloads: 1, alerts: 1 }],
    ['apiFetchUnguarded', { throws: false, tokenRemoved: false, reloads: 0, alerts: 0 }],
    ['plainFetch', { throws: false, tokenRemoved: false, reloads: 0, alerts: 0 }],
  ])('%s', async (form, expected) => {
    const answer = new Response('{"success":false}', { status: 401 });
    vi.stubGlobal('fetch', vi.fn(async () => answer));

    const call = forms[form]('http://127.0.0.1:5000/api/vouchers');

    if (expected.throws) {
      await expect(call).rejects.toThrow(new Error('Session Expired'));
    } else {
      await expect(call).resolves.toBe(answer);
    }
    expect(localStorage.getItem('erp_token')).toBe(expected.tokenRemoved ? null : 'expired.token.x');
    expect(reload).toHaveBeenCalledTimes(expected.reloads);
    expect(alert).toHaveBeenCalledTimes(expected.alerts);
    if (expected.alerts) expect(alert).toHaveBeenCalledWith(SESSION_EXPIRED_ALERT);
  });

  it.each<FormName>(['authorizedFetch', 'apiFetch'])('%s: other failure statuses are ordinary answers', async (form) => {
    const answer = new Response('{"success":false}', { status: 403 });
    vi.stubGlobal('fetch', vi.fn(async () => answer));

    await expect(forms[form]('http://127.0.0.1:5000/api/vouchers')).resolves.toBe(answer);

    expect(localStorage.getItem('erp_token')).toBe('expired.token.x');
    expect(reload).not.toHaveBeenCalled();
    expect(alert).not.toHaveBeenCalled();
  });

  it.each<FormName>(['plainFetch', 'authorizedFetch', 'apiFetch', 'apiFetchUnguarded'])(
    '%s: a network failure reaches the caller untouched',
    async (form) => {
      const failure = new TypeError('Failed to fetch');
      vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(failure)));

      await expect(forms[form]('http://127.0.0.1:5000/api/vouchers')).rejects.toBe(failure);

      expect(localStorage.getItem('erp_token')).toBe('expired.token.x');
      expect(reload).not.toHaveBeenCalled();
    },
  );
});

describe('a page that the accounting server served', () => {
  const pageUrl = window.location.href;
  beforeEach(() => {
    setPageUrl('http://192.168.1.15:5000/app/');
  });
  afterEach(() => {
    setPageUrl(pageUrl);
  });

  it('calls the origin it came from, whatever address is stored', async () => {
    localStorage.setItem('erp_server_ip', '10.0.0.9');
    localStorage.setItem('erp_token', 'the.token.here');
    const underlying = fetchAnswering();
    const host = { fetch: underlying as typeof fetch };
    installAddressRewrite(host);
    vi.stubGlobal('fetch', host.fetch);

    await apiFetch('http://127.0.0.1:5000/api/companies');
    await plainFetch('https://ifsc.example.org/SBIN0000001');

    expect(getServerAddress()).toBe('192.168.1.15');
    expect(underlying.mock.calls.map((call) => call[0])).toEqual([
      'http://192.168.1.15:5000/api/companies',
      'https://ifsc.example.org/SBIN0000001',
    ]);
    const [toServer, toOutside] = underlying.mock.calls.map((call) => new Headers(call[1]?.headers));
    expect(toServer.get('Authorization')).toBe('Bearer the.token.here');
    expect(toOutside.get('Authorization')).toBeNull();
  });
});
