// The invoice arithmetic, exactly as the server books it (server
// domain/gst_tax and domain/decimal_figure; the shared cases in
// testdata/invoice_arithmetic.json hold both sides to it):
// - a typed figure is read from its decimal text, exactly, to six decimals,
//   the seventh rounding half away from zero; unreadable text counts as 0;
// - each line figure (goods amount, share of charges, tax) is rounded to the
//   paisa once, half away from zero; document totals are sums of line figures.
// Integer arithmetic (BigInt) throughout, so no binary fraction tips a half.

/** Millionths of a unit: 33.333 is 33_333_000n. */
export type Micro = bigint;

const MICRO = 1_000_000n;
const HUNDRED_PERCENT = 100n * MICRO;
// q × r × (100 % − d) in micro units, to paise: 1e6 × 1e6 × 1e8 / 100.
const GOODS_SCALE = 1_000_000_000_000_000_000n;
/** Figures at or beyond 1e12 are unreadable, as on the server. */
const MAX_FIGURE = 1_000_000_000_000n * MICRO;

const DECIMAL = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/;

/**
 * A typed figure in micro units; null when it is not a decimal number (or out
 * of range). Numbers are read from their shortest text, the text they travel
 * as in JSON.
 */
export function microOrNull(value: unknown): Micro | null {
  if (value === null || value === undefined) return null;
  if (typeof value === 'number' && !Number.isFinite(value)) return null;
  const text = String(value).trim();
  const match = DECIMAL.exec(text);
  if (!match) return null;
  const [, sign, whole = '', fraction = '', exponentText] = match;
  if (whole === '' && fraction === '') return null;
  const exponent = exponentText === undefined ? 0 : Number.parseInt(exponentText, 10);
  const digits = (whole + fraction).replace(/^0+/, '');
  if (digits === '') return 0n;
  // The power of ten of the last digit, in micro units.
  const lastPower = exponent - fraction.length + 6;
  let magnitude: bigint;
  if (lastPower >= 0) {
    if (digits.length + lastPower > 40) return null;
    magnitude = BigInt(digits) * 10n ** BigInt(lastPower);
  } else {
    const kept = digits.length + lastPower; // digits at micro precision or above
    if (kept < 0) return 0n;
    magnitude = kept === 0 ? 0n : BigInt(digits.slice(0, kept));
    if (digits[kept] >= '5') magnitude += 1n;
  }
  if (magnitude >= MAX_FIGURE) return null;
  return sign === '-' ? -magnitude : magnitude;
}

/** A typed figure in micro units; empty and unreadable figures count as 0. */
export function microOf(value: unknown): Micro {
  return microOrNull(value) ?? 0n;
}

/** `numerator ÷ denominator` (denominator above 0) rounded half away from zero. */
function divideRounding(numerator: bigint, denominator: bigint): bigint {
  const magnitude = numerator < 0n ? -numerator : numerator;
  const rounded = (magnitude * 2n + denominator) / (denominator * 2n);
  return numerator < 0n ? -rounded : rounded;
}

/** A rupee figure (typed, or a line amount) in paise, rounded half away from zero. */
export function paiseOf(rupees: unknown): bigint {
  return divideRounding(microOf(rupees), 10_000n);
}

/** Quantity × rate less the discount percent, in paise. */
export function goodsAmountPaise(qty: unknown, rate: unknown, discount: unknown): bigint {
  return divideRounding(microOf(qty) * microOf(rate) * (HUNDRED_PERCENT - microOf(discount)), GOODS_SCALE);
}

/** Tax at a percent on a signed taxable value (a negative value gives the negative of the tax on its size). */
export function taxPaise(taxablePaise: bigint, gstPercent: unknown): bigint {
  return divideRounding(taxablePaise * microOf(gstPercent), HUNDRED_PERCENT);
}

/** `part` of `whole` of `amount`, rounded: the shares of charges by running totals. */
export function proportionPaise(amount: bigint, part: bigint, whole: bigint): bigint {
  return divideRounding(amount * part, whole);
}

/** CGST and SGST halves; an odd paisa goes to CGST (−5 gives −3 and −2). */
export function halvesOf(tax: bigint): { cgst: bigint; sgst: bigint } {
  const sgst = tax / 2n; // BigInt division truncates toward zero
  return { cgst: tax - sgst, sgst };
}

/** A total rounded to a whole rupee, halves going up toward positive infinity (−100.50 gives −100.00). */
export function roundToRupeePaise(paise: bigint): bigint {
  const shifted = paise + 50n;
  const floor = shifted >= 0n || shifted % 100n === 0n ? shifted / 100n : shifted / 100n - 1n;
  return floor * 100n;
}

/** Paise as rupees for the screen's number fields and the saved record. */
export function rupeesOf(paise: bigint): number {
  return Number(paise) / 100;
}
