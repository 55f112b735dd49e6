// Amounts as the screens show them: Indian digit grouping (1,23,456.78) and
// exactly two decimals. Values from the server may be numbers or numeric texts.

const INDIAN_AMOUNT = new Intl.NumberFormat('en-IN', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** The value read as a number; empty, missing and unreadable values count as 0. */
export function amountValue(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
}

export function formatIndianAmount(value: unknown): string {
  return INDIAN_AMOUNT.format(amountValue(value));
}
