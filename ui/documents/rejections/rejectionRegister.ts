// The rejection register's rows: the day book's rejection vouchers of one
// kind, the search, and the CSV.

import { csvLine, csvRaw } from '../../frame/widgets/csvDownload';

export type RejectionKind = 'Rejection In' | 'Rejection Out';
export const REJECTION_KINDS: readonly RejectionKind[] = ['Rejection In', 'Rejection Out'];

export interface RejectionEntry {
  date: string;
  vch_no: string;
  vch_type: string;
  party_name: string;
  unique_id?: string;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export function stockImpact(kind: RejectionKind): string {
  return kind === 'Rejection In' ? '+ Stock Increased' : '- Stock Decreased';
}

/** The day book entries that are rejections of either kind (types named exactly so). */
export function rejectionEntries(entries: readonly RejectionEntry[]): RejectionEntry[] {
  return entries.filter((entry) => REJECTION_KINDS.includes(text(entry.vch_type) as RejectionKind));
}

/** The rows of one kind whose number or party holds the search text, any case (not trimmed). */
export function shownRejections(entries: readonly RejectionEntry[], kind: RejectionKind, search: string): RejectionEntry[] {
  const wanted = search.toLowerCase();
  return entries.filter(
    (entry) =>
      entry.vch_type === kind &&
      (wanted === '' || text(entry.vch_no).toLowerCase().includes(wanted) || text(entry.party_name).toLowerCase().includes(wanted)),
  );
}

export function rejectionFileName(kind: RejectionKind): string {
  return `Tavrello_${kind}_Register.csv`;
}

export function rejectionCsv(kind: RejectionKind, rows: readonly RejectionEntry[], range: { from: string; to: string }): string {
  const lines = [
    `REJECTION REGISTER (${kind})`,
    `Period: ${range.from} to ${range.to}`,
    '',
    'Date,Vch No,Party Name,Stock Impact',
    ...rows.map((row) => csvLine([csvRaw(text(row.date)), csvRaw(text(row.vch_no)), text(row.party_name), stockImpact(kind)])),
  ];
  return lines.map((line) => `${line}\n`).join('');
}
