import type { InputHTMLAttributes } from 'react';
import { numberText } from './numberText';

type PlainInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value' | 'onChange' | 'inputMode'>;

/**
 * A text field for a quantity, rate or amount: it holds only what
 * `numberText` lets through and hands the cleaned text to `onValue`. A text
 * field rather than the browser's number field, whose value reads empty
 * while it holds something like "1e" and which lets letters in.
 */
export function NumberInput({
  value,
  onValue,
  negative = false,
  ...rest
}: PlainInputProps & {
  value: string | number;
  onValue(text: string): void;
  negative?: boolean;
}) {
  return (
    <input
      {...rest}
      type="text"
      inputMode="decimal"
      autoComplete="off"
      value={value}
      onChange={(event) => {
        // A refused character changes nothing, and React puts the old text back.
        const cleaned = numberText(event.target.value, { negative });
        if (cleaned !== String(value)) onValue(cleaned);
      }}
    />
  );
}
