// The company's settings record: which optional features the screens show, the
// print choices and the service accounts. The server keeps it; the navigator
// holds one copy in memory and hands it to every screen as `settings`.

import { useCallback, useEffect, useRef, useState } from 'react';
import { plainFetch } from './request';
import { PRICE_LEVELS_KEY, readStored } from './storageKeys';

/**
 * Flags the screens read, plus whatever else the server keeps. Unknown fields
 * are carried along untouched so that a save never drops what a newer server
 * (or another screen) put into the record.
 */
export interface SettingsRecord {
  enableSizeAndCategory?: boolean;
  darkMode?: boolean;
  auto_whatsapp?: boolean;
  enableMsmeTracking?: boolean;
  preventNegativeStock?: boolean;
  enableItemDescription?: boolean;
  enableAutoRoundOff?: boolean;
  enableOrderProcessing?: boolean;
  enableStoreManagement?: boolean;
  enableAdvancedInventory?: boolean;
  enableEInvoice?: boolean;
  enablePosBilling?: boolean;
  enableSmartHubs?: boolean;
  enableBatchAndExpiry?: boolean;
  enablePriceLevel?: boolean;
  enableStockAging?: boolean;
  stockValuationMethod?: 'FIFO' | 'LIFO';
  companyLogo?: string;
  print_showLogo?: boolean;
  print_showBank?: boolean;
  print_showTerms?: boolean;
  aiApiKey?: string;
  gstinApiKey?: string;
  [field: string]: unknown;
}

/** What every screen sees before the first answer (and when none comes). */
export const INITIAL_SETTINGS: Readonly<SettingsRecord> = Object.freeze({
  enableSizeAndCategory: true,
  darkMode: false,
});

/**
 * A loaded record: the defaults that differ from "absent means off", then every
 * field the server sent. Built afresh, so a field that only the previous
 * company had does not leak into the next one.
 */
export function overlaySettings(data: Record<string, unknown>): SettingsRecord {
  return { enableSizeAndCategory: true, darkMode: false, auto_whatsapp: false, ...data };
}

export const DEFAULT_PRICE_LEVELS: readonly string[] = Object.freeze(['Wholesale', 'Retail', 'Distributor']);

/**
 * Names of the price levels, kept per PC (not per company) as JSON text. Anything
 * that is not a list of texts gives the three standard names.
 */
export function priceLevelNames(stored: string | null = readStored(PRICE_LEVELS_KEY)): string[] {
  if (stored === null || stored === 'undefined') return [...DEFAULT_PRICE_LEVELS];
  try {
    const parsed: unknown = JSON.parse(stored);
    if (Array.isArray(parsed) && parsed.every((name) => typeof name === 'string')) return parsed;
  } catch {
    // Text that is not JSON: fall through to the defaults.
  }
  return [...DEFAULT_PRICE_LEVELS];
}

export function settingsCompanyId(companyId: number | null | undefined): number {
  return companyId ?? 1;
}

/**
 * Asks the server for a company's record (a plain request: before login the
 * server answers only what the login page needs, `darkMode`). Resolves to the
 * overlaid record, or null when there is nothing to take; failures are only
 * logged because the record in memory simply stays.
 */
export async function loadSettings(companyId: number | null | undefined): Promise<SettingsRecord | null> {
  const id = settingsCompanyId(companyId);
  try {
    const response = await plainFetch(`http://127.0.0.1:5000/api/settings/${encodeURIComponent(id)}`);
    const body = (await response.json()) as { success?: unknown; data?: unknown } | null;
    if (body?.success === true && body.data && typeof body.data === 'object' && !Array.isArray(body.data)) {
      return overlaySettings(body.data as Record<string, unknown>);
    }
    return null;
  } catch (error) {
    console.warn('settings could not be loaded', error);
    return null;
  }
}

export interface SaveAnswer {
  success: boolean;
  message: string;
}

/** Sends the whole record (plus the company it belongs to). Fails as the request fails. */
export async function saveSettings(
  record: SettingsRecord,
  companyId: number | null | undefined,
): Promise<SaveAnswer> {
  const response = await plainFetch('http://127.0.0.1:5000/api/settings', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ ...record, company_id: settingsCompanyId(companyId) }),
  });
  const body = (await response.json()) as { success?: unknown; message?: unknown } | null;
  return {
    success: body?.success === true,
    message: typeof body?.message === 'string' ? body.message : '',
  };
}

/**
 * The navigator's settings record: loaded at start and whenever the active
 * company changes. `setSettings` replaces it at once (the Settings screen uses it
 * after a save).
 *
 * An answer is taken only while its company is still the active one: a slow
 * answer for the company the user just left must not paint the new company in
 * the old one's colours.
 */
export function useSettingsRecord(companyId: number | null | undefined) {
  const [settings, setSettingsState] = useState<SettingsRecord>(() => ({ ...INITIAL_SETTINGS }));
  const latestRequest = useRef(0);

  useEffect(() => {
    const request = ++latestRequest.current;
    loadSettings(companyId).then((loaded) => {
      if (loaded && request === latestRequest.current) setSettingsState(loaded);
    });
  }, [companyId]);

  const setSettings = useCallback((record: SettingsRecord) => setSettingsState(record), []);
  return [settings, setSettings] as const;
}
