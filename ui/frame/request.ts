// The request layer: every call of the UI to the accounting server goes through
// here. Screens always write "http://127.0.0.1:5000" + path; the address rewrite
// sends that to the PC chosen on the start screen or in the LAN panel, or, when
// the accounting server served the page itself, back to the page's own origin.

import { browser } from './browser';
import { servingHost, servingOrigin } from './pageHost';
import {
  LOCAL_SERVER_IP,
  SERVER_IP_KEY,
  SERVER_PORT,
  TOKEN_KEY,
  readStored,
  removeStored,
} from './storageKeys';

export { isSessionValid } from './session';

export const LOCAL_SERVER_BASE = `http://${LOCAL_SERVER_IP}:${SERVER_PORT}`;
export const SESSION_EXPIRED_ALERT =
  '⏳ Your session has expired for security reasons. Please login again.';
export const SESSION_EXPIRED_ERROR = 'Session Expired';

type FetchInput = string | URL | Request;
type FetchFunction = (input: FetchInput, init?: RequestInit) => Promise<Response>;

/** The PC that runs the accounting server; read anew on every call. */
export function getServerAddress(): string {
  return servingHost() ?? (readStored(SERVER_IP_KEY) || LOCAL_SERVER_IP);
}

/** Where the calls go: the serving origin, else port 5000 of the chosen PC. */
export function serverBaseAddress(): string {
  return servingOrigin() ?? `http://${getServerAddress()}:${SERVER_PORT}`;
}

/** Sends a screen's local address to the chosen PC; other texts stay as they are. */
export function rewriteAddress(url: string): string {
  if (!url.includes(LOCAL_SERVER_BASE)) return url;
  const target = serverBaseAddress();
  // A function replacement, so a "$" typed into the address is taken literally.
  return url.replace(LOCAL_SERVER_BASE, () => target);
}

const REWRITE_MARK = Symbol.for('tavrello.addressRewrite');
type MarkedFetch = FetchFunction & { [REWRITE_MARK]?: true };

/**
 * Wraps the page's fetch once. Call before the first request. A second call (a
 * hot reload, a test installing twice) finds the mark and leaves the wrapper as
 * it is, so an address is never rewritten by two layers.
 */
export function installAddressRewrite(host: { fetch: FetchFunction } = globalThis): void {
  const original = host.fetch as MarkedFetch;
  if (original[REWRITE_MARK]) return;
  const wrapped: MarkedFetch = (input, init) =>
    original.call(host, typeof input === 'string' ? rewriteAddress(input) : input, init);
  wrapped[REWRITE_MARK] = true;
  host.fetch = wrapped;
}

function addressOf(input: FetchInput): string {
  if (typeof input === 'string') return input;
  if (input instanceof URL) return input.href;
  return input.url;
}

function originOf(url: string): string | null {
  try {
    return new URL(url).origin;
  } catch {
    return null;
  }
}

// The session token goes only to the accounting server: the plain form also
// reaches outside services (bank directories, catalogues), which must never see
// it, and whose CORS rules would refuse the extra header anyway.
function isForAccountingServer(input: FetchInput): boolean {
  const origin = originOf(addressOf(input));
  if (origin === null) return false;
  return origin === LOCAL_SERVER_BASE || origin === originOf(serverBaseAddress());
}

interface FormOptions {
  json: boolean;
}

// Header order follows the forms: the caller's first, then the form's own, each
// replacing one of the same name (Headers compares names without case).
function send(input: FetchInput, init: RequestInit | undefined, form: FormOptions) {
  const callerHeaders = init?.headers ?? (input instanceof Request ? input.headers : undefined);
  const headers = new Headers(callerHeaders);
  if (form.json) headers.set('Content-Type', 'application/json');
  const token = readStored(TOKEN_KEY);
  if (token && isForAccountingServer(input)) headers.set('Authorization', `Bearer ${token}`);
  return globalThis.fetch(input, { ...init, headers });
}

/** Plain request: caller's headers (plus the token); a 401 is an ordinary answer. */
export function plainFetch(input: FetchInput, init?: RequestInit): Promise<Response> {
  return send(input, init, { json: false });
}

/** On a 401 forgets the token and reloads to the login, still returning the answer. */
export async function authorizedFetch(input: FetchInput, init?: RequestInit): Promise<Response> {
  const response = await send(input, init, { json: false });
  if (response.status === 401) {
    removeStored(TOKEN_KEY);
    browser.reload();
  }
  return response;
}

/** JSON request; a 401 tells the user, forgets the token, reloads and fails. */
export async function apiFetch(input: FetchInput, init?: RequestInit): Promise<Response> {
  const response = await send(input, init, { json: true });
  if (response.status === 401) {
    removeStored(TOKEN_KEY);
    browser.alert(SESSION_EXPIRED_ALERT);
    browser.reload();
    throw new Error(SESSION_EXPIRED_ERROR);
  }
  return response;
}

/** JSON request that leaves a 401 to the caller. */
export function apiFetchUnguarded(input: FetchInput, init?: RequestInit): Promise<Response> {
  return send(input, init, { json: true });
}
