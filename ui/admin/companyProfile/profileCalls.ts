import { plainFetch } from '../../frame/request';

const BASE = 'http://127.0.0.1:5000';

export interface ProfileAnswer {
  success: boolean;
  message: string;
  data?: unknown;
}

async function read(response: Response): Promise<ProfileAnswer> {
  const body = (await response.json()) as Record<string, unknown> | null;
  return {
    success: body?.success === true,
    message: typeof body?.message === 'string' ? body.message : '',
    data: body?.data,
  };
}

export async function fetchCompanyProfile(companyId: number): Promise<ProfileAnswer> {
  return read(await plainFetch(`${BASE}/api/company/${encodeURIComponent(companyId)}`));
}

export async function saveCompanyProfile(body: Record<string, unknown>): Promise<ProfileAnswer> {
  return read(
    await plainFetch(`${BASE}/api/company`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    }),
  );
}

export async function deleteCompany(companyId: number): Promise<ProfileAnswer> {
  return read(await plainFetch(`${BASE}/api/company/${encodeURIComponent(companyId)}`, { method: 'DELETE' }));
}
