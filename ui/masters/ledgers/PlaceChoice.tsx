import type { ReactNode } from 'react';
import { FormField } from '../../frame/widgets/FormField';
import { CUSTOM } from './ledgerRecord';
import { withCurrent } from './places';

/**
 * A choice with a way out to typing: the empty choice, "➕ Custom...", then
 * the known names. Choosing "Custom" swaps the choice for a text input with a "✖"
 * that returns to the choice.
 */
export function PlaceChoice({
  label,
  value,
  typed,
  choices,
  emptyLabel,
  typeHint,
  disabled = false,
  action,
  customLabel = '➕ Custom...',
  optionLabel = (choice) => choice,
  onChoose,
  onType,
  onLeaveCustom,
}: {
  label: string;
  value: string;
  typed: string;
  choices: readonly string[];
  /** The empty choice's text; none when the choice may not be empty. */
  emptyLabel?: string;
  typeHint: string;
  disabled?: boolean;
  action?: ReactNode;
  customLabel?: string;
  optionLabel?: (choice: string) => string;
  onChoose(value: string): void;
  onType(text: string): void;
  onLeaveCustom(): void;
}) {
  if (value === CUSTOM) {
    return (
      <FormField label={label} action={action}>
        <div className="row">
          <input
            className="input"
            type="text"
            autoFocus
            placeholder={typeHint}
            aria-label={typeHint}
            value={typed}
            onChange={(event) => onType(event.target.value)}
          />
          <button className="btn btn-icon btn-leave-custom" type="button" tabIndex={-1} title="Back to the list" aria-label={`Back to the ${label} list`} onClick={onLeaveCustom}>
            ✖
          </button>
        </div>
      </FormField>
    );
  }
  const options = withCurrent(choices, value);
  return (
    <FormField label={label} action={action}>
      <select className="input" value={value} disabled={disabled} onChange={(event) => onChoose(event.target.value)}>
        {emptyLabel !== undefined && <option value="">{emptyLabel}</option>}
        <option value={CUSTOM}>{customLabel}</option>
        {options.map((choice) => (
          <option key={choice} value={choice}>
            {optionLabel(choice)}
          </option>
        ))}
      </select>
    </FormField>
  );
}
