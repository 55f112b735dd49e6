import { useEffect, useRef, type RefObject } from 'react';
import { isScreenShown } from '../../frame/entry/useEntryScreen';
import type { CreationKind } from '../../frame/entry/CreationOverlay';

export { isScreenShown };

/**
 * The invoice's own keys, on the window's capture phase so they act before
 * the navigator's (which listens on the document); the save key is every
 * entry screen's (useEntryScreen):
 * - F2 goes to the voucher date and opens its picker;
 * - Alt+C in a party, item or ledger name field opens the creation overlay
 *   for that kind instead of the Credit Note screen the key opens elsewhere.
 */
export function useInvoiceKeys({
  rootRef,
  dateRef,
  paused,
  onCreate,
}: {
  rootRef: RefObject<HTMLElement | null>;
  dateRef: RefObject<HTMLInputElement | null>;
  /** While a creation overlay is open its master screen owns the keys. */
  paused: boolean;
  onCreate(kind: CreationKind): void;
}): void {
  const latest = useRef({ paused, onCreate });
  latest.current = { paused, onCreate };

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (latest.current.paused || !isScreenShown(rootRef.current)) return;
      if (event.key === 'F2' || event.code === 'F2') {
        const input = dateRef.current;
        if (!input) return;
        event.preventDefault();
        event.stopPropagation();
        input.focus();
        try {
          input.showPicker?.();
        } catch {
          // Some web views refuse to open a picker here; the focus is enough.
        }
        return;
      }
      if (event.altKey && !event.ctrlKey && (event.code === 'KeyC' || event.key.toLowerCase() === 'c')) {
        const target = event.target instanceof HTMLElement ? event.target : null;
        const kind = target?.dataset.creates;
        if (kind !== 'item' && kind !== 'ledger') return;
        if (!rootRef.current?.contains(target)) return;
        event.preventDefault();
        event.stopPropagation();
        latest.current.onCreate(kind);
      }
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [rootRef, dateRef]);
}
