// The calls of the login page and the company selection. All are plain
// requests (the request layer still attaches a stored token, which the server
// needs for the Admin-only calls when this PC is a client).

import { plainFetch } from '../request';

const BASE = 'http://127.0.0.1:5000';

/** The envelope fields every answer carries, plus the call's own extras. */
export type Answer<Extra = object> = { success: boolean; message: string } & Partial<Extra>;

async function readAnswer<Extra>(response: Response): Promise<Answer<Extra>> {
  const body = (await response.json()) as Record<string, unknown> | null;
  if (body === null || typeof body !== 'object') throw new Error('the answer is not an object');
  return {
    ...(body as Partial<Extra>),
    success: body.success === true,
    message: typeof body.message === 'string' ? body.message : '',
  };
}

function postJson(path: string, body: unknown): Promise<Response> {
  return plainFetch(`${BASE}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
}

export interface LoginExtra {
  token: string;
  role: string;
  permissions: unknown;
}

export async function requestLogin(username: string, password: string, companyId: number) {
  return readAnswer<LoginExtra>(await postJson('/api/login', { username, password, company_id: companyId }));
}

export async function requestPasswordReset(fields: {
  companyId: number;
  username: string;
  newPassword: string;
  pin: string;
}) {
  return readAnswer(
    await postJson('/api/reset-password', {
      company_id: fields.companyId,
      username: fields.username,
      new_password: fields.newPassword,
      security_pin: fields.pin,
    }),
  );
}

export async function fetchCurrentPath() {
  return readAnswer<{ currentPath: string }>(await plainFetch(`${BASE}/api/system/current-path`));
}

export async function browseFolders(path: string) {
  return readAnswer<{ folders: unknown; currentPath: string }>(
    await postJson('/api/system/browse-folders', { path }),
  );
}

/** The answer is not read: the server takes the new path at its next start. */
export async function saveDataPath(newPath: string): Promise<void> {
  await postJson('/api/system/path', { newPath });
}

/** Multipart upload: the browser sets the content type with its boundary. */
export async function importBackup(file: File) {
  const form = new FormData();
  form.append('backupFile', file, file.name);
  return readAnswer(await plainFetch(`${BASE}/api/backup/import`, { method: 'POST', body: form }));
}
