// The request layer's plain shape for screens: which company a call is about,
// and the envelope read into one record. Every call carries the session token
// (apiFetch); a call that fails outright (no server, no JSON) rejects, and the
// screen then shows its own fixed message.

import { apiFetch } from './request';
import { ACTIVE_COMPANY_KEY, readStored } from './storageKeys';

export const SERVER = 'http://127.0.0.1:5000';
export const SERVER_ERROR = 'Server Error!';

/** The active company's id from browser storage; 1 when absent or unreadable. */
export function activeCompanyId(): number {
  const stored = Number.parseInt(readStored(ACTIVE_COMPANY_KEY) ?? '', 10);
  return Number.isFinite(stored) && stored > 0 ? stored : 1;
}

export interface Answer {
  success: boolean;
  message: string;
  data: unknown;
  /** The whole body, for the calls that answer beside `data` (the group guess). */
  body: Record<string, unknown>;
}

export async function callServer(
  path: string,
  { method = 'GET', body }: { method?: string; body?: unknown } = {},
): Promise<Answer> {
  const response = await apiFetch(`${SERVER}${path}`, {
    method,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return answerOf(response);
}

/** The envelope of a response read into one record (a body that is not JSON rejects). */
export async function answerOf(response: Response): Promise<Answer> {
  const parsed: unknown = await response.json();
  const envelope = parsed && typeof parsed === 'object' ? (parsed as Record<string, unknown>) : {};
  return {
    success: envelope.success === true,
    message: typeof envelope.message === 'string' ? envelope.message : '',
    data: envelope.data,
    body: envelope,
  };
}

/** The records of a list answer; null when the answer is not a successful list (nothing then changes). */
export function listOf<T>(answer: Answer): T[] | null {
  return answer.success && Array.isArray(answer.data) ? (answer.data as T[]) : null;
}
