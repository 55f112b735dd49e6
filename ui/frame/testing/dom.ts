// Small helpers for component tests in happy-dom: render into a detached
// container, type like a user (React reads values through the prototype setter),
// press keys, find controls by their visible text.
import { act, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { vi } from 'vitest';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface Mounted {
  container: HTMLElement;
  root: Root;
  text(): string;
  render(element: ReactElement): Promise<void>;
  unmount(): void;
}

export function mount(): Mounted {
  const container = document.createElement('div');
  document.body.append(container);
  const root = createRoot(container);
  return {
    container,
    root,
    text: () => container.textContent ?? '',
    render: (element) => act(async () => root.render(element)),
    unmount() {
      act(() => root.unmount());
      container.remove();
    },
  };
}

/** Lets pending answers and the renders they cause run to the end. */
export async function settle(): Promise<void> {
  for (let round = 0; round < 5; round += 1) await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
}

export function button(container: ParentNode, name: string): HTMLButtonElement {
  const found = Array.from(container.querySelectorAll('button')).find((b) => b.textContent?.includes(name));
  if (!found) throw new Error(`no button "${name}" in: ${(container as HTMLElement).textContent}`);
  return found;
}

export function fieldByLabel(container: ParentNode, label: string): HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement {
  for (const caption of Array.from(container.querySelectorAll<HTMLElement>('.field-label'))) {
    // The caption without its note ("Books Beginning From", not "... Date of Business Start").
    const copy = caption.cloneNode(true) as HTMLElement;
    copy.querySelector('.field-note')?.remove();
    if (copy.textContent?.trim() !== label) continue;
    // A caption names its control by id, or wraps it in the same label.
    const byId = caption instanceof HTMLLabelElement && caption.htmlFor ? document.getElementById(caption.htmlFor) : null;
    const control = byId ?? caption.closest('label')?.querySelector('input, select, textarea');
    if (control) return control as HTMLInputElement;
  }
  throw new Error(`no field "${label}"`);
}

export function type(field: HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement, value: string): void {
  const prototype = Object.getPrototypeOf(field) as object;
  act(() => {
    Object.getOwnPropertyDescriptor(prototype, 'value')!.set!.call(field, value);
    field.dispatchEvent(new Event(field instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  });
}

export async function click(target: HTMLElement): Promise<void> {
  await act(async () => target.click());
}

export async function submit(form: HTMLFormElement): Promise<void> {
  await act(async () => form.requestSubmit());
}

export async function pressKey(init: KeyboardEventInit, target: EventTarget = document.activeElement ?? document.body) {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  await act(async () => target.dispatchEvent(event));
  return event;
}

/** A token the page can read: only its payload matters on this side. */
export function fakeToken(payload: Record<string, unknown>): string {
  const encode = (value: unknown) =>
    btoa(JSON.stringify(value)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return `${encode({ alg: 'HS256', typ: 'JWT' })}.${encode(payload)}.c2lnbmF0dXJl`;
}

export function hoursFromNow(hours: number): number {
  return Math.floor(Date.now() / 1000) + hours * 3600;
}

type Route = (request: { url: URL; init: RequestInit | undefined }) => unknown;

/**
 * Stands in for the accounting server: answers each "METHOD /path" with the
 * envelope a route gives (or a 404 envelope), and records what was asked.
 */
export function fakeServer(routes: Record<string, Route>) {
  const requests: { method: string; path: string; body: unknown; headers: Headers }[] = [];
  const fetch = vi.fn(async (input: string | URL | Request, init?: RequestInit) => {
    const url = new URL(typeof input === 'string' ? input : input instanceof URL ? input.href : input.url);
    const method = init?.method ?? 'GET';
    let body: unknown = init?.body;
    if (typeof body === 'string') {
      try {
        body = JSON.parse(body);
      } catch {
        // leave it as text
      }
    }
    requests.push({ method, path: url.pathname + url.search, body, headers: new Headers(init?.headers) });
    const route = routes[`${method} ${url.pathname}`];
    const answer = route ? route({ url, init }) : { success: false, data: null, message: 'Not found' };
    if (answer instanceof Error) throw answer;
    return new Response(JSON.stringify(answer), { headers: { 'Content-Type': 'application/json' } });
  });
  vi.stubGlobal('fetch', fetch);
  return { fetch, requests };
}
