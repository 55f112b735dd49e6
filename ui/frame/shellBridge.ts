// The desktop shell puts a frozen bridge on the page. In a plain browser (the
// browser tests, development) there is none, and outside links do nothing.

interface TavrelloHost {
  shell?: { open?: (url: string) => void };
}

declare global {
  interface Window {
    tavrelloHost?: TavrelloHost;
  }
}

/** Opens an http/https address in the system browser (the shell refuses others). */
export function openExternal(url: string): void {
  window.tavrelloHost?.shell?.open?.(url);
}
