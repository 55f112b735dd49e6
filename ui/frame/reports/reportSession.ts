// Browser session storage for the reports: remembered ranges and searches,
// and the one-shot keys another screen writes before it opens a report.

import { ACTIVE_COMPANY_KEY, readSession, readStored, writeSession } from '../storageKeys';

export const SHARED_FROM_KEY = 'erp_shared_from_date';
export const SHARED_TO_KEY = 'erp_shared_to_date';
export const SHARED_PARTY_KEY = 'erp_shared_party';

export { readSession, writeSession };

export function removeSession(key: string): void {
  try {
    window.sessionStorage.removeItem(key);
  } catch {
    // Nothing was kept, so nothing is left behind either.
  }
}

/** Reads a one-shot key and forgets it. */
export function takeSession(key: string): string | null {
  const value = readSession(key);
  removeSession(key);
  return value;
}

/** A range handed over by another screen, when it named both ends. */
export function sharedRange(): { from: string; to: string } | null {
  const from = readSession(SHARED_FROM_KEY);
  const to = readSession(SHARED_TO_KEY);
  return from && to ? { from, to } : null;
}

export function forgetSharedRange(): void {
  removeSession(SHARED_FROM_KEY);
  removeSession(SHARED_TO_KEY);
}

/** The active company's id as browser storage holds it (text), or the number 1 when none is stored. */
export function reportCompanyId(): string | number {
  const stored = readStored(ACTIVE_COMPANY_KEY);
  return stored && stored.trim() !== '' ? stored : 1;
}

/**
 * The range a report opens with: one handed over by another screen, else the
 * report's own remembered one, else the navigator's.
 */
export function chooseRange(fromKey: string, toKey: string, fallback: { from: string; to: string }): { from: string; to: string } {
  const shared = sharedRange();
  if (shared) return shared;
  const from = readSession(fromKey);
  const to = readSession(toKey);
  return from && to ? { from, to } : fallback;
}
