// Arrow keys over a list of rows: Down and Up move a highlight (the first press
// lands on the first row), Enter opens the highlighted row. Typing in a text
// field keeps its own arrows, so the list listens only while the focus is
// elsewhere.

import { useEffect, useRef, useState } from 'react';

function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLInputElement) return true;
  return target.isContentEditable;
}

/** The highlight after one arrow key, over `count` rows (−1 means none). */
export function movedHighlight(current: number, key: 'ArrowDown' | 'ArrowUp', count: number): number {
  if (count === 0) return -1;
  if (current < 0 || current >= count) return 0;
  if (key === 'ArrowDown') return Math.min(current + 1, count - 1);
  return Math.max(current - 1, 0);
}

/**
 * The entry Enter chooses in a list under a text field: the highlighted one,
 * else the only one listed; null when neither.
 */
export function enterChoice<T>(entries: readonly T[], highlight: number): T | null {
  if (highlight >= 0 && highlight < entries.length) return entries[highlight];
  if (entries.length === 1) return entries[0];
  return null;
}

export function useListKeyboard({
  active,
  count,
  onOpen,
  rowElement,
}: {
  active: boolean;
  count: number;
  onOpen(index: number): void;
  /** The element of a row, for scrolling it into view. */
  rowElement(index: number): HTMLElement | null | undefined;
}) {
  const [highlight, setHighlight] = useState(-1);
  const latest = useRef({ highlight, count, onOpen, rowElement });
  latest.current = { highlight, count, onOpen, rowElement };

  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || isTypingTarget(event.target)) return;
      const { highlight: current, count: rows, onOpen: open, rowElement: rowOf } = latest.current;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const next = movedHighlight(current, event.key, rows);
        setHighlight(next);
        rowOf(next)?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
      } else if (event.key === 'Enter' && current >= 0 && current < rows) {
        // On a button Enter presses the button; the row is opened only from the list itself.
        if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLSelectElement) return;
        event.preventDefault();
        open(current);
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [active]);

  return [highlight, setHighlight] as const;
}
