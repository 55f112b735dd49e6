import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../browser';
import { fakeServer } from '../testing/dom';
import { dashboardCompanyId, dashboardFetch, fetchHubs, hubChoices, summaryAddress } from './dashboardCalls';

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(browser, 'reload').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => vi.unstubAllGlobals());

describe('the dashboard request form', () => {
  it('JSON content type first, so the caller may replace it; the token last', async () => {
    localStorage.setItem('erp_token', 'tok');
    const server = fakeServer({ 'GET /x': () => ({ success: true }) });
    await dashboardFetch('http://127.0.0.1:5000/x', { headers: { 'Content-Type': 'text/plain', Authorization: 'Bearer caller' } });
    await dashboardFetch('http://127.0.0.1:5000/x');
    expect(server.requests[0].headers.get('Content-Type')).toBe('text/plain');
    expect(server.requests[0].headers.get('Authorization')).toBe('Bearer tok');
    expect(server.requests[1].headers.get('Content-Type')).toBe('application/json');
  });

  it('a 401 on the hub list forgets the token and reloads to the login', async () => {
    localStorage.setItem('erp_token', 'tok');
    vi.stubGlobal('fetch', vi.fn(async () => new Response(JSON.stringify({ success: false, message: 'Login required' }), { status: 401 })));
    expect(await fetchHubs(1)).toBeNull();
    expect(localStorage.getItem('erp_token')).toBeNull();
    expect(browser.reload).toHaveBeenCalledOnce();
  });
});

describe('what the calls ask', () => {
  it.each([
    [null, '/api/dashboard/summary?company_id=3&from=2025-04-01&to=2026-03-31'],
    [{ hub_id: 'ALL', hub_name: 'All' }, '/api/dashboard/summary?company_id=3&from=2025-04-01&to=2026-03-31&hub_id=ALL'],
    [{ hub_id: 9, hub_name: 'Van' }, '/api/dashboard/summary?company_id=3&from=2025-04-01&to=2026-03-31&hub_id=9'],
  ])('summary with hub %o', (hub, path) => {
    expect(summaryAddress(3, { from: '2025-04-01', to: '2026-03-31' }, hub)).toBe(`http://127.0.0.1:5000${path}`);
  });

  it.each([
    ['the active company', { company_id: 5, company_name: 'A' }, '8', 5],
    ['else the stored id', null, '8', '8'],
    ['else 1', null, null, 1],
  ])('company id: %s', (_title, company, stored, expected) => {
    if (stored) localStorage.setItem('active_company_id', stored);
    expect(dashboardCompanyId(company)).toBe(expected);
  });

  it('the consolidated view heads the hub list for an Admin only', () => {
    const hubs = [{ hub_id: 1, hub_name: 'Main' }];
    expect(hubChoices(hubs, 'Admin').map((hub) => hub.hub_id)).toEqual(['ALL', 1]);
    expect(hubChoices(hubs, 'Admin')[0]).toEqual({ hub_id: 'ALL', hub_name: '🌐 All Branches (Consolidated)', hub_type: 'Global View' });
    expect(hubChoices(hubs, 'Staff').map((hub) => hub.hub_id)).toEqual([1]);
  });
});
