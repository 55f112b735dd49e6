// How typed figures are read. Quantities, rates, discounts and amounts arrive
// as whatever the user typed (or the server sent): empty, half-typed ("12."),
// or not a number at all. The arithmetic never stops on them; they count as 0.

/** The value as a number; empty, missing and unreadable values count as 0. */
export function numberOf(value: unknown): number {
  if (value === null || value === undefined) return 0;
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  const text = String(value).trim();
  if (text === '') return 0;
  const parsed = Number(text);
  return Number.isFinite(parsed) ? parsed : 0;
}

/** Whether the value is a readable number other than zero (an empty field is not). */
export function isNonZeroNumber(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  if (typeof value === 'string' && value.trim() === '') return false;
  const parsed = Number(value);
  return Number.isFinite(parsed) && parsed !== 0;
}

/** A value that may be text or missing, as trimmed text. */
export function textOf(value: unknown): string {
  if (value === null || value === undefined) return '';
  return String(value);
}

/**
 * A whole rupee, halves going up toward positive infinity (10.50 gives 11,
 * -10.50 gives -10). The sum of unrounded line figures carries binary noise
 * (100.5 may arrive as 100.49999999999999), so the value is first settled to
 * six decimals, far below a paisa.
 */
export function roundHalfUpToRupee(value: number): number {
  const settled = Number(value.toFixed(6));
  return Math.floor(settled + 0.5);
}
