import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { formatDate, toIsoDate } from '../../frame/dates';
import { PrintTitle, printPage, RangeForm } from '../../frame/reports/ReportControls';
import { useReportRowNavigation } from '../../frame/reports/reportRowNavigation';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { usePrinting, VirtualTable, type VirtualTableHandle } from '../../frame/reports/VirtualTable';
import '../../frame/reports/reports.css';
import './stock.css';
import { ItemLedgerTable } from './ItemLedgerTable';
import { fetchItemLedger, fetchStockSummary, type StockRange } from './stockCalls';
import {
  filterStockLines,
  itemLedgerRows,
  quantityOrDash,
  quantityText,
  STOCK_VIEWS,
  stockRows,
  stockTotals,
  type ItemLedgerRow,
  type ItemMovement,
  type StockLine,
  type StockRow,
  type StockView,
} from './stockModel';

const OFFLINE = 'Server is offline. Please check that the accounting server is running.';
const SCROLL_MARGIN = 50;

function openingRange(): StockRange {
  const today = new Date();
  return { from: toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1)), to: toIsoDate(today) };
}

interface DrillContext {
  view: StockView;
  name: string;
}

/**
 * Each stock item's opening, inward, outward and closing quantity for a range
 * at the active hub, totalled by group or category on request; an item opens
 * its ledger of movements, each movement its voucher.
 */
export function StockSummary({ setScreen, settings, activeHub }: ScreenModuleProps) {
  const [mode, setMode] = useState<'Summary' | 'ItemLedger'>('Summary');
  const [view, setView] = useState<StockView>('Items');
  const [range, setRange] = useState(openingRange);
  const [lines, setLines] = useState<StockLine[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [search, setSearch] = useState('');
  const [sizeFilter, setSizeFilter] = useState('');
  const [drill, setDrill] = useState<DrillContext | null>(null);
  const [item, setItem] = useState<{ id: number; name: string } | null>(null);
  const [movements, setMovements] = useState<ItemMovement[]>([]);
  const [opening, setOpening] = useState(0);
  const [selected, setSelected] = useState(-1);
  const printing = usePrinting();
  const table = useRef<VirtualTableHandle>(null);
  const latest = useRef(0);
  const hub = useRef(activeHub);
  hub.current = activeHub;
  const showSize = settings?.enableSizeAndCategory === true;

  const loadSummary = useCallback(async (wanted: StockRange) => {
    const request = ++latest.current;
    setLoading(true);
    setError('');
    try {
      const answer = await fetchStockSummary(wanted, hub.current);
      if (request !== latest.current) return;
      setLines(answer.ok ? answer.value : []);
      if (!answer.ok) setError(answer.message);
    } catch (failure) {
      if (request !== latest.current) return;
      console.error('Stock Summary Fetch Error:', failure);
      setLines([]);
      setError(OFFLINE);
    } finally {
      if (request === latest.current) setLoading(false);
    }
  }, []);

  // Loads once on opening; a change of hub waits for the next Fetch.
  const [firstRange] = useState(range);
  useEffect(() => {
    void loadSummary(firstRange);
  }, [firstRange, loadSummary]);

  const openLedger = async (row: StockRow) => {
    if (row.itemId === null) return;
    const request = ++latest.current;
    setLoading(true);
    setItem({ id: row.itemId, name: row.name });
    setMode('ItemLedger');
    setError('');
    setSelected(-1);
    try {
      const answer = await fetchItemLedger(row.itemId, range);
      if (request !== latest.current) return;
      setMovements(answer.ok ? answer.value.movements : []);
      setOpening(answer.ok ? answer.value.opening : 0);
      if (!answer.ok) setError(answer.message);
    } catch (failure) {
      if (request !== latest.current) return;
      console.error('Item Ledger Fetch Error:', failure);
      setMovements([]);
      setOpening(0);
      setError('Server Offline.');
    } finally {
      if (request === latest.current) setLoading(false);
    }
  };

  const filtered = useMemo(() => filterStockLines(lines, search, view === 'Items' ? sizeFilter : ''), [lines, search, sizeFilter, view]);
  const rows = useMemo(() => stockRows(filtered, view), [filtered, view]);
  const totals = stockTotals(rows);
  const ledgerRows = useMemo(() => itemLedgerRows(opening, movements, toIsoDate(new Date())), [opening, movements]);

  const openRow = (row: StockRow) => {
    if (!row.isGroup) {
      void openLedger(row);
      return;
    }
    setDrill({ view, name: row.name });
    setSearch(row.name);
    setView('Items');
    setSelected(-1);
  };

  const openMovement = (row: ItemLedgerRow | undefined) => {
    const target = row?.movement && voucherDrillDown(row.movement);
    if (target) setScreen(target.screen, target.reference);
  };

  const shownCount = mode === 'Summary' ? rows.length : ledgerRows.length;
  useReportRowNavigation({
    linesActive: !error,
    count: shownCount,
    selected,
    setSelected,
    fullScreen: false,
    exitFullScreen: () => {},
    onHide: () => {},
    onUnhideAll: () => {},
    onOpen: (index) => (mode === 'Summary' ? rows[index] && openRow(rows[index]) : openMovement(ledgerRows[index])),
    scrollToLine: (index) => table.current?.scrollToLine(index, SCROLL_MARGIN),
  });

  const back = () => {
    setSelected(-1);
    if (mode === 'ItemLedger') {
      setMode('Summary');
      setError('');
    } else if (drill) {
      setView(drill.view);
      setSearch('');
      setDrill(null);
    } else {
      setScreen('Back');
    }
  };
  const backLabel = mode === 'ItemLedger' ? '← Back to Items' : drill ? `← Back to ${drill.view}` : '← Back';
  const title = mode === 'ItemLedger' ? `ITEM LEDGER: ${item?.name || 'Unknown'}` : `📦 Stock Summary (${view})`;
  const printTitle = mode === 'ItemLedger' ? `ITEM LEDGER: ${item?.name || 'Unknown'}` : `STOCK SUMMARY (${view})`;
  const sizeColumn = showSize && view === 'Items';
  const summaryColumns = sizeColumn ? 6 : 5;

  const chooseView = (next: StockView) => {
    setView(next);
    setDrill(null);
    setSelected(-1);
  };

  return (
    <main className="screen report-screen" aria-label="StockSummary">
      <header className="screen-header no-print">
        <button className="btn btn-secondary btn-small" type="button" onClick={back}>
          {backLabel}
        </button>
        <h1 className="screen-title">{title}</h1>
        <div className="screen-header-extra">
          <button className="btn btn-secondary btn-small" type="button" onClick={printPage}>
            🖨️ Print
          </button>
        </div>
      </header>
      <div className="report-body">
        {mode === 'Summary' && (
          <div className="report-bar no-print">
            <div className="view-switch" role="group" aria-label="View">
              {STOCK_VIEWS.map((option) => (
                <button
                  key={option}
                  className={`btn view-switch-option${option === view ? ' is-active' : ''}`}
                  type="button"
                  aria-pressed={option === view}
                  onClick={() => chooseView(option)}
                >
                  {option}
                </button>
              ))}
            </div>
            <RangeForm
              fromLabel="From:"
              toLabel="To:"
              submitLabel="Fetch"
              fromDate={range.from}
              toDate={range.to}
              onFromDate={(from) => setRange((previous) => ({ ...previous, from }))}
              onToDate={(to) => setRange((previous) => ({ ...previous, to }))}
              loading={loading}
              onSubmit={() => void loadSummary(range)}
            />
            <div className="search">
              <input
                className="input search-input"
                type="search"
                aria-label="Search"
                placeholder={`Search ${view}...`}
                value={search}
                onChange={(event) => {
                  setSearch(event.target.value);
                  setSelected(-1);
                }}
              />
            </div>
            {sizeColumn && (
              <label className="search">
                <span aria-hidden="true">👕</span>
                <input
                  className="input search-input"
                  type="search"
                  aria-label="Size Filter"
                  placeholder="Size Filter"
                  value={sizeFilter}
                  onChange={(event) => setSizeFilter(event.target.value)}
                />
              </label>
            )}
          </div>
        )}
        <PrintTitle>
          <h2>{printTitle}</h2>
          <p>{`Period: ${formatDate(range.from)} to ${formatDate(range.to)}`}</p>
        </PrintTitle>
        {error ? (
          <p className="stock-error" role="alert">
            ❌ {error}
          </p>
        ) : mode === 'Summary' ? (
          <VirtualTable
            label="Stock summary"
            handle={table}
            rows={loading ? [] : rows}
            columns={summaryColumns}
            renderAll={printing}
            rowKey={(row) => row.key}
            head={
              <tr>
                <th>Particulars ({view})</th>
                {sizeColumn && <th>Size</th>}
                <th className="num">Opening Bal.</th>
                <th className="num">Inwards</th>
                <th className="num">Outwards</th>
                <th className="num">Closing Balance</th>
              </tr>
            }
            placeholder={
              <tr className="no-print">
                <td className="report-status" colSpan={summaryColumns}>
                  {loading ? 'Loading Stock Data...' : 'No records found.'}
                </td>
              </tr>
            }
            renderRow={(row, index, place) => (
              <tr
                key={row.key}
                {...place}
                className={index === selected ? 'data-row is-selected' : 'data-row'}
                aria-selected={index === selected}
                onMouseEnter={() => setSelected(index)}
                onClick={() => openRow(row)}
              >
                <td className="cell-main">{row.isGroup ? `📁 ${row.name}` : row.name}</td>
                {sizeColumn && <td>{row.size || '-'}</td>}
                <td className="num">{quantityOrDash(row.opening)}</td>
                <td className="num amount-in">{quantityOrDash(row.inwards)}</td>
                <td className="num amount-out">{quantityOrDash(row.outwards)}</td>
                <td className={`num${row.closing < 0 ? ' is-negative' : ''}`}>{quantityText(row.closing)}</td>
              </tr>
            )}
            foot={
              <tr>
                <td colSpan={sizeColumn ? 2 : 1}>Grand Total:</td>
                <td className="num">{quantityText(totals.opening)}</td>
                <td className="num">{quantityText(totals.inwards)}</td>
                <td className="num">{quantityText(totals.outwards)}</td>
                <td className="num">{quantityText(totals.closing)}</td>
              </tr>
            }
          />
        ) : (
          <ItemLedgerTable
            rows={ledgerRows}
            loading={loading}
            loadingText="Loading transactions..."
            selected={selected}
            setSelected={setSelected}
            onOpen={openMovement}
            handle={table}
            printing={printing}
          />
        )}
      </div>
    </main>
  );
}
