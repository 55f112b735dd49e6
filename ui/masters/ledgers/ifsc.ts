// Bank name and branch for an IFSC code, from the public directories: the
// primary one first, the fallback when the primary has no success answer.
// Without internet both fail; the form then simply stays as typed.

import { plainFetch } from '../../frame/request';
import { FALLBACK_IFSC_DIRECTORY, PRIMARY_IFSC_DIRECTORY } from './ifscServices';

export interface BankBranch {
  bank_ifsc: string;
  bank_name: string;
  branch_name: string;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value);
}

async function ask(address: string): Promise<Record<string, unknown> | null> {
  try {
    const response = await plainFetch(address);
    if (!response.ok) return null;
    const body: unknown = await response.json();
    return body && typeof body === 'object' ? (body as Record<string, unknown>) : null;
  } catch (error) {
    // Offline, or a directory that is down: only the console hears of it.
    console.warn('IFSC directory not reachable', address, error);
    return null;
  }
}

/** The bank and branch of a code, or null when neither directory knows it. */
export async function lookupIfsc(code: string): Promise<BankBranch | null> {
  const ifsc = code.toUpperCase();
  const path = encodeURIComponent(ifsc);
  const primary = await ask(`${PRIMARY_IFSC_DIRECTORY}/${path}`);
  if (primary) return { bank_ifsc: ifsc, bank_name: text(primary.BANK), branch_name: text(primary.BRANCH) };
  const fallback = await ask(`${FALLBACK_IFSC_DIRECTORY}/api/v1/ifsc/${path}`);
  if (fallback) return { bank_ifsc: ifsc, bank_name: text(fallback.bank), branch_name: text(fallback.branch) };
  return null;
}
