// The checks a GSTIN or UIN must pass before a master keeps it, the same the
// server applies on save: 15 characters of 0-9 and A-Z, a known state code and
// the right check character (base-36 Luhn over the first 14). Forms show the
// problem while the user types, so a mistyped number is caught before saving.

const ALPHABET = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';

/** The GST state codes, later union territories and 97/99 included. */
const STATE_CODES = new Set([
  ...Array.from({ length: 38 }, (_, index) => String(index + 1).padStart(2, '0')),
  '97',
  '99',
]);

/** The check character for the first 14 characters; null when one is outside 0-9 A-Z. */
export function gstinCheckCharacter(first14: string): string | null {
  if (first14.length !== 14) return null;
  let sum = 0;
  for (let index = 0; index < 14; index += 1) {
    const value = ALPHABET.indexOf(first14[index]);
    if (value < 0) return null;
    const product = value * (index % 2 === 0 ? 1 : 2);
    sum += Math.floor(product / 36) + (product % 36);
  }
  return ALPHABET[(36 - (sum % 36)) % 36];
}

/**
 * What is wrong with a typed GSTIN, as a sentence; empty text when it passes
 * or when nothing is typed (an unregistered party). Case and blanks around it
 * do not matter.
 */
export function gstinProblem(typed: string | null | undefined): string {
  const gstin = String(typed ?? '').trim().toUpperCase();
  if (gstin === '') return '';
  if (gstin.length !== 15) return 'A GSTIN has exactly 15 characters.';
  if (![...gstin].every((character) => ALPHABET.includes(character))) {
    return 'A GSTIN has only the letters A-Z and the digits 0-9.';
  }
  if (!STATE_CODES.has(gstin.slice(0, 2))) return 'The GSTIN does not start with a known state code.';
  if (gstinCheckCharacter(gstin.slice(0, 14)) !== gstin[14]) {
    return "The GSTIN's last character does not match: please check it for a typing mistake.";
  }
  return '';
}
