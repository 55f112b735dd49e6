// The amount in words of an Indian invoice: crore, lakh, thousand, hundred and
// the last two digits, ending in "ONLY". Only whole rupees are spelled; an
// amount with paise, a negative amount or anything else that is not nine plain
// digits gives empty text, so the print shows a blank line rather than words
// that would misstate the figure.

const ONES = [
  '',
  'One',
  'Two',
  'Three',
  'Four',
  'Five',
  'Six',
  'Seven',
  'Eight',
  'Nine',
  'Ten',
  'Eleven',
  'Twelve',
  'Thirteen',
  'Fourteen',
  'Fifteen',
  'Sixteen',
  'Seventeen',
  'Eighteen',
  'Nineteen',
];
const TENS = ['', '', 'Twenty', 'Thirty', 'Forty', 'Fifty', 'Sixty', 'Seventy', 'Eighty', 'Ninety'];

/** The longest amount the words can carry: 99 crore and the rest (nine digits). */
const WIDTH = 9;

export const AMOUNT_OVERFLOW = 'Overflow';

/** Words of a number from 1 to 99; empty for 0. */
function twoDigitWords(value: number): string {
  if (value < 20) return ONES[value];
  const unit = value % 10;
  return unit === 0 ? TENS[Math.floor(value / 10)] : `${TENS[Math.floor(value / 10)]} ${ONES[unit]}`;
}

function isAbsent(amount: unknown): boolean {
  if (amount === null || amount === undefined || amount === '') return true;
  if (typeof amount === 'number') return amount === 0 || !Number.isFinite(amount);
  return typeof amount === 'string' && Number(amount) === 0;
}

/**
 * "1864" gives "ONE THOUSAND EIGHT HUNDRED AND SIXTY FOUR ONLY". Empty text for
 * no amount, zero and anything that is not whole digits; "Overflow" (as written)
 * when the amount needs more than nine characters.
 */
export function amountInWords(amount: unknown): string {
  if (isAbsent(amount)) return '';
  const text = String(amount);
  if (text.length > WIDTH) return AMOUNT_OVERFLOW;
  const digits = text.padStart(WIDTH, '0');
  if (!/^\d{9}$/.test(digits)) return '';

  const crore = Number(digits.slice(0, 2));
  const lakh = Number(digits.slice(2, 4));
  const thousand = Number(digits.slice(4, 6));
  const hundred = Number(digits.slice(6, 7));
  const last = Number(digits.slice(7, 9));

  const words: string[] = [];
  if (crore) words.push(twoDigitWords(crore), 'Crore');
  if (lakh) words.push(twoDigitWords(lakh), 'Lakh');
  if (thousand) words.push(twoDigitWords(thousand), 'Thousand');
  if (hundred) words.push(ONES[hundred], 'Hundred');
  if (last === 0) {
    words.push('Only');
  } else {
    if (words.length > 0) words.push('and');
    words.push(twoDigitWords(last), 'Only');
  }
  return words.join(' ').toUpperCase();
}

/**
 * Words for an amount that may carry paise, as the voucher sheet prints money
 * received or paid to the paisa: 1864.5 gives "ONE THOUSAND EIGHT HUNDRED AND
 * SIXTY FOUR AND FIFTY PAISE ONLY". Whole amounts read as `amountInWords` does.
 */
export function amountWithPaiseInWords(amount: unknown): string {
  if (isAbsent(amount)) return '';
  const value = typeof amount === 'number' ? amount : typeof amount === 'string' ? Number(amount) : Number.NaN;
  if (!Number.isFinite(value) || value <= 0) return amountInWords(amount);
  const totalPaise = Math.round(value * 100);
  const rupees = Math.floor(totalPaise / 100);
  const paise = totalPaise % 100;
  if (paise === 0) return amountInWords(rupees);
  const paiseWords = `${twoDigitWords(paise)} Paise Only`.toUpperCase();
  if (rupees === 0) return paiseWords;
  const rupeeWords = amountInWords(rupees);
  if (rupeeWords === AMOUNT_OVERFLOW) return AMOUNT_OVERFLOW;
  return `${rupeeWords.replace(/ ONLY$/, '')} AND ${paiseWords}`;
}
