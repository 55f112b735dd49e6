import type { FormEvent } from 'react';
import { servingHost } from './pageHost';
import { LOCAL_SERVER_IP } from './storageKeys';
import { chooseLocalServer, chooseServerAt } from './serverChoice';
import { useServerConnection } from './serverConnection';
import { ADDRESS_PLACEHOLDER } from './StartScreens';

export const LAN_HINT_BEFORE_LOGIN = 'Enter the IP address';
export const LAN_HINT_AFTER_LOGIN =
  "अगर यह PC 2 (Client) है, तो यहाँ Main PC (PC 1) का IP Address डालें। अगर यह खुद Main PC है, तो इसे '127.0.0.1' ही रहने दें।";

/** Corner button and panel that switch this PC between main PC and client. */
export function LanPanel({ loggedIn }: { loggedIn: boolean }) {
  // A page the server sent works only with that server: the corner names it,
  // and the address in the browser's bar is how another one is chosen.
  const servedBy = servingHost();
  if (servedBy !== null) {
    return (
      <div className="lan-corner">
        <span className="btn lan-toggle lan-served">
          <span aria-hidden="true">🌐</span> <span>{`Connected: ${servedBy}`}</span>
        </span>
      </div>
    );
  }
  return <LanSetup loggedIn={loggedIn} />;
}

function LanSetup({ loggedIn }: { loggedIn: boolean }) {
  const { serverAddress, addressInput, setAddressInput, lanPanelOpen, setLanPanelOpen } =
    useServerConnection();
  const isLocal = serverAddress === LOCAL_SERVER_IP;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    chooseServerAt(addressInput);
  };

  return (
    <div className="lan-corner">
      {lanPanelOpen && (
        <form className="lan-panel" aria-label="LAN / Server Setup" onSubmit={submit}>
          <div className="lan-panel-header">
            <h2 className="lan-panel-title">🖥️ LAN / Server Setup</h2>
            <button
              className="btn btn-icon"
              type="button"
              aria-label="Close"
              onClick={() => setLanPanelOpen(false)}
            >
              ✕
            </button>
          </div>
          <p className="lan-hint">{loggedIn ? LAN_HINT_AFTER_LOGIN : LAN_HINT_BEFORE_LOGIN}</p>
          <input
            className="input mono"
            style={{ width: '100%' }}
            type="text"
            value={addressInput}
            placeholder={ADDRESS_PLACEHOLDER}
            aria-label="Server address"
            spellCheck={false}
            onChange={(event) => setAddressInput(event.target.value)}
          />
          <div className="lan-actions">
            <button className="btn btn-secondary" type="button" onClick={chooseLocalServer}>
              Make Main PC
            </button>
            <button className="btn btn-primary" type="submit">
              🚀 Connect
            </button>
          </div>
        </form>
      )}
      <button
        className="btn lan-toggle"
        type="button"
        aria-expanded={lanPanelOpen}
        onClick={() => setLanPanelOpen(!lanPanelOpen)}
      >
        <span aria-hidden="true">🌐</span>{' '}
        <span>{isLocal ? 'Local PC (Main)' : `Connected: ${serverAddress}`}</span>
      </button>
    </div>
  );
}
