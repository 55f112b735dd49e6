import { servingOrigin } from './pageHost';
import { plainFetch } from './request';
import { SERVER_IP_KEY, SERVER_PORT, writeStored } from './storageKeys';

export const PROBE_ATTEMPTS = 4;
export const PROBE_PAUSE_MS = 2000;

export interface ProbeListener {
  /** The server answered 2xx; the address has been stored. */
  onReady(): void;
  /** Every attempt failed to connect (never for a page the server served). */
  onNotFound(): void;
}

/**
 * Asks `http://{address}:5000/` whether the accounting server is up: up to four
 * attempts two seconds apart. Only a failed connection is retried; a server that
 * answers with an error status is there but not ready, and retrying would not
 * change that, so the sequence ends quietly and the start screen stays.
 *
 * A page that the accounting server served asks its own origin and keeps asking
 * every two seconds: the server it came from is the only one it can use, so
 * there is no other address to offer, and nothing is stored.
 *
 * Returns a function that stops the sequence (the page uses it when the start
 * screen goes away, so a late answer cannot change a screen no longer shown).
 */
export function startProbeSequence(address: string, listener: ProbeListener): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const served = servingOrigin();
  const probeAddress = `${served ?? `http://${address}:${SERVER_PORT}`}/`;

  const attempt = (remaining: number): void => {
    plainFetch(probeAddress, { method: 'GET' }).then(
      (response) => {
        if (stopped || !response.ok) return;
        if (served === null) writeStored(SERVER_IP_KEY, address);
        listener.onReady();
      },
      () => {
        if (stopped) return;
        if (remaining > 0 || served !== null) {
          timer = setTimeout(() => attempt(remaining - 1), PROBE_PAUSE_MS);
        } else {
          listener.onNotFound();
        }
      },
    );
  };

  attempt(PROBE_ATTEMPTS - 1);
  return () => {
    stopped = true;
    if (timer !== undefined) clearTimeout(timer);
  };
}
