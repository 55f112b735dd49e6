// Browser local storage keys of the request layer. They survive restarts of the
// program, so their names are part of the saved state and must not change.
export const SERVER_IP_KEY = 'erp_server_ip';
export const TOKEN_KEY = 'erp_token';

export const LOCAL_SERVER_IP = '127.0.0.1';
export const SERVER_PORT = 5000;

// localStorage can be missing or throw (storage disabled, quota, sandboxed frame);
// the frame then behaves as on a first start instead of failing.
export function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStored(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Nothing useful to do: the value simply is not remembered.
  }
}

export function removeStored(key: string): void {
  try {
    window.localStorage.removeItem(key);
  } catch {
    // As above.
  }
}
