import { createContext, useContext } from 'react';

// Start-up state that screens after the start screens still need: the LAN panel
// shows the server address and shares its address input with the "Server Not
// Found" screen, so both edit the same text.
export interface ServerConnection {
  serverAddress: string;
  addressInput: string;
  setAddressInput(value: string): void;
  lanPanelOpen: boolean;
  setLanPanelOpen(open: boolean): void;
}

export const ServerConnectionContext = createContext<ServerConnection | null>(null);

export function useServerConnection(): ServerConnection {
  const connection = useContext(ServerConnectionContext);
  if (!connection) throw new Error('useServerConnection outside StartGate');
  return connection;
}
