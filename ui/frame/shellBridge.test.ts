import { afterEach, describe, expect, it, vi } from 'vitest';
import { openExternal } from './shellBridge';

afterEach(() => {
  delete window.tavrelloHost;
});

describe('openExternal', () => {
  it('hands the address to the shell bridge', () => {
    const open = vi.fn();
    window.tavrelloHost = Object.freeze({ shell: Object.freeze({ open }) });

    openExternal('https://www.gst.gov.in/');

    expect(open).toHaveBeenCalledExactlyOnceWith('https://www.gst.gov.in/');
  });

  it.each([
    ['no bridge', undefined],
    ['a bridge without shell', {}],
    ['a shell without open', { shell: {} }],
  ])('does nothing with %s', (_case, host) => {
    window.tavrelloHost = host;
    expect(() => openExternal('https://example.org/')).not.toThrow();
  });
});
