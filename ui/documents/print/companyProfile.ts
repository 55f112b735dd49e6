// The seller block of a print comes from the active company's profile, asked
// for when the view opens. Until it arrives (or when it cannot) the invoice's
// own `companyInfo` stands in, then empty values.

import { useEffect, useState } from 'react';
import { plainFetch } from '../../frame/request';
import { ACTIVE_COMPANY_KEY, readStored } from '../../frame/storageKeys';
import { recordOf, type PrintRecordFields } from './printRecord';

export const SERVER = 'http://127.0.0.1:5000';

/** The active company's id from browser storage; 1 when absent or unreadable. */
export function activeCompanyId(): number {
  const stored = Number.parseInt(readStored(ACTIVE_COMPANY_KEY) ?? '', 10);
  return Number.isFinite(stored) && stored > 0 ? stored : 1;
}

export async function fetchCompanyProfile(companyId: number = activeCompanyId()): Promise<PrintRecordFields | null> {
  const response = await plainFetch(`${SERVER}/api/company/${companyId}`);
  const answer: unknown = await response.json();
  const envelope = recordOf(answer);
  if (envelope.success !== true) return null;
  const profile = recordOf(envelope.data);
  return Object.keys(profile).length > 0 ? profile : null;
}

/** The profile once it has arrived; null before, and after a failure (which is logged). */
export function useCompanyProfile(): PrintRecordFields | null {
  const [profile, setProfile] = useState<PrintRecordFields | null>(null);
  useEffect(() => {
    let current = true;
    fetchCompanyProfile()
      .then((loaded) => {
        if (current && loaded) setProfile(loaded);
        if (!loaded) console.warn('company profile not available for the print');
      })
      .catch((error: unknown) => console.warn('company profile could not be loaded for the print', error));
    return () => {
      current = false;
    };
  }, []);
  return profile;
}

/** The profile the print shows: the server's, else the invoice's `companyInfo`, else nothing. */
export function sellerProfile(
  loaded: PrintRecordFields | null,
  invoice: PrintRecordFields | null | undefined,
): PrintRecordFields {
  if (loaded) return loaded;
  return recordOf(invoice?.companyInfo);
}
