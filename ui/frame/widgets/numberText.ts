// What a quantity, rate or amount field lets through as the user types:
// digits, one decimal point and, where the figure may be negative, one minus
// in front. Everything else is dropped where it stands (a pasted "1,250.50"
// keeps its figure, "rice" leaves nothing), so the field never holds text that
// is not on its way to being a number. The browser's own number field lets
// "e", "+" and a second minus through, which is how "rice" left an "e".

export interface NumberTextRules {
  /** A leading minus is kept (ledger lines: a discount is a negative amount). */
  negative?: boolean;
}

export function numberText(typed: string, { negative = false }: NumberTextRules = {}): string {
  let result = '';
  let seenPoint = false;
  for (const character of typed) {
    if (character >= '0' && character <= '9') {
      result += character;
    } else if (character === '.' && !seenPoint) {
      seenPoint = true;
      result += character;
    } else if (character === '-' && negative && result === '') {
      result = '-';
    }
  }
  return result;
}
