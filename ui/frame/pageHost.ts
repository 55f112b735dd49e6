// Where the page runs, decided here and nowhere else. Screens never check it:
// they call the frame, which does the right thing in each place.
//
// - The desktop shell (app://ui): its bridge opens outside addresses in the
//   system browser; requests go to 127.0.0.1:5000 or the PC chosen in the LAN
//   panel.
// - A browser that loaded the page from the accounting server itself
//   (http://{main PC}:5000/app/): requests go back to the origin the page came
//   from, so there is no address to choose; outside addresses open in a new tab.
// - A browser that loaded it from anywhere else (development, the browser
//   tests' static server): requests as in the shell, outside addresses in a
//   new tab.

interface TavrelloHost {
  shell?: { open?: (url: string) => void };
}

declare global {
  interface Window {
    tavrelloHost?: TavrelloHost;
  }
}

/** The folder under which the accounting server serves the page. */
export const SERVED_UI_PREFIX = '/app';

/** The part of a location this module reads; `window.location` in the page. */
export type PageLocation = Pick<Location, 'protocol' | 'origin' | 'hostname' | 'pathname'>;

function underServedPrefix(pathname: string): boolean {
  return pathname === SERVED_UI_PREFIX || pathname.startsWith(`${SERVED_UI_PREFIX}/`);
}

/**
 * The accounting server's origin when it served this page, else null. Only an
 * http(s) page under /app/ was served by it: the shell's page is app://ui, and
 * the development and test servers serve the page at their root.
 */
export function servingOrigin(location: PageLocation = window.location): string | null {
  if (location.protocol !== 'http:' && location.protocol !== 'https:') return null;
  return underServedPrefix(location.pathname) ? location.origin : null;
}

/** The host name of the server that served the page (see `servingOrigin`). */
export function servingHost(location: PageLocation = window.location): string | null {
  return servingOrigin(location) === null ? null : location.hostname;
}

/** The path the page routes itself ("/catalog/share/5"), without the served folder. */
export function routePathname(location: PageLocation = window.location): string {
  if (servingOrigin(location) === null || !underServedPrefix(location.pathname)) return location.pathname;
  return location.pathname.slice(SERVED_UI_PREFIX.length) || '/';
}

function shellOpen(): ((url: string) => void) | null {
  const open = window.tavrelloHost?.shell?.open;
  return typeof open === 'function' ? open : null;
}

/**
 * Opens an http/https address outside the application: the system browser from
 * the shell (which refuses other schemes), a new tab in a browser.
 */
export function openExternal(url: string): void {
  const open = shellOpen();
  if (open) open(url);
  else window.open(url, '_blank', 'noopener');
}
