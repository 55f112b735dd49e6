// The Tax Radar: how close this month's statutory due days are. Only the day
// of the month matters; the returns fall due on the same day every month
// (advance tax only in its four instalment months).

export type TaxStatus = 'OVERDUE' | 'ACTION REQ' | 'UPCOMING' | 'SAFE';

/** Status of a due day D seen from day d of the same month, by k = D - d. */
export function taxStatus(dueDay: number, dayOfMonth: number): TaxStatus {
  const daysLeft = dueDay - dayOfMonth;
  if (daysLeft < 0) return 'OVERDUE';
  if (daysLeft <= 3) return 'ACTION REQ';
  if (daysLeft <= 7) return 'UPCOMING';
  return 'SAFE';
}

export interface TaxRadarRow {
  due: string;
  name: string;
  status: TaxStatus;
}

// Advance tax instalments fall in June, September, December and March.
const ADVANCE_TAX_MONTHS: ReadonlySet<number> = new Set([5, 8, 11, 2]);

/** The four rows for the local calendar day `today`. */
export function taxRadarRows(today: Date): TaxRadarRow[] {
  const day = today.getDate();
  return [
    { due: 'Due: 11th', name: 'GSTR-1 (Sales)', status: taxStatus(11, day) },
    { due: 'Due: 20th', name: 'GSTR-3B', status: taxStatus(20, day) },
    { due: 'Due: 7th', name: 'TDS/TCS', status: taxStatus(7, day) },
    {
      due: 'Due: 15 Jun/Sep/Dec',
      name: 'Advance Tax',
      status: ADVANCE_TAX_MONTHS.has(today.getMonth()) ? taxStatus(15, day) : 'SAFE',
    },
  ];
}

/** The colour family of a status, for the badge. */
export function taxStatusTone(status: TaxStatus): 'red' | 'orange' | 'blue' | 'green' {
  switch (status) {
    case 'OVERDUE':
      return 'red';
    case 'ACTION REQ':
      return 'orange';
    case 'UPCOMING':
      return 'blue';
    default:
      return 'green';
  }
}
