import type { ReactNode } from 'react';
import './widgets.css';

/**
 * A labelled form control: the caption above, the control below, an optional
 * action (a "⚙️ Manage" button, a busy mark) at the caption's right. The label
 * wraps the control so a click on the caption focuses it and tests find the
 * control by its caption.
 */
export function FormField({
  label,
  note,
  action,
  wide = false,
  children,
}: {
  label: ReactNode;
  note?: ReactNode;
  action?: ReactNode;
  wide?: boolean;
  children: ReactNode;
}) {
  const className = wide ? 'field field-wide' : 'field';
  if (!action) {
    return (
      <label className={className}>
        <span className="field-label">
          {label}
          {note && <span className="field-note"> {note}</span>}
        </span>
        {children}
      </label>
    );
  }
  // A button inside a label would take the label's clicks; the action sits
  // beside the label instead, drawn at the right end of the caption line.
  return (
    <div className={`${className} field-with-action`}>
      <label className="field">
        <span className="field-label">
          {label}
          {note && <span className="field-note"> {note}</span>}
        </span>
        {children}
      </label>
      <span className="field-action">{action}</span>
    </div>
  );
}
