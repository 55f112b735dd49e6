// The bug reports the floating tool sent, as the support console lists them.
// The server keeps each report as its own file; the list arrives newest first
// and a record that lacks a field shows a dash rather than dropping the row.

export interface BugReportRow {
  id: string;
  reportedAt: string;
  screen: string;
  who: string;
  message: string;
}

function text(value: unknown): string {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : '-';
}

/** "2026-12-16T10:05:09Z" -> "16-12-2026 10:05" (UTC, as stored). */
export function shownTime(stamp: unknown): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})/.exec(typeof stamp === 'string' ? stamp : '');
  return match ? `${match[3]}-${match[2]}-${match[1]} ${match[4]}:${match[5]}` : '-';
}

export function bugReportRows(data: unknown): BugReportRow[] {
  if (!Array.isArray(data)) return [];
  return data
    .filter((entry): entry is Record<string, unknown> => entry !== null && typeof entry === 'object')
    .map((entry, index) => {
      const user = text(entry.user);
      const role = text(entry.user_role);
      return {
        id: typeof entry.id === 'string' && entry.id !== '' ? entry.id : `row-${index}`,
        reportedAt: shownTime(entry.reported_at),
        screen: text(entry.screen_name),
        who: user === '-' ? role : `${user} (${role})`,
        message: typeof entry.message === 'string' ? entry.message : '',
      };
    });
}
