import type { ReactNode } from 'react';

/**
 * A dialog over the page: a dimmed backdrop and a card. The dialog is labelled
 * by its title so tests and screen readers can find it by name.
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
