import { useEffect, useRef } from 'react';
import { browser } from '../browser';
import { isSessionValid } from '../request';

export const SESSION_CHECK_ALERT = '🔒 Session Expired! Please login again to continue.';

/**
 * Tests the stored token whenever the screen changes and when the user logs
 * in: a token that has expired (or was never given) sends the user back to the
 * login before the next screen asks the server for anything.
 *
 * `screenKey` is anything that changes exactly when the screen does (the
 * navigator passes its stack); `loginRound` counts logins, so a login that
 * finds the user still marked as logged in (a company dropped on the company
 * selection, then a login again) is checked too.
 */
export function useSessionCheck(loggedIn: boolean, screenKey: unknown, loginRound: number, onLogout: () => void): void {
  const logout = useRef(onLogout);
  logout.current = onLogout;

  useEffect(() => {
    if (!loggedIn || isSessionValid()) return;
    browser.alert(SESSION_CHECK_ALERT);
    logout.current();
  }, [loggedIn, screenKey, loginRound]);
}
