import { useEffect, useRef, type ReactNode } from 'react';

/**
 * A dialog over the page: a dimmed backdrop and a card. The dialog is labelled
 * by its title so tests and screen readers can find it by name. Escape closes
 * a dialog that can be closed, and goes no further: the key that closes the
 * dialog must not also take the screen behind it back.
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

  return (
    <div className="modal-backdrop">
      <section className={wide ? 'modal modal-wide' : 'modal'} role="dialog" aria-modal="true" aria-label={label}>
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
