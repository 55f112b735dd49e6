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

// Keys of the navigator and the login. `active_company_id` is the one key without
// the "erp_" prefix; screens read it when no company record is at hand.
export const ACTIVE_COMPANY_KEY = 'active_company_id';
export const PRICE_LEVELS_KEY = 'erp_price_levels';

// Browser session storage (this window only, gone when the program closes).
export const GLOBAL_FROM_KEY = 'erp_global_from_date';
export const GLOBAL_TO_KEY = 'erp_global_to_date';
export const OPEN_MENU_ON_BACK_KEY = 'erp_open_menu_on_back';

export function readSession(key: string): string | null {
  try {
    return window.sessionStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeSession(key: string, value: string): void {
  try {
    window.sessionStorage.setItem(key, value);
  } catch {
    // Not remembered; the frame works on with its in-memory value.
  }
}
