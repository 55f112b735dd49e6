import { useRef, type ReactNode } from 'react';

/**
 * The large click-to-upload area of the scanners: one file, chosen through a
 * hidden file input; while `busy` (or `disabled`) it takes no file and shows
 * what is happening.
 */
export function UploadArea({
  icon,
  title,
  hint,
  busyTitle,
  busyHint,
  accept,
  busy,
  disabled = false,
  onFile,
  onBlocked,
}: {
  icon: ReactNode;
  title: string;
  hint: string;
  busyTitle: string;
  busyHint: string;
  accept: string;
  busy: boolean;
  disabled?: boolean;
  onFile(file: File): void;
  /** Called instead of opening the file choice while disabled (not while busy). */
  onBlocked?(): void;
}) {
  const input = useRef<HTMLInputElement>(null);
  const open = () => {
    if (busy) return;
    if (disabled) {
      onBlocked?.();
      return;
    }
    input.current?.click();
  };
  return (
    <div
      className={`scan-upload${busy ? ' scan-upload-busy' : ''}${disabled ? ' scan-upload-disabled' : ''}`}
      role="button"
      tabIndex={0}
      aria-disabled={busy || disabled}
      onClick={open}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') open();
      }}
    >
      <input
        ref={input}
        type="file"
        accept={accept}
        hidden
        disabled={busy || disabled}
        data-testid="scan-file"
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) onFile(file);
        }}
      />
      <div className="scan-upload-icon">{busy ? '⏳' : icon}</div>
      <div className="scan-upload-title">{busy ? busyTitle : title}</div>
      <div className="scan-upload-hint">{busy ? busyHint : hint}</div>
    </div>
  );
}
