import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { AddVoucherButton } from '../../frame/dashboard/AddVoucherButton';
import { browser } from '../../frame/browser';
import { formatDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { isSummaryPeriod, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { PeriodSummaryTable } from '../../frame/reports/PeriodSummaryTable';
import { PeriodChoice, PrintTitle, RangeForm, ViewSwitch, type ReportView } from '../../frame/reports/ReportControls';
import { indianAmount } from '../../frame/reports/reportFormat';
import { REGISTER_TAB_KEY } from '../../frame/reports/registerHandOver';
import { ReportTabs } from '../../frame/reports/ReportTabs';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { readSession, writeSession } from '../../frame/reports/reportSession';
import { useLatestRequest, useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { fetchPrintData, fetchRegisterEntries } from './registerCalls';
import {
  detailedRegisterCsv,
  entriesOfTab,
  formatRegisterDate,
  PRINTABLE_TABS,
  REGISTER_TABS,
  registerDateText,
  registerLines,
  registerPartyText,
  registerSearch,
  registerSummary,
  registerTotals,
  summaryRegisterCsv,
  type RegisterBucket,
  type RegisterLine,
} from './registerModel';

const TAB_KEY = REGISTER_TAB_KEY;
const VIEW_KEY = 'erp_reg_view';
const SEARCH_KEY = 'erp_reg_search';
const FROM_KEY = 'erp_reg_from';
const TO_KEY = 'erp_reg_to';
const CANCELLED = '*** CANCELLED ***';
const COLUMNS = 6;

type Range = { from: string; to: string };

const shown = (amount: number) => (amount > 0 ? indianAmount(Math.abs(amount)) : '-');

/** The reference a register line opens and prints by: the voucher's own id, else its number. */
function referenceOf(line: RegisterLine): string {
  const unique = line.entry.unique_id;
  return unique !== undefined && unique !== null && String(unique) !== '' ? String(unique) : String(line.entry.vch_no ?? '');
}

/**
 * The vouchers of one type over a range, summed by day, month or quarter or
 * listed one by one, from the day book call. A summary line drills into its
 * period; "Summary", "← Back" and another tab come back to the range before.
 */
export function Registers({ setScreen, setPrintData, activeHub, fromDate = '', toDate = '' }: ScreenModuleProps) {
  const [tab, setTab] = useState(() => readSession(TAB_KEY) ?? 'Sales');
  const [view, setView] = useState<ReportView>(() => (readSession(VIEW_KEY) === 'Detailed' ? 'Detailed' : 'Summary'));
  const [search, setSearch] = useState(() => readSession(SEARCH_KEY) ?? '');
  const [range, setRange] = useState<Range>(() => ({ from: readSession(FROM_KEY) || fromDate, to: readSession(TO_KEY) || toDate }));
  const [period, setPeriod] = useState<SummaryPeriod>('Monthly');
  const [remembered, setRemembered] = useState<Range | null>(null);
  const [entries, setEntries] = useState<ReturnType<typeof entriesOfTab>>([]);
  const [loading, setLoading] = useState(false);
  const requests = useLatestRequest();
  const hub = useRef(activeHub);
  hub.current = activeHub;

  // The five remembered choices go back together whenever one changes.
  useEffect(() => {
    writeSession(TAB_KEY, tab);
    writeSession(VIEW_KEY, view);
    writeSession(SEARCH_KEY, search);
    writeSession(FROM_KEY, range.from);
    writeSession(TO_KEY, range.to);
  }, [tab, view, search, range]);

  const shownEntries = useMemo(() => entriesOfTab(entries, tab), [entries, tab]);
  const lines = useMemo(() => registerLines(shownEntries, tab), [shownEntries, tab]);
  const searched = useMemo(() => {
    const matches = registerSearch(search, tab);
    return lines.filter((line) => matches(line.entry));
  }, [lines, search, tab]);
  const buckets = useMemo(() => registerSummary(shownEntries, tab, period, range), [shownEntries, tab, period, range]);

  // The tab names the screen ("Credit Note" opens CreditNote), whatever case the entry's type is in.
  const open = (line: RegisterLine) => {
    const target = voucherDrillDown({ ...line.entry, vch_type: tab, unique_id: referenceOf(line) });
    if (target) setScreen(target.screen, target.reference);
  };

  const screen = useReportScreen({
    lines: searched,
    rowId: (line) => line.rowId,
    linesActive: view === 'Detailed',
    onOpen: open,
  });
  const { visible, resetLines } = screen;

  const load = useCallback(
    async (wanted: Range) => {
      const ticket = requests.next();
      resetLines();
      setLoading(true);
      try {
        const answer = await fetchRegisterEntries(wanted, hub.current);
        if (requests.isLatest(ticket)) setEntries(answer);
      } catch (error) {
        console.error('Register Fetch Error:', error);
        if (requests.isLatest(ticket)) setEntries([]);
      } finally {
        if (requests.isLatest(ticket)) setLoading(false);
      }
    },
    [requests, resetLines],
  );

  // On opening, and again whenever the hub changes.
  const hubId = activeHub ? String(activeHub.hub_id) : '';
  const rangeNow = useRef(range);
  rangeNow.current = range;
  useEffect(() => {
    void load(rangeNow.current);
  }, [hubId, load]);

  /** Back to the range before a drill-down, fetched again, in the summary view. */
  const restoreRemembered = (): boolean => {
    if (!remembered) return false;
    setRange(remembered);
    setRemembered(null);
    setView('Summary');
    void load(remembered);
    return true;
  };

  const chooseTab = (next: string) => {
    setTab(next);
    if (!restoreRemembered()) void load(range);
  };

  const fetchAgain = () => {
    setRemembered(null);
    setView('Summary');
    void load(range);
  };

  const drillInto = (bucket: RegisterBucket) => {
    setRemembered(range);
    const target = { from: bucket.firstDate, to: bucket.lastDate };
    setRange(target);
    setSearch('');
    setView('Detailed');
    void load(target);
  };

  const changeView = (next: ReportView) => {
    if (next === 'Summary' && restoreRemembered()) return;
    setView(next);
  };

  const back = () => {
    if (view === 'Detailed' && restoreRemembered()) return;
    setScreen('Back');
  };

  const print = async (line: RegisterLine) => {
    if (!PRINTABLE_TABS.has(tab)) {
      browser.alert('Printing not supported for this voucher.');
      return;
    }
    setLoading(true);
    try {
      const answer = await fetchPrintData(referenceOf(line), tab);
      if (answer.ok) {
        setPrintData?.(answer.printData);
        setScreen('InvoicePrint', referenceOf(line));
      } else {
        browser.alert(`Error: ${answer.message}`);
      }
    } catch {
      browser.alert('Server Error!');
    } finally {
      setLoading(false);
    }
  };

  const exportCsv = () => {
    if (view === 'Detailed') {
      if (visible.length === 0) return browser.alert('No data to export!');
      saveTextFile(`Tavrello_${tab}_Register_${Date.now()}.csv`, detailedRegisterCsv(tab, range, visible));
    } else {
      if (buckets.length === 0) return browser.alert('No data to export!');
      saveTextFile(`Tavrello_${tab}_Summary_${Date.now()}.csv`, summaryRegisterCsv(tab, range, buckets));
    }
  };

  return (
    <ReportScreenFrame
      name="Registers"
      title={`${tab.toUpperCase()} REGISTER`}
      onBack={back}
      onExport={exportCsv}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
      actions={<AddVoucherButton setScreen={setScreen} />}
    >
      {!screen.fullScreen && (
        <>
          <div className="report-bar no-print">
            <RangeForm
              fromLabel="From:"
              toLabel="To:"
              submitLabel="Fetch"
              fromDate={range.from}
              toDate={range.to}
              onFromDate={(from) => setRange((current) => ({ ...current, from }))}
              onToDate={(to) => setRange((current) => ({ ...current, to }))}
              loading={loading}
              onSubmit={fetchAgain}
            />
            {view === 'Detailed' ? (
              <div className="search">
                <input
                  className="input search-input"
                  type="search"
                  aria-label="Search"
                  placeholder="Search..."
                  value={search}
                  onChange={(event) => {
                    setSearch(event.target.value);
                    screen.setSelected(-1);
                  }}
                />
              </div>
            ) : (
              <PeriodChoice period={period} onPeriod={(next) => isSummaryPeriod(next) && setPeriod(next)} />
            )}
            <ViewSwitch view={view} onView={changeView} />
          </div>
          <ReportTabs label="Voucher type" tabs={REGISTER_TABS as readonly string[]} selected={tab} onSelect={chooseTab} />
        </>
      )}
      <PrintTitle>
        <h2>{tab} Register</h2>
        <p>
          Period: {formatDate(range.from)} to {formatDate(range.to)}
        </p>
      </PrintTitle>
      {view === 'Detailed' ? (
        <RegisterTable
          lines={visible}
          loading={loading}
          screen={screen}
          printable={PRINTABLE_TABS.has(tab)}
          onOpen={open}
          onPrint={(line) => void print(line)}
        />
      ) : (
        <PeriodSummaryTable
          label="Register summary"
          lines={buckets}
          headings={{ period: 'Period', count: 'Vch Count', first: 'Debit (₹)', second: 'Credit (₹)' }}
          firstOf={(bucket) => bucket.debit}
          secondOf={(bucket) => bucket.credit}
          onOpen={drillInto}
        />
      )}
      {!screen.fullScreen && (
        <p className="report-hint no-print">
          {view === 'Detailed' ? '⌨️ [↑/↓] Navigate | [Ctrl+R] Hide | [Ctrl+U] Unhide All | [Enter] Open' : `⌨️ ${period} Summary`}
        </p>
      )}
    </ReportScreenFrame>
  );
}

function RegisterTable({
  lines,
  loading,
  screen,
  printable,
  onOpen,
  onPrint,
}: {
  lines: readonly RegisterLine[];
  loading: boolean;
  screen: ReturnType<typeof useReportScreen<RegisterLine>>;
  printable: boolean;
  onOpen(line: RegisterLine): void;
  onPrint(line: RegisterLine): void;
}) {
  const totals = registerTotals(lines);
  return (
    <VirtualTable
      label="Register"
      handle={screen.table}
      rows={lines}
      columns={COLUMNS}
      renderAll={screen.printing}
      rowKey={(line) => line.rowId}
      head={
        <tr>
          <th>Date</th>
          <th>Vch No.</th>
          <th>Particulars (Party)</th>
          <th className="num">Debit (₹)</th>
          <th className="num">Credit (₹)</th>
          <th className="no-print">Action</th>
        </tr>
      }
      placeholder={
        <tr>
          <td className="report-status" colSpan={COLUMNS}>
            {loading ? 'Loading...' : 'No entries found.'}
          </td>
        </tr>
      }
      renderRow={(line, index, place) => {
        const party = registerPartyText(line.entry);
        return (
          <SelectableRow key={line.rowId} place={place} row={screen.rowProps(index)}>
            <td className="mono">{formatRegisterDate(registerDateText(line.entry))}</td>
            <td className="mono">{String(line.entry.vch_no ?? '')}</td>
            <td>
              {party === CANCELLED ? (
                <span className="cancelled-mark">{CANCELLED}</span>
              ) : (
                <span className="cell-main">{party}</span>
              )}
              {line.entry.narration ? <span className="cell-narration">{String(line.entry.narration)}</span> : null}
            </td>
            <td className={`num ${line.debit > 0 ? 'amount-in' : 'amount-none'}`}>{shown(line.debit)}</td>
            <td className={`num ${line.credit > 0 ? 'amount-out' : 'amount-none'}`}>{shown(line.credit)}</td>
            <td className="no-print nowrap">
              <button
                className="btn btn-secondary btn-small"
                type="button"
                aria-label="Open voucher"
                onClick={(event) => {
                  event.stopPropagation();
                  onOpen(line);
                }}
              >
                ✏️
              </button>{' '}
              <button
                className="btn btn-secondary btn-small"
                type="button"
                aria-label={printable ? 'Print voucher' : 'Print (not for this type)'}
                onClick={(event) => {
                  event.stopPropagation();
                  onPrint(line);
                }}
              >
                🖨️
              </button>
            </td>
          </SelectableRow>
        );
      }}
      foot={
        <tr>
          <td colSpan={3}>Grand Total:</td>
          <td className="num amount-in">₹ {indianAmount(totals.debit)}</td>
          <td className="num amount-out">₹ {indianAmount(totals.credit)}</td>
          <td className="no-print" />
        </tr>
      }
    />
  );
}

