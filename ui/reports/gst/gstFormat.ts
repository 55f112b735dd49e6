// Texts of the GST returns screen: signed amounts (credit notes are negative),
// the dash for an empty figure.

import { indianAmount } from '../../frame/reports/reportFormat';

/** Indian grouping, two decimals, with a minus for a negative figure; anything unreadable shows 0.00. */
export function gstAmount(value: unknown): string {
  const number = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(number)) return '0.00';
  // Rounded to paise first, so -0.001 shows 0.00 rather than -0.00.
  const paise = Math.round(number * 100);
  if (paise === 0) return '0.00';
  return paise < 0 ? `-${indianAmount(-paise / 100)}` : indianAmount(paise / 100);
}

/** A figure that shows "-" when there is nothing (zero to the paisa). */
export function gstFigure(value: number): string {
  return Math.round(value * 100) === 0 ? '-' : gstAmount(value);
}

/** A text cell: the value, or "-" when it is missing or empty. */
export function gstText(...values: unknown[]): string {
  for (const value of values) {
    if (value !== undefined && value !== null && String(value).trim() !== '') return String(value);
  }
  return '-';
}
