// The keys of a ledger field's list while it is open. The highlight never
// wraps round, so holding a key down stops at the end of the list instead of
// jumping to the other end under the user's eyes.

export const NO_HIGHLIGHT = -1;

/** The highlighted row after Down or Up among `count` rows. */
export function movedHighlight(key: 'ArrowDown' | 'ArrowUp', highlight: number, count: number): number {
  if (count <= 0) return NO_HIGHLIGHT;
  if (key === 'ArrowDown') return Math.min(highlight + 1, count - 1);
  // Up from no highlight has nowhere to go.
  if (highlight === NO_HIGHLIGHT) return NO_HIGHLIGHT;
  return Math.max(Math.min(highlight, count - 1) - 1, 0);
}

/** What Enter chooses: the highlighted row, else the only match, else nothing. */
export function ledgerOnEnter<T>(matches: readonly T[], highlight: number): T | undefined {
  if (highlight >= 0 && highlight < matches.length) return matches[highlight];
  return matches.length === 1 ? matches[0] : undefined;
}
