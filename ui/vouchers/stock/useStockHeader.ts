import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { readWorkingPeriod } from '../../frame/dashboard/workingPeriod';
import { toIsoDate } from '../../frame/dates';
import { serverNumberFromDate } from '../../frame/numbering';
import { useF2DateShortcut } from '../../frame/useF2DateShortcut';
import { defaultVoucherDate } from '../../frame/entry/voucherDate';
import type { VchRef } from '../../frame/navigator/stack';
import { activeCompanyId } from '../../frame/serverCalls';

/** The voucher reference a screen was opened with ('' for a new voucher). */
export function referenceOf(editVchNo: VchRef | undefined): string {
  const raw = editVchNo === null || editVchNo === undefined ? '' : String(editVchNo).trim();
  return raw === 'undefined' ? '' : raw;
}

/**
 * The header every inventory voucher shares: the date within the working
 * period (today, or the period's end), F2 to it, and the server's number for
 * the type on that date, asked again when the date changes (not for a
 * voucher opened for altering, which keeps its own).
 */
export function useStockHeader(vchType: string, altering: boolean) {
  const period = useMemo(() => readWorkingPeriod(), []);
  const [date, setDateState] = useState(() => defaultVoucherDate(toIsoDate(new Date()), period));
  const [vchNo, setVchNo] = useState('');
  const [isAuto, setIsAuto] = useState(true);
  const dateRef = useRef<HTMLInputElement | null>(null);
  useF2DateShortcut(dateRef);

  const propose = useCallback(
    async (forDate: string) => {
      const next = await serverNumberFromDate({ vchType, date: forDate, companyId: activeCompanyId() });
      setVchNo(next.vchNo);
      setIsAuto(next.isAuto);
    },
    [vchType],
  );

  useEffect(() => {
    if (!altering) void propose(date);
    // The number follows the date only for new vouchers; a date change asks again below.
  }, [altering, propose]);

  const setDate = (next: string) => {
    setDateState(next);
    if (!altering && next !== '') void propose(next);
  };

  return { period, date, setDate, setDateState, vchNo, setVchNo, isAuto, setIsAuto, dateRef, propose };
}
