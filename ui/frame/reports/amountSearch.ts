// The reports' search box: either a comparison on amounts ("> 1000",
// "<=250.5", "=1500") or plain text looked up in a line's own texts.

export type ComparisonOperator = '>' | '<' | '>=' | '<=' | '=';

export interface AmountComparison {
  operator: ComparisonOperator;
  value: number;
}

const COMPARISON = /^(>=|<=|>|<|=)\s*(\d+(?:\.\d+)?)$/;

/** The comparison a search text asks for, or null when it is a text search. */
export function parseAmountComparison(search: string): AmountComparison | null {
  const found = COMPARISON.exec(search.trim());
  if (!found) return null;
  return { operator: found[1] as ComparisonOperator, value: Number(found[2]) };
}

export function satisfies(amount: number, { operator, value }: AmountComparison): boolean {
  switch (operator) {
    case '>':
      return amount > value;
    case '<':
      return amount < value;
    case '>=':
      return amount >= value;
    case '<=':
      return amount <= value;
    case '=':
      return amount === value;
  }
}

/** What one line offers the search: its amounts for comparisons, its texts for the rest. */
export interface SearchableLine {
  amounts: readonly number[];
  texts: readonly string[];
}

export interface AmountSearchOptions {
  /**
   * Split a text search at blanks and ask for every word somewhere in the
   * line's texts taken together (the ledger statement), instead of the whole
   * text inside one of them (the day book).
   */
  everyWord?: boolean;
}

/**
 * A matcher for one search text, built once and applied to every line. The
 * text is trimmed and lower-cased; an empty text keeps every line.
 */
export function amountSearch(search: string, options: AmountSearchOptions = {}): (line: SearchableLine) => boolean {
  const query = search.trim().toLowerCase();
  if (query === '') return () => true;
  const comparison = parseAmountComparison(query);
  if (comparison) return (line) => line.amounts.some((amount) => satisfies(amount, comparison));
  if (options.everyWord) {
    const words = query.split(/\s+/);
    return (line) => {
      const combined = lowerJoined(line, ' ');
      return words.every((word) => combined.includes(word));
    };
  }
  // Fields joined by a character no typed text holds: finding the text in
  // the joined string is finding it inside one field.
  return (line) => lowerJoined(line, '\u0000').includes(query);
}

const joinedTexts = new WeakMap<SearchableLine, Map<string, string>>();

/** The line's texts lower-cased and joined, kept with the line for the next keystroke. */
function lowerJoined(line: SearchableLine, separator: string): string {
  let bySeparator = joinedTexts.get(line);
  if (!bySeparator) {
    bySeparator = new Map();
    joinedTexts.set(line, bySeparator);
  }
  let joined = bySeparator.get(separator);
  if (joined === undefined) {
    joined = line.texts.join(separator).toLowerCase();
    bySeparator.set(separator, joined);
  }
  return joined;
}
