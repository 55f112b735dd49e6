import { gstinProblem } from '../gstin';
import './widgets.css';

/**
 * The problem of a typed GSTIN, for a field's `problem`: nothing when the
 * number passes, is empty, or `checked` is off (a party or company abroad
 * keeps its own tax number in the field).
 */
export function GstinNote({ value, checked = true }: { value: unknown; checked?: boolean }) {
  const problem = checked ? gstinProblem(String(value ?? '')) : '';
  if (!problem) return null;
  return (
    <span className="field-error" role="alert">
      ⚠️ {problem}
    </span>
  );
}
