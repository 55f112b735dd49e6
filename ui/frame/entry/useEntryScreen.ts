import { useEffect, useRef, type RefObject } from 'react';
import { registerUnsavedGuard } from './unsavedChanges';

/**
 * Whether the screen is the one the user sees. The dashboard keeps the
 * entries of its inactive sales tabs mounted inside hidden panels; their keys
 * must stay quiet while another tab is shown.
 */
export function isScreenShown(root: HTMLElement | null): boolean {
  return root !== null && root.isConnected && root.closest('[hidden]') === null;
}

/** Marks a part of an entry screen whose typing is not the voucher's (a master opened over it). */
export const APART_FROM_ENTRY = 'data-apart-from-entry';

export interface EntryScreenControl {
  /** The work is saved (or deliberately thrown away): leaving asks nothing until the next change. */
  markClean(): void;
}

/**
 * What every entry screen shares with the frame:
 * - unsaved changes: any field the user types into, picks in or ticks inside
 *   `rootRef` makes the screen dirty until `markClean` or until `startKey`
 *   changes (the screen starts afresh on another voucher or type); while dirty,
 *   leaving the screen asks first (see unsavedChanges.ts). Values the screen
 *   fills in itself (a proposed number, a loaded voucher) fire no input event
 *   and so are no change;
 * - the save key: Ctrl+Enter anywhere on the shown screen calls `onSave`, ahead
 *   of the navigator's keys (window capture phase), unless `paused`.
 */
export function useEntryScreen({
  rootRef,
  startKey,
  onSave,
  paused = false,
}: {
  rootRef: RefObject<HTMLElement | null>;
  startKey: unknown;
  onSave(): void;
  paused?: boolean;
}): EntryScreenControl {
  const dirty = useRef(false);
  const latest = useRef({ onSave, paused });
  latest.current = { onSave, paused };

  useEffect(() => {
    dirty.current = false;
  }, [startKey]);

  useEffect(() => {
    const root = rootRef.current;
    if (!root) return undefined;
    const onEdit = (event: Event) => {
      const target = event.target instanceof Element ? event.target : null;
      if (target?.closest(`[${APART_FROM_ENTRY}]`)) return;
      dirty.current = true;
    };
    // Only "input": every edit, pick and tick fires it at once, while "change"
    // also fires late, when a field the screen has since reset loses the focus.
    root.addEventListener('input', onEdit, true);
    const unregister = registerUnsavedGuard({ isDirty: () => dirty.current });
    return () => {
      root.removeEventListener('input', onEdit, true);
      unregister();
    };
  }, [rootRef]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Enter' || !event.ctrlKey || event.altKey) return;
      if (latest.current.paused || !isScreenShown(rootRef.current)) return;
      event.preventDefault();
      event.stopPropagation();
      latest.current.onSave();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [rootRef]);

  return useRef<EntryScreenControl>({
    markClean: () => {
      dirty.current = false;
    },
  }).current;
}
