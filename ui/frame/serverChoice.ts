import { browser } from './browser';
import { LOCAL_SERVER_IP, SERVER_IP_KEY, writeStored } from './storageKeys';

// Choosing a PC by its address is remembered and then the page reloads, so every
// piece of the UI starts again from the stored address (the probe included).

/** "💻 Local Mode" and "Make Main PC": this PC runs the server. */
export function chooseLocalServer(): void {
  writeStored(SERVER_IP_KEY, LOCAL_SERVER_IP);
  browser.reload();
}

/** "🚀 Connect": another PC runs it. Returns false (and does nothing) for a blank address. */
export function chooseServerAt(typedAddress: string): boolean {
  const address = typedAddress.trim();
  if (address === '') return false;
  writeStored(SERVER_IP_KEY, address);
  browser.reload();
  return true;
}
