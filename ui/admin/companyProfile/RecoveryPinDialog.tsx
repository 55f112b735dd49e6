import { useEffect, useRef, useState } from 'react';
import { Modal } from '../../frame/widgets/Modal';

export const PIN_NOTED = 'I have noted it';

/** The PIN as the creation answer gives it: its own field, else the digits in its message. */
export function recoveryPinOf(data: unknown, message: string): string {
  const field = data && typeof data === 'object' ? (data as Record<string, unknown>).recovery_pin : undefined;
  if (typeof field === 'string' && field !== '') return field;
  return /recovery PIN is (\d+)/i.exec(message)?.[1] ?? '';
}

async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    // Web views without the clipboard interface: copy through a selected field.
    const field = document.createElement('textarea');
    field.value = text;
    document.body.appendChild(field);
    field.select();
    const copied = document.execCommand('copy');
    field.remove();
    return copied;
  }
}

/**
 * The new company's recovery PIN, shown once and never again: the server
 * keeps only its hash. The dialog closes only by "I have noted it" (no
 * Escape, no click beside it), so the PIN cannot slip past the way a
 * passing alert does.
 */
export function RecoveryPinDialog({ pin, onNoted }: { pin: string; onNoted(): void }) {
  const [copied, setCopied] = useState(false);
  const noted = useRef<HTMLButtonElement>(null);

  useEffect(() => noted.current?.focus(), []);

  // Escape must not close the dialog, nor reach the screen behind it.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);

  return (
    <Modal label="Recovery PIN">
      <h2 className="modal-title">🔐 Recovery PIN</h2>
      <p>✅ Company created. Note this PIN and keep it safe: you need it to reset a forgotten password.</p>
      <p className="recovery-pin mono" aria-label="PIN">
        {pin}
      </p>
      <p className="muted">It is shown only once. Tavrello keeps no copy it can show you again.</p>
      <div className="modal-actions">
        <button
          className="btn btn-secondary"
          type="button"
          onClick={() => void copyText(pin).then((done) => setCopied(done))}
        >
          {copied ? '✓ Copied' : '📋 Copy PIN'}
        </button>
        <button ref={noted} className="btn btn-primary" type="button" onClick={onNoted}>
          {PIN_NOTED}
        </button>
      </div>
    </Modal>
  );
}
