import { useState, type InputHTMLAttributes } from 'react';

/**
 * A masked input with the eye button beside it: "👁️" shows the text, "👀"
 * (while shown) masks it again. The button never takes the focus from the
 * keyboard path (tabIndex -1), so Tab goes from the password to the next field.
 */
export function PasswordField({
  value,
  onChange,
  shown: shownFromParent,
  onToggleShown,
  ...inputProps
}: Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange' | 'type'> & {
  value: string;
  onChange(value: string): void;
  /** Given when the caller shares one "shown" flag between several fields. */
  shown?: boolean;
  onToggleShown?: () => void;
}) {
  const [ownShown, setOwnShown] = useState(false);
  const shown = shownFromParent ?? ownShown;
  const toggle = onToggleShown ?? (() => setOwnShown((value) => !value));
  return (
    <div className="password-field">
      <input
        {...inputProps}
        className="input"
        type={shown ? 'text' : 'password'}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
      <button
        className="password-eye"
        type="button"
        tabIndex={-1}
        aria-label={shown ? 'Hide password' : 'Show password'}
        onClick={toggle}
      >
        {shown ? '👀' : '👁️'}
      </button>
    </div>
  );
}
