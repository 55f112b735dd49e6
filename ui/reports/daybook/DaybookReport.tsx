import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { periodSummary, summaryTotals, type SummaryBucket, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { formatDate } from '../../frame/dates';
import { amountText, balanceText } from '../../frame/reports/reportFormat';
import {
  FullScreenExit,
  PeriodChoice,
  PrintTitle,
  printPage,
  RangeForm,
  ViewSwitch,
  type ReportView,
} from '../../frame/reports/ReportControls';
import { chooseRange, forgetSharedRange, readSession, takeSession, writeSession } from '../../frame/reports/reportSession';
import { selectionAfterHiding, useReportRowNavigation } from '../../frame/reports/reportRowNavigation';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { usePrinting, VirtualTable, type VirtualTableHandle } from '../../frame/reports/VirtualTable';
import '../../frame/reports/reports.css';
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
const SCROLL_MARGIN = 50;
const COLUMNS = 7;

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
  const [selected, setSelected] = useState(-1);
  const [hidden, setHidden] = useState<ReadonlySet<number>>(new Set());
  const [fullScreen, setFullScreen] = useState(false);
  const printing = usePrinting();
  const table = useRef<VirtualTableHandle>(null);
  const latestRequest = useRef(0);
  const hub = useRef(activeHub);
  hub.current = activeHub;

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
      const request = ++latestRequest.current;
      setHidden(new Set());
      setSelected(-1);
      setLoading(true);
      try {
        const answer = await fetchDaybook(range, hub.current);
        if (request !== latestRequest.current) return;
        setEntries(answer.entries);
        if (answer.success) setOpening(answer.opening);
      } catch (error) {
        if (request !== latestRequest.current) return;
        console.error('Daybook Fetch Error:', error);
        setEntries([]);
      } finally {
        if (request === latestRequest.current) setLoading(false);
      }
    },
    [],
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

  const lines = useMemo(() => daybookLines(entries, opening), [entries, opening]);
  // The search narrows the detailed view only; an export from the summary view holds every line but the hidden ones.
  const detailed = useMemo(() => visibleDaybookLines(lines, search, hidden), [lines, search, hidden]);
  const unsearched = useMemo(() => visibleDaybookLines(lines, '', hidden), [lines, hidden]);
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

  const open = (line: DaybookLine | undefined) => {
    const target = line && voucherDrillDown(line.entry);
    if (target) setScreen(target.screen, target.reference);
  };

  const hide = (index: number) => {
    const line = detailed[index];
    if (!line) return;
    setHidden((previous) => new Set(previous).add(line.rowId));
    setSelected(selectionAfterHiding(index, detailed.length - 1));
  };

  useReportRowNavigation({
    linesActive: view === 'Detailed',
    count: detailed.length,
    selected,
    setSelected,
    fullScreen,
    exitFullScreen: () => setFullScreen(false),
    onHide: hide,
    onUnhideAll: () => setHidden(new Set()),
    onOpen: (index) => open(detailed[index]),
    scrollToLine: (index) => table.current?.scrollToLine(index, SCROLL_MARGIN),
  });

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
    <main className={`screen report-screen${fullScreen ? ' is-full-screen' : ''}`} aria-label="DaybookReport">
      {!fullScreen && (
        <header className="screen-header no-print">
          <button className="btn btn-secondary btn-small" type="button" onClick={back}>
            ← Back
          </button>
          <h1 className="screen-title">📅 Daybook</h1>
          <div className="screen-header-extra">
            <button className="btn btn-secondary btn-small" type="button" onClick={exportCsv}>
              📊 Export
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={printPage}>
              🖨️ Print
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={() => setFullScreen(true)}>
              ⛶ Full Screen
            </button>
          </div>
        </header>
      )}
      {fullScreen && <FullScreenExit onExit={() => setFullScreen(false)} />}
      <div className="report-body">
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
            handle={table}
            rows={detailed}
            columns={COLUMNS}
            renderAll={printing}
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
              <tr
                key={line.rowId}
                {...place}
                className={index === selected ? 'data-row is-selected' : 'data-row'}
                aria-selected={index === selected}
                onMouseEnter={() => setSelected(index)}
                onClick={() => open(line)}
              >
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
              </tr>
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
          <DaybookSummary buckets={buckets} period={period} onOpen={openBucket} />
        )}
        {!fullScreen && view === 'Detailed' && (
          <p className="report-hint no-print">
            ⌨️ Keyboard: [↑/↓] Navigate | [Ctrl+R] Hide Line | [Ctrl+U] Unhide All | [Enter] Open
          </p>
        )}
      </div>
    </main>
  );
}

function DaybookSummary({
  buckets,
  period,
  onOpen,
}: {
  buckets: readonly SummaryBucket[];
  period: SummaryPeriod;
  onOpen(bucket: SummaryBucket): void;
}) {
  const totals = summaryTotals(buckets);
  const last = buckets[buckets.length - 1];
  const shown = (amount: number) => (amount > 0 ? formatIndianAmount(amount) : '-');
  return (
    <VirtualTable
      label="Daybook summary"
      rows={buckets}
      columns={5}
      rowKey={(bucket) => bucket.key}
      head={
        <tr>
          <th>Particulars ({period})</th>
          <th className="num">Vouchers</th>
          <th className="num">Inward (₹)</th>
          <th className="num">Outward (₹)</th>
          <th className="num">Closing Balance</th>
        </tr>
      }
      placeholder={
        <tr>
          <td className="report-status" colSpan={5}>
            No data found.
          </td>
        </tr>
      }
      renderRow={(bucket, _index, place) => (
        <tr key={bucket.key} {...place} className="data-row" onClick={() => onOpen(bucket)}>
          <td className="cell-main">{bucket.name}</td>
          <td className="num">{bucket.count}</td>
          <td className={`num ${bucket.inward > 0 ? 'amount-in' : 'amount-none'}`}>{shown(bucket.inward)}</td>
          <td className={`num ${bucket.outward > 0 ? 'amount-out' : 'amount-none'}`}>{shown(bucket.outward)}</td>
          <td className="num">{bucket.closing > 0 ? `${amountText(bucket.closing)} ${bucket.side}` : '-'}</td>
        </tr>
      )}
      foot={
        <tr>
          <td colSpan={2}>Grand Total:</td>
          <td className="num amount-in">₹ {formatIndianAmount(totals.inward)}</td>
          <td className="num amount-out">₹ {formatIndianAmount(totals.outward)}</td>
          <td className="num">{last ? `${amountText(last.closing)} ${last.side}` : balanceText(0)}</td>
        </tr>
      }
    />
  );
}
