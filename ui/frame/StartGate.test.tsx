import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from './browser';
import { LAN_HINT_AFTER_LOGIN, LAN_HINT_BEFORE_LOGIN, LanPanel } from './LanPanel';
import { StartGate } from './StartGate';
import { setPageUrl } from './testing/pageUrl';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLElement;
let root: Root;
let reload: ReturnType<typeof vi.spyOn>;

function render(element: React.ReactElement) {
  act(() => root.render(element));
}

function text(): string {
  return container.textContent ?? '';
}

function button(name: string): HTMLButtonElement {
  const found = Array.from(container.querySelectorAll('button')).find((b) => b.textContent?.includes(name));
  if (!found) throw new Error(`no button "${name}" in: ${text()}`);
  return found;
}

function input(placeholder: string): HTMLInputElement {
  const found = container.querySelector<HTMLInputElement>(`input[placeholder="${placeholder}"]`);
  if (!found) throw new Error(`no input "${placeholder}"`);
  return found;
}

// React listens for the native input event and reads the value through the
// prototype's setter, so a plain `.value =` would go unnoticed.
function type(field: HTMLInputElement, value: string) {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, value);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function click(target: HTMLElement) {
  act(() => target.click());
}

async function settle(ms = 0) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  reload = vi.spyOn(browser, 'reload').mockImplementation(() => {});
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const Ready = () => <p>Server ready</p>;

describe('start screens', () => {
  it('shows the starting screen with the stored address while probing', async () => {
    localStorage.setItem('erp_server_ip', '192.168.1.15');
    vi.stubGlobal('fetch', vi.fn(() => new Promise(() => {})));

    render(<StartGate><Ready /></StartGate>);
    await settle();

    expect(text()).toContain('⏳ Tavrello is starting...');
    expect(text()).toContain('Connecting to: 192.168.1.15...');
    expect(text()).not.toContain('Server ready');
  });

  it('shows the children once the server answers', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('ok')));

    render(<StartGate><Ready /></StartGate>);
    await settle();

    expect(text()).toBe('Server ready');
  });

  it('after four failures offers a LAN address; CONNECT probes the typed address', async () => {
    const fetchMock = vi.fn<(input: unknown) => Promise<Response>>(() => Promise.reject(new TypeError('refused')));
    vi.stubGlobal('fetch', fetchMock);
    render(<StartGate><Ready /></StartGate>);
    await settle(10_000);

    expect(fetchMock).toHaveBeenCalledTimes(4);
    expect(text()).toContain('❌ Server Not Found!');
    expect(text()).toContain(
      'The server could not be found or you are on a client PC. Please enter a new IP address or use local mode.',
    );
    expect(text()).toContain('Connect to Main Server (LAN)');

    // A blank address does nothing.
    type(input('e.g. 192.168.1.15'), '   ');
    click(button('CONNECT'));
    await settle(10_000);
    expect(fetchMock).toHaveBeenCalledTimes(4);
    expect(text()).toContain('❌ Server Not Found!');

    fetchMock.mockImplementation(() => new Promise(() => {}));
    type(input('e.g. 192.168.1.15'), '  10.0.0.9 ');
    click(button('CONNECT'));
    await settle();
    expect(text()).toContain('Connecting to: 10.0.0.9...');
    expect(fetchMock.mock.calls[4][0]).toBe('http://10.0.0.9:5000/');
    // Stored only once that probe succeeds.
    expect(localStorage.getItem('erp_server_ip')).toBeNull();
  });

  it('CONNECT to the address just tried starts a fresh sequence, and its success is stored', async () => {
    const fetchMock = vi.fn<(input: unknown) => Promise<Response>>(() => Promise.reject(new TypeError('refused')));
    vi.stubGlobal('fetch', fetchMock);
    render(<StartGate><Ready /></StartGate>);
    await settle(10_000);

    fetchMock.mockImplementation(async () => new Response('ok'));
    type(input('e.g. 192.168.1.15'), '127.0.0.1');
    click(button('CONNECT'));
    await settle();

    expect(fetchMock).toHaveBeenCalledTimes(5);
    expect(text()).toBe('Server ready');
    expect(localStorage.getItem('erp_server_ip')).toBe('127.0.0.1');
  });

  it('Local Mode stores 127.0.0.1 and reloads', async () => {
    localStorage.setItem('erp_server_ip', '192.168.1.15');
    vi.stubGlobal('fetch', vi.fn(() => Promise.reject(new TypeError('refused'))));
    render(<StartGate><Ready /></StartGate>);
    await settle(10_000);

    click(button('💻 Local Mode'));

    expect(localStorage.getItem('erp_server_ip')).toBe('127.0.0.1');
    expect(reload).toHaveBeenCalledTimes(1);
  });
});

describe('LAN panel', () => {
  async function renderPanel(loggedIn: boolean) {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('ok')));
    render(<StartGate><LanPanel loggedIn={loggedIn} /></StartGate>);
    await settle();
  }

  it.each([
    [null, '🌐 Local PC (Main)'],
    ['127.0.0.1', '🌐 Local PC (Main)'],
    ['192.168.1.15', '🌐 Connected: 192.168.1.15'],
  ])('the corner button for stored address %s reads "%s"', async (stored, label) => {
    if (stored) localStorage.setItem('erp_server_ip', stored);
    await renderPanel(false);

    expect(container.querySelector('.lan-toggle')?.textContent).toBe(label);
    expect(text()).not.toContain('🖥️ LAN / Server Setup');
  });

  it.each([
    [false, LAN_HINT_BEFORE_LOGIN],
    [true, LAN_HINT_AFTER_LOGIN],
  ])('logged in %s: opens with its hint and closes with ✕ and the corner button', async (loggedIn, hint) => {
    await renderPanel(loggedIn);

    click(button('Local PC (Main)'));
    expect(text()).toContain('🖥️ LAN / Server Setup');
    expect(container.querySelector('.lan-hint')?.textContent).toBe(hint);

    click(button('✕'));
    expect(text()).not.toContain('🖥️ LAN / Server Setup');

    click(button('Local PC (Main)'));
    click(button('Local PC (Main)'));
    expect(text()).not.toContain('🖥️ LAN / Server Setup');
  });

  it('🚀 Connect stores the trimmed address and reloads; a blank one does nothing', async () => {
    await renderPanel(false);
    click(button('Local PC (Main)'));

    type(input('e.g. 192.168.1.15'), '  ');
    click(button('🚀 Connect'));
    expect(reload).not.toHaveBeenCalled();
    expect(localStorage.getItem('erp_server_ip')).toBe('127.0.0.1');

    type(input('e.g. 192.168.1.15'), ' 192.168.1.20 ');
    click(button('🚀 Connect'));
    expect(localStorage.getItem('erp_server_ip')).toBe('192.168.1.20');
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('Make Main PC stores 127.0.0.1 and reloads', async () => {
    localStorage.setItem('erp_server_ip', '192.168.1.15');
    await renderPanel(true);
    click(button('Connected: 192.168.1.15'));

    click(button('Make Main PC'));

    expect(localStorage.getItem('erp_server_ip')).toBe('127.0.0.1');
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('on a page the server sent, names that server and offers no address to choose', async () => {
    const pageUrl = window.location.href;
    setPageUrl('http://192.168.1.15:5000/app/');
    try {
      localStorage.setItem('erp_server_ip', '10.0.0.9');
      await renderPanel(true);

      expect(text()).toContain('🌐 Connected: 192.168.1.15');
      expect(container.querySelector('button')).toBeNull();
      expect(text()).not.toContain('🖥️ LAN / Server Setup');
    } finally {
      setPageUrl(pageUrl);
    }
  });
});
