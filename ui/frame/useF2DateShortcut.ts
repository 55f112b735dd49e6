import { useEffect, type RefObject } from 'react';

/**
 * F2 anywhere on the screen jumps to its main date input and opens the date
 * picker where the web view has one (entry screens call this for one date
 * each). The listener is on the window's capture phase, so the key is taken
 * before any field on the page sees it.
 */
export function useF2DateShortcut(ref: RefObject<HTMLInputElement | null>): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'F2' && event.code !== 'F2') return;
      const input = ref.current;
      if (!input) return;
      event.preventDefault();
      input.focus();
      try {
        input.showPicker?.();
      } catch {
        // Some inputs or web views refuse to open a picker; the focus is enough.
      }
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [ref]);
}
