import { useEffect, useMemo, useState } from 'react';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { FeatureDisabled } from '../../frame/reports/FeatureDisabled';
import { amountText } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { useReportScreen } from '../../frame/reports/useReportScreen';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { activeCompanyId, callServer, listOf } from '../../frame/serverCalls';
import { amountValue } from '../../frame/widgets/indianNumber';
import { quantityText } from '../stock/stockModel';
import {
  daysLeftOf,
  EXPIRY_FILTERS,
  expiryMonthText,
  expiryStatus,
  filterBatches,
  statusText,
  type BatchLine,
  type ExpiryFilter,
} from './expiryModel';
import './expiry.css';

const STATUS_CLASS = { Expired: 'is-expired', 'Expiring Soon (<30 Days)': 'is-expiring', Safe: 'is-safe' } as const;

/** The batches in stock with their expiry, sorted into expired, expiring soon and safe. */
export function ExpiryReport({ setScreen, settings }: ScreenModuleProps) {
  if (settings?.enableBatchAndExpiry !== true) {
    return (
      <main className="screen report-screen" aria-label="ExpiryReport">
        <FeatureDisabled feature="Batch & Expiry" use="report" onSettings={() => setScreen('Settings')} />
      </main>
    );
  }
  return <ExpiryScreen setScreen={setScreen} />;
}

function ExpiryScreen({ setScreen }: { setScreen: ScreenModuleProps['setScreen'] }) {
  const [lines, setLines] = useState<BatchLine[]>([]);
  const [loading, setLoading] = useState(true);
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<ExpiryFilter>('All');

  useEffect(() => {
    let live = true;
    callServer('/api/reports/expiry', { method: 'POST', body: { company_id: activeCompanyId() } })
      .then((answer) => {
        if (live) setLines(listOf<BatchLine>(answer) ?? []);
      })
      .catch((failure: unknown) => console.error('Expiry Fetch Error', failure))
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, []);

  const shown = useMemo(() => filterBatches(lines, search, filter), [lines, search, filter]);
  const report = useReportScreen({
    lines: shown,
    rowId: (line) => `${String(line.item_id)}|${String(line.batch_no)}`,
    linesActive: !loading,
    onOpen: () => {},
  });

  return (
    <ReportScreenFrame
      name="ExpiryReport"
      title={
        <>
          <span aria-hidden="true">☠️</span> Batch Expiry Report
        </>
      }
      onBack={() => setScreen('Back')}
      fullScreen={report.fullScreen}
      setFullScreen={report.setFullScreen}
    >
      <div className="report-bar no-print">
        <div className="view-switch" role="group" aria-label="Status">
          {EXPIRY_FILTERS.map((option) => (
            <button
              key={option}
              className="btn view-switch-option"
              type="button"
              aria-pressed={option === filter}
              onClick={() => setFilter(option)}
            >
              {option}
            </button>
          ))}
        </div>
        <div className="search">
          <input
            className="input search-input"
            type="search"
            aria-label="Search"
            placeholder="Search Item or Batch No..."
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
      </div>
      <VirtualTable
        label="Batches"
        handle={report.table}
        rows={loading ? [] : report.visible}
        columns={6}
        renderAll={report.printing}
        rowKey={(line) => `${String(line.item_id)}|${String(line.batch_no)}`}
        head={
          <tr>
            <th>Item Name</th>
            <th>Batch No.</th>
            <th>Expiry Date</th>
            <th className="num">Available Qty</th>
            <th className="num">Stock Value (₹)</th>
            <th>Status</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={6}>
              {loading ? '⏳ Scanning Batches...' : 'No matching batches found!'}
            </td>
          </tr>
        }
        renderRow={(line, index, place) => {
          const days = daysLeftOf(line);
          const status = expiryStatus(days);
          return (
            <SelectableRow
              key={`${String(line.item_id)}|${String(line.batch_no)}`}
              place={place}
              row={report.rowProps(index)}
              className={`batch-row ${STATUS_CLASS[status]}`}
            >
              <td className="cell-main">{String(line.item_name ?? '')}</td>
              <td className="mono">{String(line.batch_no ?? '') || '-'}</td>
              <td>{expiryMonthText(line.expiry_date)}</td>
              <td className="num">{`${quantityText(amountValue(line.qty))} ${String(line.unit ?? '')}`.trim()}</td>
              <td className="num">{`₹ ${amountText(line.stock_value)}`}</td>
              <td>
                <span className={`expiry-status ${STATUS_CLASS[status]}`}>{statusText(days)}</span>
              </td>
            </SelectableRow>
          );
        }}
      />
    </ReportScreenFrame>
  );
}
