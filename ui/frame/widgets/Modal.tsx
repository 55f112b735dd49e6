import { useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from 'react';

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

function focusablesIn(box: HTMLElement): HTMLElement[] {
  return Array.from(box.querySelectorAll<HTMLElement>(FOCUSABLE));
}

/** Where a dialog's focus starts: its first field or button; the ✕ only when there is nothing else. */
function firstStopIn(box: HTMLElement): HTMLElement {
  const all = focusablesIn(box);
  return all.find((element) => !element.classList.contains('modal-close')) ?? all[0] ?? box;
}

/**
 * A dialog over the page: a dimmed backdrop and a card. The dialog is labelled
 * by its title so tests and screen readers can find it by name. Escape closes
 * a dialog that can be closed, and goes no further: the key that closes the
 * dialog must not also take the screen behind it back.
 *
 * Focus: the dialog takes it when it opens (a child that focused itself keeps
 * it, else the first field or button), Tab goes round inside it rather than
 * out to the page under the backdrop, and on closing it goes back to the
 * element that had it before, so the keyboard user carries on where the
 * dialog interrupted.
 */
export function Modal({
  label,
  onClose,
  children,
  wide = false,
}: {
  label: string;
  onClose?: () => void;
  children: ReactNode;
  wide?: boolean;
}) {
  const close = useRef(onClose);
  close.current = onClose;
  const closable = onClose !== undefined;
  const dialog = useRef<HTMLElement>(null);
  // Read while rendering: by the time effects run, a child with autoFocus has
  // already moved the focus into the dialog.
  const [opener] = useState(() => (typeof document === 'undefined' ? null : document.activeElement));

  useEffect(() => {
    if (!closable) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      close.current?.();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [closable]);

  useEffect(() => {
    const box = dialog.current;
    if (box && !box.contains(document.activeElement)) firstStopIn(box).focus();
    return () => {
      // Only a focus the closing dropped is handed back: one that something
      // else took meanwhile (a screen that opened) stays where it is.
      const now = document.activeElement;
      const dropped = now === null || now === document.body || !now.isConnected || (box?.contains(now) ?? false);
      if (dropped && opener instanceof HTMLElement && opener.isConnected) opener.focus();
    };
  }, [opener]);

  const keepTabInside = (event: ReactKeyboardEvent) => {
    const box = dialog.current;
    if (event.key !== 'Tab' || !box) return;
    const stops = focusablesIn(box);
    if (stops.length === 0) {
      event.preventDefault();
      return;
    }
    const first = stops[0];
    const last = stops[stops.length - 1];
    const at = document.activeElement;
    if (event.shiftKey && (at === first || at === box)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (at === last || at === box)) {
      event.preventDefault();
      first.focus();
    }
  };

  return (
    <div className="modal-backdrop">
      <section
        ref={dialog}
        className={wide ? 'modal modal-wide' : 'modal'}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        onKeyDown={keepTabInside}
      >
        {onClose && (
          <button className="btn btn-icon modal-close" type="button" aria-label="Close" onClick={onClose}>
            ✕
          </button>
        )}
        {children}
      </section>
    </div>
  );
}
