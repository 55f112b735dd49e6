import { ScreenHeader } from '../widgets/ScreenHeader';
import type { ScreenModuleProps } from './screenTypes';

/**
 * Stands in for a screen whose module is not part of this build yet. It keeps
 * the screen's name on the stack, so keys, menus and Back already behave as
 * they will once the screen exists.
 */
export function ComingScreen({ screenName, setScreen, type, defaultVchType }: ScreenModuleProps) {
  const variant = type ?? defaultVchType;
  return (
    <main className="screen" aria-label={screenName}>
      <ScreenHeader title={screenName} onBack={() => setScreen('Back')} />
      <div className="screen-body">
        <div className="coming">
          <div className="coming-icon" aria-hidden="true">
            🚧
          </div>
          <h2 className="coming-title">{screenName}</h2>
          {variant && variant !== screenName && <p className="muted">{variant}</p>}
          <p className="muted">This screen is coming in a later version of Tavrello.</p>
          <button className="btn btn-primary" type="button" onClick={() => setScreen('Back')}>
            ← Back
          </button>
        </div>
      </div>
    </main>
  );
}
