import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { getServerAddress } from './request';
import { chooseLocalServer } from './serverChoice';
import { ServerConnectionContext, type ServerConnection } from './serverConnection';
import { startProbeSequence } from './serverProbe';
import { ServerNotFoundScreen, ServerStartingScreen } from './StartScreens';

/**
 * Holds the whole UI back until the accounting server answers its start-up
 * probe. "Not found" wins over "starting", which wins over the children.
 */
export function StartGate({ children }: { children: ReactNode }) {
  const [serverAddress, setServerAddress] = useState(getServerAddress);
  const [serverReady, setServerReady] = useState(false);
  const [serverNotFound, setServerNotFound] = useState(false);
  const [addressInput, setAddressInput] = useState('');
  const [lanPanelOpen, setLanPanelOpen] = useState(false);
  // CONNECT probes again even when the typed address is the one just tried, so
  // a new sequence is keyed by a round number as well as by the address.
  const [probeRound, setProbeRound] = useState(0);

  useEffect(
    () =>
      startProbeSequence(serverAddress, {
        onReady() {
          setServerReady(true);
          setServerNotFound(false);
        },
        onNotFound() {
          setServerNotFound(true);
        },
      }),
    [serverAddress, probeRound],
  );

  const connect = () => {
    const address = addressInput.trim();
    if (address === '') return;
    setServerNotFound(false);
    setServerReady(false);
    setServerAddress(address);
    setProbeRound((round) => round + 1);
  };

  const connection = useMemo<ServerConnection>(
    () => ({ serverAddress, addressInput, setAddressInput, lanPanelOpen, setLanPanelOpen }),
    [serverAddress, addressInput, lanPanelOpen],
  );

  let content: ReactNode;
  if (serverNotFound) {
    content = (
      <ServerNotFoundScreen
        addressInput={addressInput}
        onAddressInput={setAddressInput}
        onConnect={connect}
        onLocalMode={chooseLocalServer}
      />
    );
  } else if (!serverReady) {
    content = <ServerStartingScreen address={serverAddress} />;
  } else {
    content = children;
  }

  return (
    <ServerConnectionContext.Provider value={connection}>{content}</ServerConnectionContext.Provider>
  );
}
