import { describe, expect, it } from 'vitest';
import { bugReportRows, shownTime } from './bugReports';

describe('bug report rows', () => {
  it('shows each stored report, and a dash for what a record lacks', () => {
    const rows = bugReportRows([
      { id: '20261216T100509Z-ab12', reported_at: '2026-12-16T10:05:09Z', screen_name: 'Dashboard', user: 'owner', user_role: 'Admin', message: 'Total shows zero' },
      { reported_at: 'yesterday', user_role: 'Staff', message: 42 },
      null,
      'not a record',
    ]);
    expect(rows).toEqual([
      { id: '20261216T100509Z-ab12', reportedAt: '16-12-2026 10:05', screen: 'Dashboard', who: 'owner (Admin)', message: 'Total shows zero' },
      { id: 'row-1', reportedAt: '-', screen: '-', who: 'Staff', message: '' },
    ]);
  });

  it.each([
    [undefined, []],
    [{ data: [] }, []],
  ])('an answer that is not a list gives no rows (%s)', (data, rows) => {
    expect(bugReportRows(data)).toEqual(rows);
  });

  it('reads only full stamps', () => {
    expect(shownTime('2027-01-02T23:59:00Z')).toBe('02-01-2027 23:59');
    expect(shownTime('2027-01-02')).toBe('-');
  });
});
