// The dashboard's three calls. Each answers "nothing to show" rather than
// failing: the dashboard then keeps its zeros and empty lists, and the reason
// goes to the console only, because a home screen that throws errors at the
// user on every visit helps nobody.

import type { ActiveCompany, Hub } from '../navigator/screenTypes';
import { authorizedFetch, plainFetch } from '../request';
import { ACTIVE_COMPANY_KEY, readStored } from '../storageKeys';
import type { DateRange } from '../dates';

const BASE = 'http://127.0.0.1:5000';

export interface RecentVoucher {
  date?: string;
  type?: string;
  party?: string;
  amount?: number | string;
}

export interface DashboardSummary {
  totalSales: number | string;
  totalPurchase: number | string;
  cashInHand: number | string;
  bankAccounts?: number | string;
  sundryDebtors?: number | string;
  sundryCreditors?: number | string;
  recentActivity: RecentVoucher[];
  monthlyTrend?: { month: string; sales: number | string; purchase: number | string }[];
}

export const EMPTY_SUMMARY: DashboardSummary = Object.freeze({
  totalSales: 0,
  totalPurchase: 0,
  cashInHand: 0,
  recentActivity: Object.freeze([]) as unknown as RecentVoucher[],
});

export interface BusinessAlert {
  id?: string | number;
  type?: string;
  icon?: string;
  title?: string;
  msg?: string;
  itemsList?: { item_name?: string; current_stock?: number | string }[];
}

export const ALL_BRANCHES_HUB: Hub = Object.freeze({
  hub_id: 'ALL',
  hub_name: '🌐 All Branches (Consolidated)',
  hub_type: 'Global View',
});

/** The company every call is about: the active one, else the stored id, else 1. */
export function dashboardCompanyId(activeCompany: ActiveCompany | null | undefined): number | string {
  return activeCompany?.company_id ?? (readStored(ACTIVE_COMPANY_KEY) || 1);
}

/**
 * The dashboard's request form: the JSON content type first, so a caller may
 * replace it, then the caller's headers, then the token; a 401 forgets the
 * token and reloads to the login.
 */
export function dashboardFetch(url: string, init: RequestInit = {}): Promise<Response> {
  const headers = new Headers({ 'Content-Type': 'application/json' });
  new Headers(init.headers).forEach((value, name) => headers.set(name, value));
  return authorizedFetch(url, { ...init, headers });
}

interface Envelope {
  success?: unknown;
  data?: unknown;
  message?: unknown;
}

async function envelopeOf(response: Response): Promise<Envelope | null> {
  try {
    const body: unknown = await response.json();
    return body && typeof body === 'object' ? (body as Envelope) : null;
  } catch {
    return null;
  }
}

function logRefusal(what: string, body: Envelope | null, status: number): void {
  const message = typeof body?.message === 'string' ? body.message : `status ${status}`;
  console.warn(`Dashboard: ${what} not available (${message})`);
}

export function summaryAddress(companyId: number | string, period: DateRange, hub: Hub | null | undefined): string {
  const query = new URLSearchParams({ company_id: String(companyId), from: period.from, to: period.to });
  if (hub) query.set('hub_id', String(hub.hub_id));
  return `${BASE}/api/dashboard/summary?${query.toString()}`;
}

/**
 * The summary of the period. `answered` tells whether the server answered at
 * all (that ends the loading state); `summary` is set only on success.
 */
export async function fetchSummary(
  companyId: number | string,
  period: DateRange,
  hub: Hub | null | undefined,
): Promise<{ answered: boolean; summary: DashboardSummary | null }> {
  try {
    const response = await dashboardFetch(summaryAddress(companyId, period, hub));
    const body = await envelopeOf(response);
    if (body?.success === true && body.data && typeof body.data === 'object') {
      const data = body.data as Partial<DashboardSummary>;
      return {
        answered: true,
        summary: { ...EMPTY_SUMMARY, ...data, recentActivity: Array.isArray(data.recentActivity) ? data.recentActivity : [] },
      };
    }
    logRefusal('summary', body, response.status);
    return { answered: true, summary: null };
  } catch (error) {
    console.warn('Dashboard: summary call failed', error);
    return { answered: false, summary: null };
  }
}

/** The hubs of the company, or null when there are none to offer. */
export async function fetchHubs(companyId: number | string): Promise<Hub[] | null> {
  try {
    const response = await dashboardFetch(`${BASE}/api/hubs/all/${encodeURIComponent(String(companyId))}`);
    const body = await envelopeOf(response);
    if (body?.success === true && Array.isArray(body.data) && body.data.length > 0) return body.data as Hub[];
    if (body?.success !== true) logRefusal('hub list', body, response.status);
    return null;
  } catch (error) {
    console.warn('Dashboard: hub list call failed', error);
    return null;
  }
}

/** The business alerts, or null when the server had none to give. */
export async function fetchAlerts(companyId: number | string): Promise<BusinessAlert[] | null> {
  try {
    const address = `${BASE}/api/smart/business-alerts?company_id=${encodeURIComponent(String(companyId))}`;
    const response = await plainFetch(address);
    const body = await envelopeOf(response);
    if (body?.success === true) return Array.isArray(body.data) ? (body.data as BusinessAlert[]) : [];
    logRefusal('business alerts', body, response.status);
    return null;
  } catch (error) {
    console.warn('Dashboard: business alerts call failed', error);
    return null;
  }
}

/** The hub list as the picker offers it: an Admin also gets the consolidated view, first. */
export function hubChoices(hubs: readonly Hub[], role: string): Hub[] {
  return role === 'Admin' ? [ALL_BRANCHES_HUB, ...hubs] : [...hubs];
}
