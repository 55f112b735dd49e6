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
  problem,
  wide = false,
  children,
}: {
  label: ReactNode;
  note?: ReactNode;
  action?: ReactNode;
  /** What is wrong with the value, shown under the control (outside the label, so it is not part of its name). */
  problem?: ReactNode;
  wide?: boolean;
  children: ReactNode;
}) {
  const className = wide ? 'field field-wide' : 'field';
  if (!action && !problem) {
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
    <div className={action ? `${className} field-with-action` : className}>
      <label className="field">
        <span className="field-label">
          {label}
          {note && <span className="field-note"> {note}</span>}
        </span>
        {children}
      </label>
      {action && <span className="field-action">{action}</span>}
      {problem}
    </div>
  );
}
