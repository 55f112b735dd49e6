import { cloneElement, useId, type ReactElement, type ReactNode } from 'react';

/**
 * A caption above one control, tied to it by id (not by wrapping: a control
 * with a button beside it, such as the password eye, would otherwise lend the
 * button's name to the control's label). `after` holds a second control that
 * belongs to the same caption (the typed country under the country list).
 */
export function FormField({
  label,
  note,
  wide = false,
  after,
  children,
}: {
  label: ReactNode;
  note?: string;
  wide?: boolean;
  after?: ReactNode;
  children: ReactElement<{ id?: string }>;
}) {
  const id = useId();
  return (
    <div className={wide ? 'field field-wide' : 'field'}>
      <div className="field-head">
        <label className="field-label" htmlFor={id}>
          {label}
        </label>
        {note && <span className="field-note">{note}</span>}
      </div>
      {cloneElement(children, { id })}
      {after}
    </div>
  );
}
