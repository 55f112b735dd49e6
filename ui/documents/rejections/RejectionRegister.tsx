import { useEffect, useMemo, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { PrintTitle, RangeForm } from '../../frame/reports/ReportControls';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { readSession, reportCompanyId, writeSession } from '../../frame/reports/reportSession';
import { ReportTabs } from '../../frame/reports/ReportTabs';
import { useReportLoader } from '../../frame/reports/useReportLoader';
import { useReportScreen } from '../../frame/reports/useReportScreen';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { callServer } from '../../frame/serverCalls';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import {
  REJECTION_KINDS,
  rejectionCsv,
  rejectionEntries,
  rejectionFileName,
  shownRejections,
  stockImpact,
  type RejectionEntry,
  type RejectionKind,
} from './rejectionRegister';

const FROM_KEY = 'erp_rej_from';
const TO_KEY = 'erp_rej_to';
const COLUMNS = 5;
const KIND_LABELS: Readonly<Record<RejectionKind, string>> = {
  'Rejection In': '↩️ Rejection In (Customer)',
  'Rejection Out': '↪️ Rejection Out (Supplier)',
};

function storedRange(today = new Date()) {
  return {
    from: readSession(FROM_KEY) || toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1)),
    to: readSession(TO_KEY) || toIsoDate(today),
  };
}

/** Goods rejected by customers (back into stock) and to suppliers (out of stock), from the day book. */
export function RejectionRegister({ setScreen }: ScreenModuleProps) {
  const [kind, setKind] = useState<RejectionKind>('Rejection In');
  const [range, setRange] = useState(storedRange);
  const [entries, setEntries] = useState<RejectionEntry[]>([]);
  const [search, setSearch] = useState('');

  const shown = useMemo(() => shownRejections(entries, kind, search), [entries, kind, search]);
  const open = (entry: RejectionEntry) => setScreen(kind === 'Rejection In' ? 'RejectionIn' : 'RejectionOut', entry.unique_id || entry.vch_no);
  const screen = useReportScreen({ lines: shown, rowId: (entry) => String(entry.unique_id ?? entry.vch_no), linesActive: true, onOpen: open });
  const { resetLines } = screen;

  const { loading, load: loadRejections } = useReportLoader({
    request: (wanted: { from: string; to: string }) =>
      callServer(`/api/reports/daybook?company_id=${encodeURIComponent(String(reportCompanyId()))}&from=${wanted.from}&to=${wanted.to}&t=${Date.now()}`),
    onAnswer: (answer) => {
      resetLines();
      setEntries(answer.success && Array.isArray(answer.body.entries) ? rejectionEntries(answer.body.entries as RejectionEntry[]) : []);
    },
    failureLabel: 'Rejection register fetch failed',
    loadingAtFirst: true,
    onFailure: () => setEntries([]),
  });

  useEffect(() => {
    void loadRejections(storedRange());
  }, [loadRejections]);

  const changeRange = (next: { from: string; to: string }) => {
    setRange(next);
    writeSession(FROM_KEY, next.from);
    writeSession(TO_KEY, next.to);
  };

  const chooseKind = (next: RejectionKind) => {
    resetLines();
    setSearch('');
    setKind(next);
  };

  const exportRejections = () => {
    if (shown.length === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile(rejectionFileName(kind), rejectionCsv(kind, shown, range));
  };

  const impactClass = kind === 'Rejection In' ? 'amount-in' : 'amount-out';
  return (
    <ReportScreenFrame
      name="RejectionRegister"
      title="📦 Rejection Register"
      onBack={() => setScreen('Back')}
      onExport={exportRejections}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
    >
      {!screen.fullScreen && (
        <div className="report-bar no-print">
          <RangeForm
            fromLabel="From Date"
            toLabel="To Date"
            submitLabel="Fetch Details"
            fromDate={range.from}
            toDate={range.to}
            onFromDate={(from) => changeRange({ ...range, from })}
            onToDate={(to) => changeRange({ ...range, to })}
            loading={loading}
            onSubmit={() => void loadRejections(range)}
          />
          <input
            className="input search"
            placeholder="Search Vch No, Party..."
            aria-label="Search Vch No, Party"
            value={search}
            onChange={(event) => {
              resetLines();
              setSearch(event.target.value);
            }}
          />
          <ReportTabs label="Kind" tabs={REJECTION_KINDS} selected={kind} onSelect={chooseKind} labelOf={(tab) => KIND_LABELS[tab]} />
        </div>
      )}
      <PrintTitle>
        <h2>{kind} Register</h2>
        <p>
          Period: {formatDate(range.from)} to {formatDate(range.to)}
        </p>
      </PrintTitle>
      <VirtualTable
        label={`${kind} vouchers`}
        handle={screen.table}
        rows={screen.visible}
        columns={COLUMNS}
        renderAll={screen.printing}
        rowKey={(entry, index) => `${entry.unique_id ?? entry.vch_no}-${index}`}
        head={
          <tr>
            <th>Date</th>
            <th>Vch No.</th>
            <th>Party Name</th>
            <th>Stock Impact</th>
            <th className="no-print">Action</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={COLUMNS}>
              {loading ? '⏳ Loading Records...' : `No ${kind} Vouchers found!`}
            </td>
          </tr>
        }
        renderRow={(entry, index, place) => (
          <SelectableRow key={`${entry.unique_id ?? entry.vch_no}-${index}`} place={place} row={screen.rowProps(index)}>
            <td className="mono">{formatDate(entry.date)}</td>
            <td className="mono">{entry.vch_no}</td>
            <td>{entry.party_name}</td>
            <td className={impactClass}>{stockImpact(kind)}</td>
            <td className="no-print">
              <button
                className="btn btn-secondary btn-small"
                type="button"
                onClick={(event) => {
                  event.stopPropagation();
                  open(entry);
                }}
              >
                ✏️ Edit / View
              </button>
            </td>
          </SelectableRow>
        )}
      />
    </ReportScreenFrame>
  );
}
