import { useCallback, useEffect, useMemo, useState } from 'react';
import { financialYearContaining, formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { FeatureDisabled } from '../../frame/reports/FeatureDisabled';
import { PrintTitle, RangeForm } from '../../frame/reports/ReportControls';
import { readSession, writeSession } from '../../frame/reports/reportSession';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { useLatestRequest, useReportScreen } from '../../frame/reports/useReportScreen';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { amountText } from '../../frame/reports/reportFormat';
import { amountValue } from '../../frame/widgets/indianNumber';
import { ItemLedgerTable } from '../stock/ItemLedgerTable';
import { fetchItemLedger, type StockRange } from '../stock/stockCalls';
import { itemLedgerRows, quantityText, type ItemLedgerRow, type ItemMovement } from '../stock/stockModel';
import { fetchAgingItems, fetchAgingLines, type AgingItem } from './agingCalls';
import {
  AGING_BUCKET_KEYS,
  agingColumnLabels,
  agingDayLimits,
  agingValuation,
  bucketText,
  DEFAULT_AGING_DAYS,
  filterAgingLines,
  itemForLine,
  type AgingDays,
  type AgingLine,
} from './agingModel';
import './aging.css';

const FROM_KEY = 'erp_aging_from';
const TO_KEY = 'erp_aging_to';

function ledgerRange(): StockRange {
  const year = financialYearContaining(new Date());
  return { from: readSession(FROM_KEY) || year.from, to: readSession(TO_KEY) || year.to };
}

/**
 * How long each item's stock has lain, in four age buckets whose limits the
 * user sets, with its value under the company's valuation method (FIFO or
 * LIFO); a line opens the item's ledger.
 */
export function StockAgingReport({ setScreen, settings }: ScreenModuleProps) {
  if (settings?.enableStockAging !== true) {
    return (
      <main className="screen report-screen" aria-label="StockAgingReport">
        <FeatureDisabled feature="Stock Aging" use="feature" onSettings={() => setScreen('Settings')} />
      </main>
    );
  }
  return <AgingScreen setScreen={setScreen} method={settings.stockValuationMethod === 'LIFO' ? 'LIFO' : 'FIFO'} />;
}

function AgingScreen({ setScreen, method }: { setScreen: ScreenModuleProps['setScreen']; method: 'FIFO' | 'LIFO' }) {
  const [mode, setMode] = useState<'Summary' | 'ItemLedger'>('Summary');
  const [lines, setLines] = useState<AgingLine[]>([]);
  const [items, setItems] = useState<AgingItem[]>([]);
  const [loading, setLoading] = useState(true);
  const [search, setSearch] = useState('');
  const [dayFields, setDayFields] = useState<string[]>(() => DEFAULT_AGING_DAYS.map(String));
  const [days, setDays] = useState<AgingDays>(DEFAULT_AGING_DAYS);
  const [range, setRange] = useState(ledgerRange);
  const [item, setItem] = useState<{ id: number; name: string } | null>(null);
  const [movements, setMovements] = useState<ItemMovement[]>([]);
  const [opening, setOpening] = useState(0);
  const [ledgerSelected, setLedgerSelected] = useState(-1);
  const requests = useLatestRequest();

  useEffect(() => {
    writeSession(FROM_KEY, range.from);
    writeSession(TO_KEY, range.to);
  }, [range]);

  const load = useCallback(
    async (limits: AgingDays) => {
      const ticket = requests.next();
      setLoading(true);
      try {
        const list = await fetchAgingItems();
        if (requests.isLatest(ticket)) setItems(list);
        const answer = await fetchAgingLines(method, limits);
        if (requests.isLatest(ticket) && answer) setLines(answer);
      } catch (failure) {
        console.error('Aging Fetch Error', failure);
      } finally {
        if (requests.isLatest(ticket)) setLoading(false);
      }
    },
    [method, requests],
  );

  useEffect(() => {
    void load(days);
  }, [load, days]);

  const changeDay = (index: number, value: string) => {
    const fields = dayFields.map((field, at) => (at === index ? value : field));
    setDayFields(fields);
    const limits = agingDayLimits(fields);
    if (limits) setDays(limits);
  };

  const shown = useMemo(() => filterAgingLines(lines, search), [lines, search]);
  const labels = agingColumnLabels(days);

  const loadLedger = async (target: { id: number; name: string }, wanted: StockRange) => {
    const ticket = requests.next();
    setLoading(true);
    setLedgerSelected(-1);
    try {
      const answer = await fetchItemLedger(target.id, wanted);
      if (!requests.isLatest(ticket)) return;
      setMovements(answer.ok ? answer.value.movements : []);
      setOpening(answer.ok ? answer.value.opening : 0);
    } catch (failure) {
      if (!requests.isLatest(ticket)) return;
      console.error('Item Ledger Fetch Error', failure);
      setMovements([]);
      setOpening(0);
    } finally {
      if (requests.isLatest(ticket)) setLoading(false);
    }
  };

  const openLine = (line: AgingLine) => {
    const found = itemForLine(items, line);
    if (!found) {
      window.alert('⚠️ Item details not synced properly! Please refresh.');
      return;
    }
    const target = { id: amountValue(found.item_id), name: String(line.name ?? '') };
    setItem(target);
    setMode('ItemLedger');
    void loadLedger(target, range);
  };

  const report = useReportScreen({
    lines: shown,
    rowId: (line) => String(line.item_id ?? line.name),
    linesActive: mode === 'Summary' && !loading,
    onOpen: openLine,
  });

  const ledgerRows = useMemo(() => itemLedgerRows(opening, movements, toIsoDate(new Date())), [opening, movements]);
  const openMovement = (row: ItemLedgerRow) => {
    const target = row.movement && voucherDrillDown(row.movement);
    if (target) setScreen(target.screen, target.reference);
  };

  const inLedger = mode === 'ItemLedger';
  const title = inLedger ? `🕰️ ITEM LEDGER: ${item?.name ?? ''}` : '🕰️ Stock Aging Report';
  return (
    <ReportScreenFrame
      name="StockAgingReport"
      title={title}
      backLabel={inLedger ? '← Back to Summary' : '← Back'}
      onBack={() => (inLedger ? setMode('Summary') : setScreen('Back'))}
      fullScreen={report.fullScreen}
      setFullScreen={report.setFullScreen}
      actions={!inLedger && <span className="aging-method">{`Valuation: ${method}`}</span>}
    >
      <PrintTitle>
        <h2>{inLedger ? `ITEM LEDGER: ${item?.name ?? ''}` : `STOCK AGING REPORT (${method})`}</h2>
        <p>{`Period: ${formatDate(range.from)} to ${formatDate(range.to)}`}</p>
      </PrintTitle>
      {inLedger ? (
        <>
          <div className="report-bar no-print">
            <RangeForm
              fromLabel="From:"
              toLabel="To:"
              submitLabel="Fetch"
              fromDate={range.from}
              toDate={range.to}
              onFromDate={(from) => setRange((previous) => ({ ...previous, from }))}
              onToDate={(to) => setRange((previous) => ({ ...previous, to }))}
              loading={loading}
              onSubmit={() => item && void loadLedger(item, range)}
            />
          </div>
          <ItemLedgerTable
            rows={ledgerRows}
            loading={loading}
            loadingText="Fetching voucher entries..."
            selected={ledgerSelected}
            setSelected={setLedgerSelected}
            onOpen={openMovement}
            handle={report.table}
            printing={report.printing}
          />
        </>
      ) : (
        <>
          <div className="report-bar no-print">
            <div className="search">
              <input
                className="input search-input"
                type="search"
                aria-label="Search"
                placeholder="Search Item or Group..."
                value={search}
                onChange={(event) => setSearch(event.target.value)}
              />
            </div>
            <div className="aging-days" role="group" aria-label="Aging Days">
              <span>Aging Days:</span>
              {dayFields.map((field, index) => (
                <span key={index} className="aging-day">
                  {index > 0 && <span aria-hidden="true">|</span>}
                  <input
                    className="input input-compact"
                    type="number"
                    min={0}
                    aria-label={`Aging limit ${index + 1}`}
                    value={field}
                    onChange={(event) => changeDay(index, event.target.value)}
                  />
                </span>
              ))}
            </div>
          </div>
          <VirtualTable
            label="Stock aging"
            handle={report.table}
            rows={loading ? [] : report.visible}
            columns={7}
            renderAll={report.printing}
            rowKey={(line) => String(line.item_id ?? line.name)}
            head={
              <tr>
                <th>Item Name</th>
                {labels.map((label, index) => (
                  <th key={label} className={`num${index === 3 ? ' aging-dead' : ''}`}>
                    {label}
                  </th>
                ))}
                <th className="num">Total Qty</th>
                <th className="num">Value (₹)</th>
              </tr>
            }
            placeholder={
              <tr>
                <td className="report-status" colSpan={7}>
                  {loading ? '⏳ Calculating Aging & Valuation...' : 'No stock found matching your criteria!'}
                </td>
              </tr>
            }
            renderRow={(line, index, place) => (
              <SelectableRow key={String(line.item_id ?? line.name)} place={place} row={report.rowProps(index)} title="Click to view Item Ledger">
                <td className="cell-main">
                  {String(line.name ?? '')}
                  <div className="muted small">{String(line.group ?? '')}</div>
                </td>
                {AGING_BUCKET_KEYS.map((key, at) => (
                  <td key={key} className={`num${at === 3 ? ' aging-dead' : ''}`}>
                    {bucketText(line[key])}
                  </td>
                ))}
                <td className="num">{quantityText(amountValue(line.current_stock))}</td>
                <td className="num">{amountText(line.stock_value)}</td>
              </SelectableRow>
            )}
          />
          {!loading && report.visible.length > 0 && (
            <p className="aging-total">
              {`Total Inventory Valuation (${method}):`} <strong className="mono">{`₹ ${amountText(agingValuation(report.visible))}`}</strong>
            </p>
          )}
        </>
      )}
    </ReportScreenFrame>
  );
}
