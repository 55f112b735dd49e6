import { useEffect } from 'react';
import { ItemMaster, LedgerMaster } from '../../masters';
import type { SetScreen } from '../navigator/screenTypes';
import type { SettingsRecord } from '../settings';
import './entry.css';

export type CreationKind = 'item' | 'ledger';

/**
 * The item or ledger master over an entry screen (invoice, voucher, challan),
 * to create what the user is missing without losing the half-typed entry.
 * Whatever screen the master asks for (its "← Back", or a screen after
 * saving), the overlay closes and the entry reloads its lists so the new
 * record can be chosen.
 */
export function CreationOverlay({ kind, settings, onDone }: { kind: CreationKind; settings: SettingsRecord; onDone(): void }) {
  const closeInstead: SetScreen = () => onDone();

  // Escape leaves the master, not the invoice under it.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      event.stopPropagation();
      onDone();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [onDone]);

  return (
    <div className="entry-overlay" role="dialog" aria-modal="true" data-apart-from-entry="" aria-label={kind === 'item' ? 'Create Item' : 'Create Ledger'}>
      {kind === 'item' ? (
        <ItemMaster screenName="ItemMaster" setScreen={closeInstead} settings={settings} />
      ) : (
        <LedgerMaster screenName="LedgerMaster" setScreen={closeInstead} settings={settings} />
      )}
    </div>
  );
}
