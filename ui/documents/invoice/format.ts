// Figures as the invoice screen shows them.

import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { numberOf } from './numbers';

/** "₹ 1,23,456.78". */
export function rupees(value: unknown): string {
  return `₹ ${formatIndianAmount(value)}`;
}

/** The round-off with its sign: "+0.30", "-0.20". */
export function signedRoundOff(value: number): string {
  const fixed = value.toFixed(2);
  return value > 0 ? `+${fixed}` : fixed;
}

const INDIAN_GROUPING = new Intl.NumberFormat('en-IN', { maximumFractionDigits: 2 });

/** A balance in Indian grouping without fixed decimals ("1,20,000"). */
export function indianGrouping(value: unknown): string {
  return INDIAN_GROUPING.format(numberOf(value));
}
