import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { openLedgerStatement } from '../../frame/reports/openLedgerStatement';
import { indianAmount } from '../../frame/reports/reportFormat';
import { FullScreenExit, PrintTitle, printPage, RangeForm } from '../../frame/reports/ReportControls';
import { useReportRowNavigation } from '../../frame/reports/reportRowNavigation';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { usePrinting, VirtualTable, type VirtualTableHandle } from '../../frame/reports/VirtualTable';
import '../../frame/reports/reports.css';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { interestCsv, interestLines, interestTotals, searchInterestLines, type InterestLine } from './interestLines';
import './outstanding.css';
import { fetchOutstanding } from './outstandingCalls';
import { overdueTone } from './outstandingModel';
import { outstandingRange, rememberOutstandingRange } from './outstandingRange';

const COLUMNS = 8;
const SCROLL_MARGIN = 40;
const rupees = (paise: number) => indianAmount(paise / 100);

/**
 * Simple interest on the overdue bills of the parties whose ledger charges
 * it, at the ledger's yearly rate over a 365-day year, up to the range's end.
 */
export function InterestCalculation({ setScreen, activeHub }: ScreenModuleProps) {
  const [range, setRange] = useState(() => outstandingRange());
  const [lines, setLines] = useState<InterestLine[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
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

  const calculate = useCallback(async (wanted: { from: string; to: string }) => {
    const request = ++latestRequest.current;
    setLines([]);
    setError('');
    setSelected(-1);
    setLoading(true);
    try {
      const answer = await fetchOutstanding(wanted, hub.current);
      if (request !== latestRequest.current) return;
      if (!answer.success) setError('Failed to fetch data from backend.');
      else setLines(interestLines(answer.parties, answer.asOn));
    } catch (failure) {
      if (request !== latestRequest.current) return;
      console.error('Interest calculation failed:', failure);
      setError('Server Connection Failed!');
    } finally {
      if (request === latestRequest.current) setLoading(false);
    }
  }, []);

  const rangeNow = useRef(range);
  rangeNow.current = range;
  useEffect(() => {
    rememberOutstandingRange(rangeNow.current);
    void calculate(rangeNow.current);
  }, [hubId, calculate]);

  const shown = useMemo(() => searchInterestLines(lines, search), [lines, search]);
  const totals = interestTotals(shown);

  const open = (line: InterestLine | undefined) => {
    if (!line) return;
    const target = line.bill.unique_id || line.bill.vch_no ? voucherDrillDown(line.bill) : null;
    if (target) setScreen(target.screen, target.reference);
    else openLedgerStatement(setScreen, line.party_name, rangeNow.current);
  };

  useReportRowNavigation({
    linesActive: true,
    count: shown.length,
    selected,
    setSelected,
    fullScreen,
    exitFullScreen: () => setFullScreen(false),
    onHide: () => undefined,
    onUnhideAll: () => undefined,
    onOpen: (index) => open(shown[index]),
    scrollToLine: (index) => table.current?.scrollToLine(index, SCROLL_MARGIN),
  });

  const exportCsv = () => {
    if (shown.length === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile('Tavrello_Interest_Report.csv', interestCsv(shown, range.to));
  };

  return (
    <main className={`screen report-screen${fullScreen ? ' is-full-screen' : ''}`} aria-label="InterestCalculation">
      {!fullScreen && (
        <header className="screen-header no-print">
          <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Back')}>
            ← Back
          </button>
          <h1 className="screen-title">
            <span aria-hidden="true">📈</span> Interest Calculation
          </h1>
          <div className="screen-header-extra">
            <button className="btn btn-secondary btn-small" type="button" onClick={() => setFullScreen(true)}>
              ⛶ Full Screen
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={exportCsv}>
              📊 Export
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
            <RangeForm
              fromLabel="From:"
              toLabel="To:"
              submitLabel="Calculate"
              fromDate={range.from}
              toDate={range.to}
              onFromDate={(from) => changeRange({ ...range, from })}
              onToDate={(to) => changeRange({ ...range, to })}
              loading={loading}
              onSubmit={() => void calculate(range)}
            />
            <div className="search">
              <input
                className="input search-input"
                type="search"
                aria-label="Search"
                placeholder="Search Party, Bill No..."
                value={search}
                onChange={(event) => {
                  setSearch(event.target.value);
                  setSelected(-1);
                }}
              />
              {search.trim() !== '' && <span className="report-caption">{shown.length}</span>}
            </div>
          </div>
        )}
        {error && <p className="report-error">❌ {error}</p>}
        <PrintTitle>
          <h2>Interest Calculation Report</h2>
          <p>
            Period: {formatDate(range.from)} to {formatDate(range.to)}
          </p>
        </PrintTitle>
        <VirtualTable
          label="Interest"
          handle={table}
          rows={shown}
          columns={COLUMNS}
          renderAll={printing}
          rowKey={(line) => line.key}
          head={
            <tr>
              <th>S.N.</th>
              <th>Date</th>
              <th>Party Name (Ledger)</th>
              <th>Vch/Ref No.</th>
              <th className="num">Rate</th>
              <th className="num">Overdue</th>
              <th className="num">Pending (₹)</th>
              <th className="num">Interest (₹)</th>
            </tr>
          }
          placeholder={
            <tr className="no-print">
              <td className="report-status" colSpan={COLUMNS}>
                {loading ? '⏳ Processing massive data & calculating interest...' : 'No overdue bills found with Interest enabled.'}
              </td>
            </tr>
          }
          renderRow={(line, index, place) => (
            <tr
              key={line.key}
              {...place}
              className={index === selected ? 'data-row is-selected' : 'data-row'}
              aria-selected={index === selected}
              onMouseEnter={() => setSelected(index)}
              onClick={() => open(line)}
            >
              <td className="num">{index + 1}</td>
              <td className="mono">{formatDate(line.date, '-')}</td>
              <td>
                <span className="cell-main">{line.party_name}</span>
                <span className="cell-sub">{line.group_name}</span>
              </td>
              <td className="mono">{line.ref}</td>
              <td className="num">{line.rate}%</td>
              <td className={`num overdue-${overdueTone(line.overdue)}`}>{line.overdue} D</td>
              <td className="num">{rupees(line.pendingPaise)}</td>
              <td className="num">{rupees(line.interestPaise)}</td>
            </tr>
          )}
          foot={
            <tr>
              <td colSpan={6}>Grand Total:</td>
              <td className="num">₹ {rupees(totals.pendingPaise)}</td>
              <td className="num">₹ {rupees(totals.interestPaise)}</td>
            </tr>
          }
        />
      </div>
    </main>
  );
}
