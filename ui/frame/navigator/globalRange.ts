import { useEffect, useState } from 'react';
import { financialYearContaining, type DateRange } from '../dates';
import { GLOBAL_FROM_KEY, GLOBAL_TO_KEY, readSession, writeSession } from '../storageKeys';

/**
 * The reports' period: what this window last used (session storage), else the
 * financial year that contains today. Each end is taken on its own, so a
 * window that kept only one of them still gets a sensible other end.
 */
export function initialGlobalRange(today: Date = new Date()): DateRange {
  const year = financialYearContaining(today);
  return {
    from: readSession(GLOBAL_FROM_KEY) || year.from,
    to: readSession(GLOBAL_TO_KEY) || year.to,
  };
}

/** The global range with its setters; a non-empty value is written back at once. */
export function useGlobalRange() {
  const [range] = useState(initialGlobalRange);
  const [fromDate, setFromDate] = useState(range.from);
  const [toDate, setToDate] = useState(range.to);

  useEffect(() => {
    if (fromDate) writeSession(GLOBAL_FROM_KEY, fromDate);
    if (toDate) writeSession(GLOBAL_TO_KEY, toDate);
  }, [fromDate, toDate]);

  return { fromDate, setFromDate, toDate, setToDate };
}
