import './widgets.css';

/** An on/off switch: a check box drawn as a sliding toggle, with its caption. */
export function Switch({
  label,
  checked,
  onChange,
  note,
  disabled = false,
}: {
  label: string;
  checked: boolean;
  onChange(checked: boolean): void;
  note?: string;
  disabled?: boolean;
}) {
  return (
    <label className="switch-row">
      <span className="switch-caption">
        <span className="switch-label">{label}</span>
        {note && <span className="muted small switch-note">{note}</span>}
      </span>
      <input
        className="switch-input"
        type="checkbox"
        role="switch"
        aria-label={label}
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.target.checked)}
      />
      <span className="switch-track" aria-hidden="true">
        <span className="switch-thumb" />
      </span>
    </label>
  );
}
