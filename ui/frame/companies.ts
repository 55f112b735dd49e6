import { plainFetch } from './request';

/** A company as the server lists it from its data folder. */
export interface CompanyRecord {
  company_id: number;
  company_name?: string;
  financial_year?: string;
  total_years?: number;
  [field: string]: unknown;
}

export type CompanyListResult =
  | { ok: true; companies: CompanyRecord[] }
  | { ok: false; message: string };

export const SERVER_OFFLINE_TEXT = '❌ Server Offline.';
const REFUSED_TEXT = 'The server could not list the companies.';

/** GET /api/companies, sent without the token: it is what the login page shows first. */
export async function loadCompanies(): Promise<CompanyListResult> {
  let body: unknown;
  try {
    const response = await plainFetch('http://127.0.0.1:5000/api/companies');
    body = await response.json();
  } catch {
    return { ok: false, message: SERVER_OFFLINE_TEXT };
  }
  const envelope = body as { success?: unknown; data?: unknown; message?: unknown } | null;
  if (envelope?.success === true && Array.isArray(envelope.data)) {
    return { ok: true, companies: envelope.data as CompanyRecord[] };
  }
  const message = typeof envelope?.message === 'string' && envelope.message ? envelope.message : REFUSED_TEXT;
  return { ok: false, message };
}

export function companyFileName(company: CompanyRecord): string {
  return `Company_${company.company_id}.db`;
}

export function companyInitial(company: CompanyRecord): string {
  return (company.company_name?.trim().charAt(0) || 'C').toUpperCase();
}
