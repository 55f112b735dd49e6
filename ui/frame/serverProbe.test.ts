import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startProbeSequence } from './serverProbe';
import { setPageUrl } from './testing/pageUrl';

type FetchArgs = [input: unknown, init?: RequestInit];
const refused = (..._args: FetchArgs) => Promise.reject<Response>(new TypeError('Failed to fetch'));
const answered = (status: number) => Promise.resolve(new Response('ok', { status }));

function listener() {
  return { onReady: vi.fn(), onNotFound: vi.fn() };
}

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('start-up probe', () => {
  it('tries four times, two seconds apart, then reports not found', async () => {
    const fetchMock = vi.fn(refused);
    vi.stubGlobal('fetch', fetchMock);
    const events = listener();

    startProbeSequence('127.0.0.1', events);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetchMock).toHaveBeenCalledTimes(1);

    // Each pause is two seconds: just before it ends nothing new is sent.
    for (const attempts of [2, 3, 4]) {
      await vi.advanceTimersByTimeAsync(1999);
      expect(fetchMock).toHaveBeenCalledTimes(attempts - 1);
      await vi.advanceTimersByTimeAsync(1);
      expect(fetchMock).toHaveBeenCalledTimes(attempts);
    }
    expect(events.onNotFound).toHaveBeenCalledTimes(1);

    await vi.advanceTimersByTimeAsync(60_000);
    expect(fetchMock).toHaveBeenCalledTimes(4);
    expect(events.onReady).not.toHaveBeenCalled();
    expect(localStorage.getItem('erp_server_ip')).toBeNull();
    expect(fetchMock.mock.calls.every((call) => call[0] === 'http://127.0.0.1:5000/')).toBe(true);
  });

  it('is ready when the third attempt is answered, and stores the address', async () => {
    const fetchMock = vi
      .fn<(input: unknown, init?: RequestInit) => Promise<Response>>()
      .mockImplementationOnce(refused)
      .mockImplementationOnce(refused)
      .mockImplementationOnce(() => answered(200));
    vi.stubGlobal('fetch', fetchMock);
    const events = listener();

    startProbeSequence('192.168.1.15', events);
    await vi.advanceTimersByTimeAsync(60_000);

    expect(fetchMock).toHaveBeenCalledTimes(3);
    expect(fetchMock.mock.calls[2][0]).toBe('http://192.168.1.15:5000/');
    expect(fetchMock.mock.calls[2][1]?.method).toBe('GET');
    expect(events.onReady).toHaveBeenCalledTimes(1);
    expect(events.onNotFound).not.toHaveBeenCalled();
    expect(localStorage.getItem('erp_server_ip')).toBe('192.168.1.15');
  });

  it.each([204, 299])('counts any 2xx (%i) as up', async (status) => {
    vi.stubGlobal('fetch', vi.fn(() => answered(status)));
    const events = listener();

    startProbeSequence('127.0.0.1', events);
    await vi.advanceTimersByTimeAsync(0);

    expect(events.onReady).toHaveBeenCalledTimes(1);
  });

  it.each([301, 404, 503])('stays on the start screen after a %i answer', async (status) => {
    const fetchMock = vi.fn(() => answered(status));
    vi.stubGlobal('fetch', fetchMock);
    const events = listener();

    startProbeSequence('127.0.0.1', events);
    await vi.advanceTimersByTimeAsync(60_000);

    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(events.onReady).not.toHaveBeenCalled();
    expect(events.onNotFound).not.toHaveBeenCalled();
    expect(localStorage.getItem('erp_server_ip')).toBeNull();
  });

  it('sends nothing more and reports nothing once stopped', async () => {
    const fetchMock = vi.fn(refused);
    vi.stubGlobal('fetch', fetchMock);
    const events = listener();

    const stop = startProbeSequence('127.0.0.1', events);
    await vi.advanceTimersByTimeAsync(0);
    stop();
    await vi.advanceTimersByTimeAsync(60_000);

    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(events.onNotFound).not.toHaveBeenCalled();
  });

  describe('from a page that the accounting server served', () => {
    const pageUrl = window.location.href;
    beforeEach(() => setPageUrl('http://192.168.1.15:5000/app/'));
    afterEach(() => setPageUrl(pageUrl));

    it('asks its own origin, keeps asking past four failures, and stores nothing', async () => {
      const fetchMock = vi.fn<(input: unknown, init?: RequestInit) => Promise<Response>>(refused);
      for (let failures = 0; failures < 6; failures++) fetchMock.mockImplementationOnce(refused);
      fetchMock.mockImplementationOnce(() => answered(200));
      vi.stubGlobal('fetch', fetchMock);
      const events = listener();

      startProbeSequence('127.0.0.1', events);
      await vi.advanceTimersByTimeAsync(60_000);

      expect(fetchMock).toHaveBeenCalledTimes(7);
      expect(fetchMock.mock.calls.every((call) => call[0] === 'http://192.168.1.15:5000/')).toBe(true);
      expect(events.onNotFound).not.toHaveBeenCalled();
      expect(events.onReady).toHaveBeenCalledTimes(1);
      expect(localStorage.getItem('erp_server_ip')).toBeNull();
    });
  });
});
