import { useEffect, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { PrintTitle, RangeForm } from '../../frame/reports/ReportControls';
import { indianAmount } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { ReportTabs } from '../../frame/reports/ReportTabs';
import { useReportLoader } from '../../frame/reports/useReportLoader';
import { useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { amountValue } from '../../frame/widgets/indianNumber';
import { fetchTaxRegisters } from './statutoryCalls';
import { REGISTER_HEADINGS, taxRegisterCsv, totalPayable, type TaxEntry, type TaxRegister } from './tdsRegister';
import './statutory.css';

const COLUMNS = 7;
const REGISTERS: readonly TaxRegister[] = ['TDS', 'TCS'];
const REGISTER_LABELS: Readonly<Record<TaxRegister, string>> = { TDS: 'TDS (Tax Deducted)', TCS: 'TCS (Tax Collected)' };

function monthStart(today = new Date()): string {
  return toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1));
}

/** The TDS register (Forms 26Q/24Q) and the TCS register (Form 27EQ) of a range. */
export function TdsReports({ setScreen }: ScreenModuleProps) {
  const [register, setRegister] = useState<TaxRegister>('TDS');
  const [range, setRange] = useState({ from: monthStart(), to: toIsoDate(new Date()) });
  const [entries, setEntries] = useState<Record<TaxRegister, TaxEntry[]>>({ TDS: [], TCS: [] });
  const shown = entries[register];

  const open = (entry: TaxEntry) => {
    const target = voucherDrillDown(entry);
    if (target) setScreen(target.screen, target.reference);
  };
  const screen = useReportScreen({ lines: shown, rowId: (entry) => `${entry.unique_id ?? entry.vch_no}`, linesActive: true, onOpen: open });
  const { resetLines } = screen;

  const { loading, load } = useReportLoader({
    request: (wanted: { from: string; to: string }) => fetchTaxRegisters(reportCompanyId(), wanted.from, wanted.to),
    onAnswer: (answer) => {
      if (!answer.success) return;
      resetLines();
      setEntries({
        TDS: Array.isArray(answer.body.tds) ? (answer.body.tds as TaxEntry[]) : [],
        TCS: Array.isArray(answer.body.tcs) ? (answer.body.tcs as TaxEntry[]) : [],
      });
    },
    failureLabel: 'TDS/TCS fetch failed',
    loadingAtFirst: true,
  });

  // On opening only (the range then is the first one); "Fetch Data" asks again.
  const openingRange = useRef(range);
  useEffect(() => {
    void load(openingRange.current);
  }, [load]);

  const chooseRegister = (next: TaxRegister) => {
    resetLines();
    setRegister(next);
  };

  const exportCsv = () => {
    if (shown.length === 0) {
      browser.alert(`No ${register} data to export!`);
      return;
    }
    saveTextFile(`Tavrello_${register}_Register.csv`, taxRegisterCsv(register, shown, range));
  };

  const heading = REGISTER_HEADINGS[register];
  const total = totalPayable(shown);
  return (
    <ReportScreenFrame
      name="TdsReports"
      title="✂️ TDS & TCS Statutory Reports"
      onBack={() => setScreen('Back')}
      onExport={exportCsv}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
      actions={
        <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Journal')}>
          + Add Vch
        </button>
      }
    >
      {!screen.fullScreen && (
        <div className="report-bar no-print">
          <RangeForm
            fromLabel="From Date"
            toLabel="To Date"
            submitLabel="Fetch Data"
            fromDate={range.from}
            toDate={range.to}
            onFromDate={(from) => setRange({ ...range, from })}
            onToDate={(to) => setRange({ ...range, to })}
            loading={loading}
            onSubmit={() => void load(range)}
          />
          <ReportTabs label="Register" tabs={REGISTERS} selected={register} onSelect={chooseRegister} labelOf={(tab) => REGISTER_LABELS[tab]} />
        </div>
      )}
      <PrintTitle>
        <h2>{heading.print}</h2>
        <p>
          Period: {formatDate(range.from)} to {formatDate(range.to)}
        </p>
      </PrintTitle>
      <div className="report-caption">
        <h2 className="report-caption-title">{heading.title}</h2>
        <span className="cell-narration">{heading.note}</span>
        <span className="statutory-total" data-testid="tax-total">
          Total {register} Payable <span>₹ {indianAmount(total)}</span>
        </span>
      </div>
      <VirtualTable
        label={`${register} register`}
        handle={screen.table}
        rows={screen.visible}
        columns={COLUMNS}
        renderAll={screen.printing}
        rowKey={(entry, index) => `${entry.unique_id ?? entry.vch_no}-${index}`}
        head={
          <tr>
            <th>Date</th>
            <th>Voucher No.</th>
            <th>Party Name (Deductee/Buyer)</th>
            <th>PAN Number</th>
            <th>Section</th>
            <th className="num">Base Amount (₹)</th>
            <th className="num">{register} Amount (₹)</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={COLUMNS}>
              {loading ? 'Loading Records...' : `No ${register} records found for this period.`}
            </td>
          </tr>
        }
        renderRow={(entry, index, place) => (
          <SelectableRow key={`${entry.unique_id ?? entry.vch_no}-${index}`} place={place} row={screen.rowProps(index)} title="Click to view original Voucher">
            <td className="mono">{formatDate(entry.vch_date)}</td>
            <td className="mono">{entry.vch_no}</td>
            <td>{entry.party_name}</td>
            <td className="mono">{entry.pan_no || '-'}</td>
            <td className="mono">{entry.section || '-'}</td>
            <td className="num">{indianAmount(amountValue(entry.base_amount))}</td>
            <td className="num amount-out">{indianAmount(amountValue(entry.amount))}</td>
          </SelectableRow>
        )}
      />
    </ReportScreenFrame>
  );
}
