import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { periodSummary, type SummaryBucket, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { formatDate } from '../../frame/dates';
import { PeriodSummaryTable } from '../../frame/reports/PeriodSummaryTable';
import { PeriodChoice, PrintTitle, RangeForm, ViewSwitch, type ReportView } from '../../frame/reports/ReportControls';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { chooseRange, forgetSharedRange, readSession, takeSession, writeSession } from '../../frame/reports/reportSession';
import { useLatestRequest, useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { fetchDaybook } from './daybookCalls';
import {
  CANCELLED_MARK,
  daybookCsv,
  daybookFileName,
  daybookLines,
  daybookTotals,
  shownAmount,
  visibleDaybookLines,
  type DaybookEntry,
  type DaybookLine,
} from './daybookLines';

const FROM_KEY = 'erp_daybook_from';
const TO_KEY = 'erp_daybook_to';
const SEARCH_KEY = 'erp_daybook_search';
const VCH_TYPE_KEY = 'erp_daybook_vch_type';
const COLUMNS = 7;
const NONE_HIDDEN: ReadonlySet<number> = new Set();

/** The search the screen opens with: a voucher type another screen asked for wins, once. */
function initialSearch(): string {
  const vchType = readSession(VCH_TYPE_KEY);
  return vchType ?? readSession(SEARCH_KEY) ?? '';
}

/**
 * Every voucher of the range, one line each, with the balance carried from
 * the opening; or the same vouchers totalled by day, month or quarter.
 */
export function DaybookReport({ setScreen, activeHub, fromDate = '', setFromDate, toDate = '', setToDate }: ScreenModuleProps) {
  const [entries, setEntries] = useState<DaybookEntry[]>([]);
  const [opening, setOpening] = useState(0);
  const [loading, setLoading] = useState(false);
  const [search, setSearch] = useState(initialSearch);
  const [view, setView] = useState<ReportView>('Detailed');
  const [period, setPeriod] = useState<SummaryPeriod>('Monthly');
  const requests = useLatestRequest();
  const hub = useRef(activeHub);
  hub.current = activeHub;

  const open = (line: DaybookLine) => {
    const target = voucherDrillDown(line.entry);
    if (target) setScreen(target.screen, target.reference);
  };

  const lines = useMemo(() => daybookLines(entries, opening), [entries, opening]);
  // The search narrows the detailed view only; hiding applies to both views' lines.
  const searched = useMemo(() => visibleDaybookLines(lines, search, NONE_HIDDEN), [lines, search]);
  const screen = useReportScreen({
    lines: searched,
    rowId: (line) => line.rowId,
    linesActive: view === 'Detailed',
    onOpen: open,
  });
  const { visible: detailed, setSelected, resetLines, fullScreen } = screen;

  const changeFrom = (date: string) => {
    setFromDate?.(date);
    writeSession(FROM_KEY, date);
    setSelected(-1);
  };
  const changeTo = (date: string) => {
    setToDate?.(date);
    writeSession(TO_KEY, date);
    setSelected(-1);
  };

  const loadDaybook = useCallback(
    async (range: { from: string; to: string }) => {
      const request = requests.next();
      resetLines();
      setLoading(true);
      try {
        const answer = await fetchDaybook(range, hub.current);
        if (!requests.isLatest(request)) return;
        setEntries(answer.entries);
        if (answer.success) setOpening(answer.opening);
      } catch (error) {
        if (!requests.isLatest(request)) return;
        console.error('Daybook Fetch Error:', error);
        setEntries([]);
      } finally {
        if (requests.isLatest(request)) setLoading(false);
      }
    },
    [requests, resetLines],
  );

  // On opening and whenever the hub changes: the handed-over range, else this
  // screen's last one, else the navigator's; it becomes the navigator's range.
  // The opening choice is made once, before the one-shot keys are removed.
  const hubId = activeHub ? String(activeHub.hub_id) : '';
  const [openingRange] = useState(() => chooseRange(FROM_KEY, TO_KEY, { from: fromDate, to: toDate }));
  const navigatorRange = useRef({ from: fromDate, to: toDate });
  navigatorRange.current = { from: fromDate, to: toDate };
  const loadedForHub = useRef<string | null>(null);
  useEffect(() => {
    const range =
      loadedForHub.current === null || loadedForHub.current === hubId
        ? openingRange
        : chooseRange(FROM_KEY, TO_KEY, navigatorRange.current);
    loadedForHub.current = hubId;
    setFromDate?.(range.from);
    setToDate?.(range.to);
    writeSession(FROM_KEY, range.from);
    writeSession(TO_KEY, range.to);
    void loadDaybook(range);
    forgetSharedRange();
    takeSession(VCH_TYPE_KEY);
    // The navigator's setters never change; the range is read, not watched.
  }, [hubId, loadDaybook, openingRange]);

  // An export from the summary view holds every line but the hidden ones.
  const unsearched = useMemo(() => visibleDaybookLines(lines, '', screen.hidden), [lines, screen.hidden]);
  const totals = daybookTotals(detailed, opening);
  const buckets = useMemo(
    () =>
      periodSummary(lines, {
        period,
        opening,
        dateOf: (line) => line.date,
        inwardOf: (line) => line.inward,
        outwardOf: (line) => line.outward,
      }),
    [lines, period, opening],
  );

  const changeSearch = (text: string) => {
    setSearch(text);
    writeSession(SEARCH_KEY, text);
    setSelected(-1);
  };

  const openBucket = (bucket: SummaryBucket) => {
    changeFrom(bucket.firstDate);
    changeTo(bucket.lastDate);
    changeSearch('');
    setView('Detailed');
    void loadDaybook({ from: bucket.firstDate, to: bucket.lastDate });
  };

  const exportCsv = () => {
    const exported = view === 'Detailed' ? detailed : unsearched;
    if (exported.length === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile(daybookFileName(), daybookCsv(exported, { from: fromDate, to: toDate }));
  };

  const back = () => {
    if (view === 'Detailed') setView('Summary');
    else setScreen('Back');
  };

  const periodLine = `Period: ${formatDate(fromDate)} to ${formatDate(toDate)}`;

  return (
    <ReportScreenFrame
      name="DaybookReport"
      title="📅 Daybook"
      onBack={back}
      onExport={exportCsv}
      fullScreen={fullScreen}
      setFullScreen={screen.setFullScreen}
    >
        {!fullScreen && (
          <div className="report-bar no-print">
            <RangeForm
              fromLabel="From:"
              toLabel="To:"
              submitLabel="Fetch"
              fromDate={fromDate}
              toDate={toDate}
              onFromDate={changeFrom}
              onToDate={changeTo}
              loading={loading}
              onSubmit={() => void loadDaybook({ from: fromDate, to: toDate })}
            />
            <ViewSwitch view={view} onView={setView} />
            {view === 'Detailed' ? (
              <div className="search">
                <input
                  className="input search-input"
                  type="search"
                  aria-label="Search"
                  placeholder="Search (Amt, Name, Vch No)..."
                  value={search}
                  onChange={(event) => changeSearch(event.target.value)}
                />
              </div>
            ) : (
              <PeriodChoice period={period} onPeriod={setPeriod} />
            )}
          </div>
        )}
        <PrintTitle>
          <h2>Daybook Report</h2>
          <p>{periodLine}</p>
        </PrintTitle>
        {view === 'Detailed' ? (
          <VirtualTable
            label="Daybook"
            handle={screen.table}
            rows={detailed}
            columns={COLUMNS}
            renderAll={screen.printing}
            rowKey={(line) => line.rowId}
            head={
              <tr>
                <th>Date</th>
                <th>Vch No.</th>
                <th>Type</th>
                <th>Particulars</th>
                <th className="num">Inward (₹)</th>
                <th className="num">Outward (₹)</th>
                <th className="num">Balance (₹)</th>
              </tr>
            }
            placeholder={
              <tr className="no-print">
                <td className="report-status" colSpan={COLUMNS}>
                  {loading ? 'Loading Daybook...' : 'No transactions found.'}
                </td>
              </tr>
            }
            renderRow={(line, index, place) => (
              <SelectableRow key={line.rowId} place={place} row={screen.rowProps(index)}>
                <td className="mono">{formatDate(line.date)}</td>
                <td className="mono">{String(line.entry.vch_no ?? '')}</td>
                <td className="nowrap">{String(line.entry.vch_type ?? '')}</td>
                <td>
                  {line.cancelled ? (
                    <span className="cancelled-mark">{CANCELLED_MARK}</span>
                  ) : (
                    <>
                      <span className="cell-main">{line.party}</span>
                      {line.entry.narration ? <span className="cell-narration">{String(line.entry.narration)}</span> : null}
                    </>
                  )}
                </td>
                <td className={`num ${line.inward > 0 ? 'amount-in' : 'amount-none'}`}>{shownAmount(line.inward)}</td>
                <td className={`num ${line.outward > 0 ? 'amount-out' : 'amount-none'}`}>{shownAmount(line.outward)}</td>
                <td className="num">{line.balanceText}</td>
              </SelectableRow>
            )}
            foot={
              <tr>
                <td colSpan={4}>Grand Total &amp; Closing Balance:</td>
                <td className="num amount-in">₹ {formatIndianAmount(totals.inward)}</td>
                <td className="num amount-out">₹ {formatIndianAmount(totals.outward)}</td>
                <td className="num">{totals.closingText}</td>
              </tr>
            }
          />
        ) : (
          <PeriodSummaryTable
            label="Daybook summary"
            lines={buckets}
            headings={{ period: `Particulars (${period})`, first: 'Inward (₹)', second: 'Outward (₹)' }}
            firstOf={(bucket) => bucket.inward}
            secondOf={(bucket) => bucket.outward}
            onOpen={openBucket}
            emptyClosing="0.00 Dr"
          />
        )}
        {!fullScreen && view === 'Detailed' && (
          <p className="report-hint no-print">
            ⌨️ Keyboard: [↑/↓] Navigate | [Ctrl+R] Hide Line | [Ctrl+U] Unhide All | [Enter] Open
          </p>
        )}
    </ReportScreenFrame>
  );
}

