import { afterEach, describe, expect, it, vi } from 'vitest';
import { SERVER_OFFLINE_TEXT, companyFileName, companyInitial, loadCompanies } from './companies';
import { installAddressRewrite } from './request';

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

function answering(body: string, status = 200) {
  return vi.fn(async () => new Response(body, { status, headers: { 'Content-Type': 'application/json' } }));
}

describe('loadCompanies', () => {
  const sharma = { company_id: 1, company_name: 'Sharma Traders', financial_year: '2025-26', total_years: 2 };

  it.each([
    ['a list', JSON.stringify({ success: true, data: [sharma], message: '' }), { ok: true, companies: [sharma] }],
    ['an empty list', JSON.stringify({ success: true, data: [], message: '' }), { ok: true, companies: [] }],
    [
      'a refusal with its message',
      JSON.stringify({ success: false, data: null, message: 'Data folder is not readable.' }),
      { ok: false, message: 'Data folder is not readable.' },
    ],
    [
      'success without a list',
      JSON.stringify({ success: true, data: {}, message: '' }),
      { ok: false, message: 'The server could not list the companies.' },
    ],
    ['a body that is not JSON', '<html>', { ok: false, message: SERVER_OFFLINE_TEXT }],
    ['JSON null', 'null', { ok: false, message: 'The server could not list the companies.' }],
  ])('%s', async (_case, body, expected) => {
    vi.stubGlobal('fetch', answering(body));
    await expect(loadCompanies()).resolves.toEqual(expected);
  });

  it('asks the chosen server with a plain GET (no JSON content type)', async () => {
    localStorage.setItem('erp_server_ip', '10.1.1.1');
    const fetchMock = vi.fn(async (_input: unknown, _init?: RequestInit) => new Response('{"success":true,"data":[]}'));
    vi.stubGlobal('fetch', fetchMock);
    installAddressRewrite();

    await loadCompanies();

    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe('http://10.1.1.1:5000/api/companies');
    expect(init?.method ?? 'GET').toBe('GET');
    expect(new Headers(init?.headers).has('Content-Type')).toBe(false);
  });

  it('reports an unreachable server', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))));
    await expect(loadCompanies()).resolves.toEqual({ ok: false, message: SERVER_OFFLINE_TEXT });
  });
});

describe('company row texts', () => {
  it.each([
    [{ company_id: 7, company_name: 'sharma traders' }, 'S', 'Company_7.db'],
    [{ company_id: 8, company_name: '  ' }, 'C', 'Company_8.db'],
    [{ company_id: 9 }, 'C', 'Company_9.db'],
  ])('%o', (company, initial, file) => {
    expect(companyInitial(company)).toBe(initial);
    expect(companyFileName(company)).toBe(file);
  });
});
