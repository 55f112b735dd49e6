// Entry screens and the screen changes that would throw their work away. An
// entry screen registers a guard while it is mounted; before the navigator
// (or the dashboard's sales tabs) moves away from it, `mayLeave` asks the user
// whether to discard what was typed. A screen nobody typed into leaves
// without a question.

import { browser } from '../browser';

export const DISCARD_QUESTION = 'Discard this unsaved voucher?';

export interface UnsavedGuard {
  isDirty(): boolean;
}

const guards = new Set<UnsavedGuard>();

/** Called by an entry screen when it mounts; the returned function unregisters. */
export function registerUnsavedGuard(guard: UnsavedGuard): () => void {
  guards.add(guard);
  return () => {
    guards.delete(guard);
  };
}

export function hasUnsavedChanges(): boolean {
  for (const guard of guards) if (guard.isDirty()) return true;
  return false;
}

/** True when the screen may be left: nothing unsaved, or the user agrees to discard it. */
export function mayLeave(): boolean {
  return !hasUnsavedChanges() || browser.confirm(DISCARD_QUESTION);
}
