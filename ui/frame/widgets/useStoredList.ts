// Choice lists that the user grows on this PC (countries, units, GST rates...):
// a JSON array of texts in browser local storage, read when a screen opens and
// written back whenever it changes, so they survive restarts.

import { useCallback, useState } from 'react';
import { readStored, writeStored } from '../storageKeys';

/** The stored list, or the defaults when the key is absent or holds anything but a list of texts. */
export function readStoredList(key: string, defaults: readonly string[]): string[] {
  const stored = readStored(key);
  if (stored === null) return [...defaults];
  try {
    const parsed: unknown = JSON.parse(stored);
    if (Array.isArray(parsed) && parsed.every((entry) => typeof entry === 'string')) return parsed;
  } catch {
    // Not JSON: the defaults stand in.
  }
  return [...defaults];
}

export function useStoredList(key: string, defaults: readonly string[]) {
  const [list, setListState] = useState<string[]>(() => readStoredList(key, defaults));
  const setList = useCallback(
    (next: string[] | ((previous: string[]) => string[])) => {
      setListState((previous) => {
        const value = typeof next === 'function' ? next(previous) : next;
        writeStored(key, JSON.stringify(value));
        return value;
      });
    },
    [key],
  );
  return [list, setList] as const;
}
