// The sections of GSTR-1 as the return lists them, in the order the screen
// shows them, and which of them a quarterly IFF filer reports.

export const GSTR1_SECTIONS = [
  { id: 'B2B', name: 'B2B Invoices - 4A, 4B, 4C, 6B, 6C' },
  { id: 'B2CL', name: 'B2C (Large) Invoices - 5A, 5B' },
  { id: 'EXP', name: 'Exports Invoices - 6A' },
  { id: 'CDNR', name: 'Credit or Debit Notes (Registered) - 9B' },
  { id: 'CDNUR', name: 'Credit or Debit Notes (Unregistered) - 9B' },
  { id: 'AM_B2B', name: 'Amended B2B Invoices - 9A' },
  { id: 'AM_B2CL', name: 'Amended B2C (Large) Invoices - 9A' },
  { id: 'AM_EXP', name: 'Amended Exports Invoices - 9A' },
  { id: 'AM_CDNR', name: 'Amended Credit or Debit Notes (Registered) - 9C' },
  { id: 'AM_CDNUR', name: 'Amended Credit or Debit Notes (Unregistered) - 9C' },
  { id: 'B2CS', name: 'B2C (Small) Invoices - 7' },
  { id: 'NIL', name: 'Nil Rated Invoices - 8A, 8B, 8C, 8D' },
  { id: 'AM_B2CS', name: 'Amendment B2C (Small) Invoices - 10' },
  { id: 'ADV', name: 'Tax Liability (Advances Received) - 11A(1), 11A(2)' },
  { id: 'ADJ_ADV', name: 'Adjustment of Advances - 11B(1), 11B(2)' },
  { id: 'AM_ADV', name: 'Amended Tax Liability (Advances Received) - 11A' },
  { id: 'AM_ADJ_ADV', name: 'Amendment of Adjusted Advances - 11B' },
] as const;

export type SectionId = (typeof GSTR1_SECTIONS)[number]['id'];

/** Sections whose figures count as supplies to registered persons (and exports) in the totals. */
export const REGISTERED_KIND: ReadonlySet<SectionId> = new Set<SectionId>(['B2B', 'AM_B2B', 'CDNR', 'AM_CDNR', 'EXP', 'AM_EXP']);

/** What the Invoice Furnishing Facility leaves out: it carries only supplies to registered persons. */
export const NOT_IN_IFF: ReadonlySet<SectionId> = new Set<SectionId>(['B2CL', 'B2CS', 'AM_B2CL', 'AM_B2CS', 'NIL', 'EXP', 'AM_EXP']);

export type FilingType = 'GSTR-1' | 'IFF';

export function isSectionOpenable(id: SectionId, filing: FilingType): boolean {
  return filing !== 'IFF' || !NOT_IN_IFF.has(id);
}
