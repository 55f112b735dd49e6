import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { openLedgerStatement } from '../../frame/reports/openLedgerStatement';
import { indianAmount } from '../../frame/reports/reportFormat';
import { FullScreenExit, PrintTitle, printPage, RangeForm } from '../../frame/reports/ReportControls';
import { useReportRowNavigation } from '../../frame/reports/reportRowNavigation';
import { usePrinting, VirtualTable, type VirtualTableHandle } from '../../frame/reports/VirtualTable';
import '../../frame/reports/reports.css';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import './outstanding.css';
import { fetchOutstanding } from './outstandingCalls';
import {
  billTarget,
  detailedRows,
  grandTotal,
  groupRows,
  outstandingBills,
  outstandingCsv,
  overdueTone,
  partyRows,
  searchBills,
  type OutstandingBill,
  type OutstandingTab,
  type OutstandingView,
  type SummaryRow,
} from './outstandingModel';
import { outstandingRange, rememberOutstandingRange } from './outstandingRange';

const SCROLL_MARGIN = 40;
const VIEWS: readonly OutstandingView[] = ['Group', 'Party', 'Detailed'];
const TAB_LABELS: Record<OutstandingTab, string> = {
  Receivable: 'Receivables (To Collect)',
  Payable: 'Payables (To Pay)',
};

/** A signed amount: what is to be collected or paid is positive, an advance or credit negative. */
export function signedAmount(value: number): string {
  return `${value < 0 ? '-' : ''}${indianAmount(Math.abs(value))}`;
}

/**
 * What the debtors owe and the creditors are owed on the range's end, by
 * group, by party or bill by bill, from the bills the server keeps for each
 * party.
 */
export function OutstandingReport({ setScreen, activeHub }: ScreenModuleProps) {
  const [range, setRange] = useState(() => outstandingRange());
  const [bills, setBills] = useState<OutstandingBill[]>([]);
  const [loading, setLoading] = useState(true);
  const [tab, setTab] = useState<OutstandingTab>('Receivable');
  const [view, setView] = useState<OutstandingView>('Party');
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState(-1);
  const [fullScreen, setFullScreen] = useState(false);
  const printing = usePrinting();
  const table = useRef<VirtualTableHandle>(null);
  const latestRequest = useRef(0);
  const hub = useRef(activeHub);
  hub.current = activeHub;
  const hubId = activeHub ? String(activeHub.hub_id) : '';

  const changeRange = (next: { from: string; to: string }) => {
    setRange(next);
    rememberOutstandingRange(next);
  };

  const load = useCallback(async (wanted: { from: string; to: string }) => {
    const request = ++latestRequest.current;
    setLoading(true);
    setSelected(-1);
    try {
      const answer = await fetchOutstanding(wanted, hub.current);
      if (request !== latestRequest.current) return;
      setBills(outstandingBills(answer.parties));
    } catch (error) {
      if (request !== latestRequest.current) return;
      console.error('Outstanding Fetch Error:', error);
      setBills([]);
    } finally {
      if (request === latestRequest.current) setLoading(false);
    }
  }, []);

  const rangeNow = useRef(range);
  rangeNow.current = range;
  useEffect(() => {
    rememberOutstandingRange(rangeNow.current);
    void load(rangeNow.current);
  }, [hubId, load]);

  const shownBills = useMemo(() => searchBills(bills, tab, search), [bills, tab, search]);
  const summary = useMemo<SummaryRow[]>(
    () => (view === 'Group' ? groupRows(shownBills) : view === 'Party' ? partyRows(shownBills) : []),
    [shownBills, view],
  );
  const detailed = useMemo(() => (view === 'Detailed' ? detailedRows(shownBills) : []), [shownBills, view]);
  const count = view === 'Detailed' ? detailed.length : summary.length;
  const total = grandTotal(view === 'Detailed' ? detailed : summary);

  const openParty = (party: string) => openLedgerStatement(setScreen, party, rangeNow.current);

  const openSummary = (row: SummaryRow | undefined) => {
    if (!row) return;
    if (view === 'Group') {
      setSearch(row.name);
      setView('Party');
      setSelected(-1);
    } else {
      openParty(row.name);
    }
  };

  const openBill = (bill: OutstandingBill | undefined) => {
    if (!bill) return;
    const target = billTarget(bill);
    if (target) setScreen(target.screen, target.reference);
    else openParty(bill.party_name);
  };

  useReportRowNavigation({
    linesActive: true,
    keysInFields: true,
    count,
    selected,
    setSelected,
    fullScreen,
    exitFullScreen: () => setFullScreen(false),
    onHide: () => undefined,
    onUnhideAll: () => undefined,
    onOpen: (index) => (view === 'Detailed' ? openBill(detailed[index]) : openSummary(summary[index])),
    scrollToLine: (index) => table.current?.scrollToLine(index, SCROLL_MARGIN),
  });

  const chooseTab = (next: OutstandingTab) => {
    setTab(next);
    setSelected(-1);
  };
  const chooseView = (next: OutstandingView) => {
    setView(next);
    setSelected(-1);
  };

  const exportCsv = () => {
    if (count === 0) {
      browser.alert('No data to export!');
      return;
    }
    const rows = view === 'Detailed' ? detailed : summary;
    saveTextFile(`Tavrello_Outstanding_${tab}_${view}.csv`, outstandingCsv(rows, { tab, view, ...range }));
  };

  const placeholder = (columns: number) => (
    <tr className="no-print">
      <td className="report-status" colSpan={columns}>
        {loading ? '⏳ Calculating pending amounts...' : 'No Pending Bills Found! 🎉'}
      </td>
    </tr>
  );
  const rowProps = (index: number, onOpen: () => void) => ({
    className: index === selected ? 'data-row is-selected' : 'data-row',
    'aria-selected': index === selected,
    onMouseEnter: () => setSelected(index),
    onClick: onOpen,
  });
  const foot = (columns: number) => (
    <tr>
      <td colSpan={columns - 1}>Grand Total ({tab}):</td>
      <td className="num">₹ {signedAmount(total)}</td>
    </tr>
  );

  return (
    <main className={`screen report-screen${fullScreen ? ' is-full-screen' : ''}`} aria-label="OutstandingReport">
      {!fullScreen && (
        <header className="screen-header no-print">
          <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Back')}>
            ← Back
          </button>
          <h1 className="screen-title">Outstanding</h1>
          <RangeForm
            fromLabel="From"
            toLabel="To"
            submitLabel="View"
            fromDate={range.from}
            toDate={range.to}
            onFromDate={(from) => changeRange({ ...range, from })}
            onToDate={(to) => changeRange({ ...range, to })}
            loading={loading}
            onSubmit={() => void load(range)}
          />
          <div className="screen-header-extra">
            <button className="btn btn-secondary btn-small" type="button" onClick={exportCsv}>
              📊 Export
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={() => setFullScreen(true)}>
              ⛶ Full Screen
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={printPage}>
              🖨️ Print
            </button>
          </div>
        </header>
      )}
      {fullScreen && <FullScreenExit onExit={() => setFullScreen(false)} />}
      <div className="report-body">
        {!fullScreen && (
          <div className="report-bar no-print">
            <div className="report-tabs outstanding-tabs" role="tablist" aria-label="Outstanding side">
              {(['Receivable', 'Payable'] as const).map((option) => (
                <button
                  key={option}
                  className={`report-tab ${option === 'Receivable' ? 'is-receivable' : 'is-payable'}`}
                  type="button"
                  role="tab"
                  aria-selected={tab === option}
                  onClick={() => chooseTab(option)}
                >
                  {TAB_LABELS[option]}
                </button>
              ))}
            </div>
            <div className="search">
              <input
                className="input search-input"
                type="search"
                aria-label="Search"
                placeholder="Search Name, Ref No..."
                value={search}
                onChange={(event) => {
                  setSearch(event.target.value);
                  setSelected(-1);
                }}
              />
            </div>
            <div className="view-switch" role="group" aria-label="View">
              {VIEWS.map((option) => (
                <button
                  key={option}
                  className="btn view-switch-option"
                  type="button"
                  aria-pressed={view === option}
                  onClick={() => chooseView(option)}
                >
                  {option}
                </button>
              ))}
            </div>
          </div>
        )}
        <PrintTitle>
          <h2>
            Outstanding {tab} ({view})
          </h2>
          <p>
            Period: {formatDate(range.from)} to {formatDate(range.to)}
          </p>
        </PrintTitle>
        {view === 'Detailed' ? (
          <VirtualTable
            label="Outstanding bills"
            handle={table}
            rows={detailed}
            columns={7}
            renderAll={printing}
            rowKey={(bill) => bill.key}
            head={
              <tr>
                <th>S.N.</th>
                <th>Date</th>
                <th>Ref/Bill No.</th>
                <th>Party Name</th>
                <th>Due On</th>
                <th>Overdue</th>
                <th className="num">Pending Amt (₹)</th>
              </tr>
            }
            placeholder={placeholder(7)}
            renderRow={(bill, index, place) => {
              const tone = overdueTone(bill.due_days);
              return (
                <tr key={bill.key} {...place} {...rowProps(index, () => openBill(bill))}>
                  <td className="num">{index + 1}</td>
                  <td className="mono">{formatDate(bill.date, '-')}</td>
                  <td className="mono">{bill.ref}</td>
                  <td className="cell-main">{bill.party_name}</td>
                  <td className="mono">{formatDate(bill.due_date || bill.date, '-')}</td>
                  <td className={tone === 'none' ? 'amount-none' : `overdue-${tone}`}>
                    {tone === 'none' ? '-' : `${bill.due_days} Days`}
                  </td>
                  <td className="num">{signedAmount(bill.pending)}</td>
                </tr>
              );
            }}
            foot={foot(7)}
          />
        ) : (
          <VirtualTable
            label={view === 'Group' ? 'Outstanding by group' : 'Outstanding by party'}
            handle={table}
            rows={summary}
            columns={view === 'Group' ? 4 : 5}
            renderAll={printing}
            rowKey={(row) => row.key}
            head={
              view === 'Group' ? (
                <tr>
                  <th>S.N.</th>
                  <th>Group Name</th>
                  <th className="num">Total Parties</th>
                  <th className="num">Pending Amt (₹)</th>
                </tr>
              ) : (
                <tr>
                  <th>S.N.</th>
                  <th>Party Name (Ledger)</th>
                  <th>Under Group</th>
                  <th className="num">Pending Bills</th>
                  <th className="num">Pending Amt (₹)</th>
                </tr>
              )
            }
            placeholder={placeholder(view === 'Group' ? 4 : 5)}
            renderRow={(row, index, place) => (
              <tr key={row.key} {...place} {...rowProps(index, () => openSummary(row))}>
                <td className="num">{index + 1}</td>
                {view === 'Group' ? (
                  <>
                    <td className="cell-main">📁 {row.name}</td>
                    <td className="num">{row.count}</td>
                  </>
                ) : (
                  <>
                    <td className="cell-main">{row.name}</td>
                    <td>{row.group}</td>
                    <td className="num">{row.count} Bills</td>
                  </>
                )}
                <td className="num">{signedAmount(row.amount)}</td>
              </tr>
            )}
            foot={foot(view === 'Group' ? 4 : 5)}
          />
        )}
        {!fullScreen && (
          <p className="report-hint no-print">
            {view === 'Detailed'
              ? '⌨️ Keyboard:  [↑/↓] Navigate  |  [Enter] Open Voucher'
              : '⌨️ Keyboard:  [↑/↓] Navigate  |  [Enter] View Detailed'}
          </p>
        )}
      </div>
    </main>
  );
}
