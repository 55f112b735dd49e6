import type { FormEvent } from 'react';
import { CenteredCard } from './CenteredCard';
import { Logo } from './Brand';

export const ADDRESS_PLACEHOLDER = 'e.g. 192.168.1.15';

/** Shown while the start-up probe is still waiting for the server. */
export function ServerStartingScreen({ address }: { address: string }) {
  return (
    <CenteredCard label="Starting">
      <Logo />
      <h2 className="title">⏳ Tavrello is starting...</h2>
      <p className="lead" style={{ marginBottom: 0 }}>
        Connecting to: {address}...
      </p>
      <div className="progress" role="progressbar" aria-label="Connecting" />
    </CenteredCard>
  );
}

/** Shown after every probe attempt failed: name the main PC, or go back to local mode. */
export function ServerNotFoundScreen({
  addressInput,
  onAddressInput,
  onConnect,
  onLocalMode,
}: {
  addressInput: string;
  onAddressInput(value: string): void;
  onConnect(): void;
  onLocalMode(): void;
}) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onConnect();
  };
  return (
    <CenteredCard label="Server not found">
      <Logo />
      <h2 className="title title-danger">❌ Server Not Found!</h2>
      <p className="lead">
        The server could not be found or you are on a client PC. Please enter a new IP address or
        use local mode.
      </p>
      <div className="stack">
        <form className="box" onSubmit={submit}>
          <h3 className="box-title">Connect to Main Server (LAN)</h3>
          <div className="row">
            <input
              className="input mono"
              type="text"
              value={addressInput}
              placeholder={ADDRESS_PLACEHOLDER}
              aria-label="Main server address"
              autoFocus
              spellCheck={false}
              onChange={(event) => onAddressInput(event.target.value)}
            />
            <button className="btn btn-primary" type="submit">
              CONNECT
            </button>
          </div>
        </form>
        <div className="divider">or</div>
        <button className="btn btn-secondary btn-block" type="button" onClick={onLocalMode}>
          💻 Local Mode
        </button>
      </div>
    </CenteredCard>
  );
}
