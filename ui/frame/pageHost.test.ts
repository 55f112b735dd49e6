import { afterEach, describe, expect, it, vi } from 'vitest';
import { openExternal, routePathname, servingHost, servingOrigin, type PageLocation } from './pageHost';

afterEach(() => {
  delete window.tavrelloHost;
});

function at(href: string): PageLocation {
  const url = new URL(href);
  return { protocol: url.protocol, origin: url.origin, hostname: url.hostname, pathname: url.pathname };
}

describe('openExternal', () => {
  it('hands the address to the shell bridge', () => {
    const open = vi.fn();
    const newTab = vi.spyOn(window, 'open').mockReturnValue(null);
    window.tavrelloHost = Object.freeze({ shell: Object.freeze({ open }) });

    openExternal('https://www.gst.gov.in/');

    expect(open).toHaveBeenCalledExactlyOnceWith('https://www.gst.gov.in/');
    expect(newTab).not.toHaveBeenCalled();
  });

  it.each([
    ['no bridge', undefined],
    ['a bridge without shell', {}],
    ['a shell without open', { shell: {} }],
  ])('opens a new tab of the browser with %s', (_case, host) => {
    const newTab = vi.spyOn(window, 'open').mockReturnValue(null);
    window.tavrelloHost = host;

    openExternal('https://example.org/');

    expect(newTab).toHaveBeenCalledExactlyOnceWith('https://example.org/', '_blank', 'noopener');
  });
});

describe('where the page was loaded from', () => {
  it.each([
    // served by the accounting server, on this PC or another
    ['http://192.168.1.15:5000/app/', 'http://192.168.1.15:5000', '192.168.1.15', '/'],
    ['http://127.0.0.2:5000/app/catalog/share/5', 'http://127.0.0.2:5000', '127.0.0.2', '/catalog/share/5'],
    ['http://main-pc.local:5000/app', 'http://main-pc.local:5000', 'main-pc.local', '/'],
    // the shell, and browsers that got the page elsewhere: the shell's way
    ['app://ui/', null, null, '/'],
    ['app://ui/catalog/share/5', null, null, '/catalog/share/5'],
    ['http://127.0.0.1:4173/', null, null, '/'],
    ['http://127.0.0.1:4173/catalog/share/5', null, null, '/catalog/share/5'],
    ['http://127.0.0.1:4173/application/', null, null, '/application/'],
  ])('%s', (href, origin, host, route) => {
    const location = at(href);
    expect(servingOrigin(location)).toBe(origin);
    expect(servingHost(location)).toBe(host);
    expect(routePathname(location)).toBe(route);
  });
});
