// The calls of the administration screens (settings, users, support console).
// Plain requests: the request layer attaches the session token, which every one
// of these calls needs (they are the Admin's), and the screens read `success`
// and `message` themselves.

import { apiFetch, plainFetch } from '../frame/request';

const BASE = 'http://127.0.0.1:5000';

/** The envelope's fields plus the call's own top-level extras. */
export type AdminAnswer<Extra = object> = {
  success: boolean;
  message: string;
  data?: unknown;
} & Partial<Extra>;

async function read<Extra>(response: Response): Promise<AdminAnswer<Extra>> {
  const body = (await response.json()) as Record<string, unknown> | null;
  if (body === null || typeof body !== 'object') throw new Error('the answer is not an object');
  return {
    ...(body as Partial<Extra>),
    success: body.success === true,
    message: typeof body.message === 'string' ? body.message : '',
    data: body.data,
  };
}

const get = async <Extra = object>(path: string) => read<Extra>(await plainFetch(`${BASE}${path}`));

const post = async <Extra = object>(path: string, body?: unknown) =>
  read<Extra>(
    await plainFetch(`${BASE}${path}`, {
      method: 'POST',
      ...(body === undefined
        ? {}
        : { headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) }),
    }),
  );

// --- settings screen -------------------------------------------------------

export interface BackupSchedule {
  hours: number;
  autoBackupPath: string;
}

export const fetchBackupSchedule = () => get<Partial<BackupSchedule>>('/api/system/backup-interval');
export const saveBackupSchedule = (schedule: BackupSchedule) => post('/api/system/backup-interval', schedule);
export const lockBooks = (lockDate: string, companyId: number) =>
  post('/api/settings/lock', { lock_date: lockDate, company_id: companyId });
export const backupNow = () => get('/api/backup/auto');
/** Through `apiFetch`: an expired session sends the user back to the login. */
export const fetchMyIpAddress = async () =>
  read<{ ipAddress: string }>(await apiFetch(`${BASE}/api/system/ip-address`));
export const fetchPublicCatalogue = (companyId: number) =>
  get<{ whatsappNumber: string }>(`/api/public/catalog/${encodeURIComponent(companyId)}`);
export const syncCatalogueToCloud = (body: Record<string, unknown>) => post('/api/cloud/sync-catalog', body);

// --- users -----------------------------------------------------------------

export const fetchUsers = (companyId: number) => get(`/api/users?company_id=${encodeURIComponent(companyId)}`);
export const saveUser = (record: Record<string, unknown>) => post('/api/users', record);

// --- support console -------------------------------------------------------

export const fetchDbHealth = () => get('/api/admin/db-health');
export const repairDatabase = (companyId: number) => post('/api/admin/repair-db', { company_id: companyId });
export const cleanGhostEntries = () => post('/api/admin/clean-ghost');

// --- support console: reports sent from the floating tool bar ----------

export const fetchBugReports = () => get('/api/system/bug-reports');
