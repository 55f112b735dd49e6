import { useEffect, useMemo, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { PrintTitle, RangeForm } from '../../frame/reports/ReportControls';
import { indianAmount } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { useReportLoader } from '../../frame/reports/useReportLoader';
import { useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { rememberRange, storedRange } from '../gst/gstSession';
import {
  documentAmount,
  documentDate,
  documentGstin,
  documentNumber,
  ewayCsv,
  filteredDocuments,
  isGenerated,
  NO_FILTERS,
  shownDate,
  shownEwayNumber,
  type EwayFilters,
  type OutwardDocument,
} from './ewayRegister';
import { fetchOutwardDocuments } from './statutoryCalls';
import './statutory.css';

const COLUMNS = 7;

/** The outward documents of a range with the e-way bills the portal issued for them. */
export function EwayBillReport({ setScreen }: ScreenModuleProps) {
  const [range, setRange] = useState(() => storedRange());
  const [documents, setDocuments] = useState<OutwardDocument[]>([]);
  const [filters, setFilters] = useState<EwayFilters>(NO_FILTERS);

  const shown = useMemo(() => filteredDocuments(documents, filters), [documents, filters]);
  const open = (document: OutwardDocument) => {
    const target = voucherDrillDown({ ...document, vch_no: documentNumber(document), vch_type: document.vch_type ?? 'Sales' });
    if (target) setScreen(target.screen, target.reference);
  };
  const screen = useReportScreen({
    lines: shown,
    rowId: (document) => String(document.unique_id ?? documentNumber(document)),
    linesActive: true,
    onOpen: open,
    keysInFields: false,
  });
  const { resetLines } = screen;

  const { loading, load } = useReportLoader({
    request: (wanted: { from: string; to: string }) => fetchOutwardDocuments(reportCompanyId(), wanted.from, wanted.to),
    onAnswer: (answer) => {
      if (!answer.success) return;
      resetLines();
      setDocuments(Array.isArray(answer.body.gstr1) ? (answer.body.gstr1 as OutwardDocument[]) : []);
    },
    failureLabel: 'API Error:',
    loadingAtFirst: true,
  });

  useEffect(() => {
    void load(storedRange());
  }, [load]);

  const changeRange = (next: { from: string; to: string }) => {
    setRange(next);
    rememberRange(next);
  };

  const filter = (key: keyof EwayFilters, value: string) => {
    resetLines();
    setFilters((current) => ({ ...current, [key]: value }));
  };

  const exportCsv = () => {
    if (shown.length === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile('Tavrello_EwayBill_Report.csv', ewayCsv(shown, range));
  };

  return (
    <ReportScreenFrame
      name="EwayBillReport"
      title="🚚 E-Way Bill Report"
      onBack={() => setScreen('Back')}
      onExport={exportCsv}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
    >
      {!screen.fullScreen && (
        <div className="report-bar no-print">
          <RangeForm
            fromLabel="From Date"
            toLabel="To Date"
            submitLabel="Fetch"
            fromDate={range.from}
            toDate={range.to}
            onFromDate={(from) => changeRange({ ...range, from })}
            onToDate={(to) => changeRange({ ...range, to })}
            loading={loading}
            onSubmit={() => void load(range)}
          />
        </div>
      )}
      <PrintTitle>
        <h2>E-Way Bill Register</h2>
        <p>
          Period: {formatDate(range.from)} to {formatDate(range.to)}
        </p>
      </PrintTitle>
      <VirtualTable
        label="E-way bills"
        handle={screen.table}
        rows={screen.visible}
        columns={COLUMNS}
        renderAll={screen.printing}
        rowKey={(document, index) => `${document.unique_id ?? documentNumber(document)}-${index}`}
        head={
          <>
            <tr className="filter-row no-print">
              <th />
              <th>
                <input className="input" placeholder="🔍 Search E-Way Bill..." aria-label="Search E-Way Bill" value={filters.eway} onChange={(event) => filter('eway', event.target.value)} />
              </th>
              <th />
              <th>
                <input className="input" placeholder="🔍 Search Vch No..." aria-label="Search Vch No" value={filters.number} onChange={(event) => filter('number', event.target.value)} />
              </th>
              <th>
                <input className="input" placeholder="🔍 Search Party..." aria-label="Search Party" value={filters.party} onChange={(event) => filter('party', event.target.value)} />
              </th>
              <th colSpan={2}>Excel Filters ⚡</th>
            </tr>
            <tr>
              <th>Date</th>
              <th>E-Way Bill No.</th>
              <th>Vehicle / Valid Upto</th>
              <th>Vch No.</th>
              <th>Party Name</th>
              <th>GSTIN</th>
              <th className="num">Amount (₹)</th>
            </tr>
          </>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={COLUMNS}>
              {loading ? 'Loading Data...' : 'No Sales found matching your filters.'}
            </td>
          </tr>
        }
        renderRow={(document, index, place) => (
          <SelectableRow key={`${document.unique_id ?? documentNumber(document)}-${index}`} place={place} row={screen.rowProps(index)} title="Click to open Voucher">
            <td className="mono">{shownDate(documentDate(document))}</td>
            <td className={isGenerated(document) ? 'mono' : 'not-generated'}>{shownEwayNumber(document)}</td>
            <td>
              <span className="cell-main mono">{document.vehicle_no ?? ''}</span>
              <span className="cell-narration">{document.eway_valid_upto ?? ''}</span>
            </td>
            <td className="mono">{documentNumber(document)}</td>
            <td>{document.party_name}</td>
            <td className="mono">{documentGstin(document) || 'URD'}</td>
            <td className="num">{indianAmount(documentAmount(document))}</td>
          </SelectableRow>
        )}
      />
    </ReportScreenFrame>
  );
}
