// A ledger field: the keys of its list while it is open, and the ledger it
// stands for. The highlight never wraps round, so holding a key down stops at the end of the list instead of
// jumping to the other end under the user's eyes.

import { ledgersForField, type KindLedger, type LedgerList } from './kinds';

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

/**
 * The ledger a field stands for: the one chosen from its list, else the one
 * of its list whose whole name was typed (case and outer blanks aside). Any
 * other text names no ledger, whatever it looks like.
 */
export function fieldLedgerId<L extends KindLedger>(ledgers: readonly L[], list: LedgerList, chosenId: string, typed: string): string {
  if (chosenId !== '') return chosenId;
  const wanted = typed.trim().toLowerCase();
  if (wanted === '') return '';
  const named = ledgersForField(ledgers, list, '').find((l) => l.ledger_name.trim().toLowerCase() === wanted);
  return named ? String(named.ledger_id) : '';
}
