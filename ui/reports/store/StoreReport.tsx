import { useCallback, useEffect, useMemo, useState } from 'react';
import { financialYearContaining, formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { PrintTitle, RangeForm } from '../../frame/reports/ReportControls';
import { readSession, writeSession } from '../../frame/reports/reportSession';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { useLatestRequest, useReportScreen } from '../../frame/reports/useReportScreen';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { activeCompanyId, callServer, listOf } from '../../frame/serverCalls';
import { csvFileName, saveTextFile } from '../../frame/widgets/csvDownload';
import { filterStoreLines, STORE_CSV_NAME, storeCsv, type StoreLine } from './storeModel';

const FROM_KEY = 'erp_store_from';
const TO_KEY = 'erp_store_to';

function openingRange(): { from: string; to: string } {
  const from = readSession(FROM_KEY);
  const to = readSession(TO_KEY);
  if (from && to) return { from, to };
  return { from: financialYearContaining(new Date()).from, to: toIsoDate(new Date()) };
}

function shownQuantity(value: unknown): string {
  return value === null || value === undefined || value === '' ? '0' : String(value);
}

/** Each store item's opening, purchases in, issues out on challans and closing stock for a range. */
export function StoreReport({ setScreen }: ScreenModuleProps) {
  const [range, setRange] = useState(openingRange);
  const [lines, setLines] = useState<StoreLine[]>([]);
  const [loading, setLoading] = useState(false);
  const [search, setSearch] = useState('');
  const requests = useLatestRequest();

  useEffect(() => {
    writeSession(FROM_KEY, range.from);
    writeSession(TO_KEY, range.to);
  }, [range]);

  const load = useCallback(
    async (wanted: { from: string; to: string }) => {
      const ticket = requests.next();
      setLoading(true);
      try {
        const answer = await callServer('/api/reports/store-register', {
          method: 'POST',
          body: { company_id: activeCompanyId(), from_date: wanted.from, to_date: wanted.to },
        });
        if (requests.isLatest(ticket)) setLines(listOf<StoreLine>(answer) ?? []);
      } catch (failure) {
        console.error('Store Report Fetch Error', failure);
      } finally {
        if (requests.isLatest(ticket)) setLoading(false);
      }
    },
    [requests],
  );

  const [firstRange] = useState(range);
  useEffect(() => {
    void load(firstRange);
  }, [firstRange, load]);

  const shown = useMemo(() => filterStoreLines(lines, search), [lines, search]);
  const report = useReportScreen({
    lines: shown,
    rowId: (line) => String(line.item_id ?? line.item_name),
    linesActive: !loading,
    onOpen: () => {},
  });

  const exportCsv = () => {
    if (report.visible.length === 0) {
      window.alert('No data to export!');
      return;
    }
    saveTextFile(csvFileName(STORE_CSV_NAME), storeCsv(report.visible, range));
  };

  return (
    <ReportScreenFrame
      name="StoreReport"
      title={
        <>
          <span aria-hidden="true">🏭</span> Store Material Report
        </>
      }
      onBack={() => setScreen('Back')}
      onExport={exportCsv}
      fullScreen={report.fullScreen}
      setFullScreen={report.setFullScreen}
      fullScreenExitLabel="❌ Exit Full Screen"
    >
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
          onSubmit={() => void load(range)}
        />
        <div className="search">
          <input
            className="input search-input"
            type="search"
            aria-label="Search"
            placeholder="Search Item Name..."
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
      </div>
      <PrintTitle>
        <h2>STORE MATERIAL REPORT</h2>
        <p>{`Period: ${formatDate(range.from)} to ${formatDate(range.to)}`}</p>
      </PrintTitle>
      <VirtualTable
        label="Store material"
        handle={report.table}
        rows={loading ? [] : report.visible}
        columns={5}
        renderAll={report.printing}
        rowKey={(line) => String(line.item_id ?? line.item_name)}
        head={
          <tr>
            <th>Item Name</th>
            <th className="num">Opening Stock</th>
            <th className="num">+ Purchased (In)</th>
            <th className="num">- Issued (Out)</th>
            <th className="num">Closing Stock</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={5}>
              {loading ? 'Calculating Store Register...' : 'No Store movement found.'}
            </td>
          </tr>
        }
        renderRow={(line, index, place) => (
          <SelectableRow key={String(line.item_id ?? line.item_name)} place={place} row={report.rowProps(index)}>
            <td className="cell-main">{String(line.item_name ?? '')}</td>
            <td className="num">{shownQuantity(line.opening)}</td>
            <td className="num amount-in">{shownQuantity(line.purchase)}</td>
            <td className="num amount-out">{shownQuantity(line.challan_out)}</td>
            <td className="num">{shownQuantity(line.closing)}</td>
          </SelectableRow>
        )}
      />
    </ReportScreenFrame>
  );
}
