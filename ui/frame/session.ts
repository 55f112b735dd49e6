import { TOKEN_KEY, readStored, removeStored } from './storageKeys';

// JSON Web Tokens use the URL-safe alphabet and usually drop the padding.
function decodeBase64Url(text: string): string {
  const standard = text.replace(/-/g, '+').replace(/_/g, '/');
  const padded = standard + '='.repeat((4 - (standard.length % 4)) % 4);
  const binary = atob(padded);
  const bytes = Uint8Array.from(binary, (ch) => ch.charCodeAt(0));
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

/** The token's payload, or undefined when it cannot be read. */
export function readTokenPayload(token: string): unknown {
  const piece = token.split('.')[1];
  if (piece === undefined) return undefined;
  try {
    return JSON.parse(decodeBase64Url(piece));
  } catch {
    return undefined;
  }
}

/**
 * Whether the stored session token may still be used. Only the client-side
 * expiry is checked here (the server verifies the signature). An expired token
 * is forgotten; an unreadable one is left for the server to refuse.
 */
export function isSessionValid(now: number = Date.now()): boolean {
  const token = readStored(TOKEN_KEY);
  if (!token) return false;
  const payload = readTokenPayload(token);
  if (payload === undefined) return false;
  const exp =
    typeof payload === 'object' && payload !== null ? (payload as { exp?: unknown }).exp : undefined;
  if (typeof exp === 'number' && now > exp * 1000) {
    removeStored(TOKEN_KEY);
    return false;
  }
  return true;
}
