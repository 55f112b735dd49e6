import { useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import { browser } from '../../frame/browser';
import { formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { PrintTitle } from '../../frame/reports/ReportControls';
import { indianAmount } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { readSession, reportCompanyId, writeSession } from '../../frame/reports/reportSession';
import { ReportTabs } from '../../frame/reports/ReportTabs';
import { useReportLoader } from '../../frame/reports/useReportLoader';
import { useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { useF2DateShortcut } from '../../frame/useF2DateShortcut';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { amountValue } from '../../frame/widgets/indianNumber';
import { grandTotal, listedVouchers, provisionalCsv, type ProvisionalRegister, type ProvisionalVoucher } from './provisionalRegister';
import { fetchProvisional } from './statutoryCalls';
import './statutory.css';

const FROM_KEY = 'erp_prov_from';
const TO_KEY = 'erp_prov_to';
const COLUMNS = 5;
const REGISTERS: readonly ProvisionalRegister[] = ['Optional', 'PostDated', 'PhysicalStock'];
const REGISTER_LABELS: Readonly<Record<ProvisionalRegister, string>> = {
  Optional: '👻 Optional (Drafts)',
  PostDated: '📅 Post-Dated (PDC)',
  PhysicalStock: '⚖️ Physical Stock',
};

function storedRange(today = new Date()) {
  return {
    from: readSession(FROM_KEY) || toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1)),
    to: readSession(TO_KEY) || toIsoDate(today),
  };
}

/**
 * The vouchers that count nowhere yet: optional drafts, post-dated cheques
 * and physical stock counts. "✏️ Edit / Convert" opens a voucher in its own
 * entry screen, where saving it as a regular voucher brings it into the books.
 */
export function ProvisionalVouchers({ setScreen }: ScreenModuleProps) {
  const [register, setRegister] = useState<ProvisionalRegister>('Optional');
  const [range, setRange] = useState(storedRange);
  const [vouchers, setVouchers] = useState<ProvisionalVoucher[]>([]);
  const [search, setSearch] = useState('');
  const fromField = useRef<HTMLInputElement>(null);
  useF2DateShortcut(fromField);

  const listed = useMemo(() => listedVouchers(vouchers, register, search), [vouchers, register, search]);
  const open = (voucher: ProvisionalVoucher) => {
    const target = voucherDrillDown(voucher);
    if (target) setScreen(target.screen, target.reference);
  };
  const screen = useReportScreen({ lines: listed, rowId: (voucher) => String(voucher.unique_id ?? voucher.vch_no), linesActive: true, onOpen: open });
  const { resetLines } = screen;

  const { loading, load } = useReportLoader({
    request: (wanted: { from: string; to: string }) => fetchProvisional(reportCompanyId(), wanted.from, wanted.to),
    onAnswer: (answer) => {
      resetLines();
      setVouchers(answer.success && Array.isArray(answer.data) ? (answer.data as ProvisionalVoucher[]) : []);
    },
    failureLabel: 'Provisional vouchers fetch failed',
    loadingAtFirst: true,
    onFailure: () => setVouchers([]),
  });

  useEffect(() => {
    void load(storedRange());
  }, [load]);

  const changeRange = (next: { from: string; to: string }) => {
    setRange(next);
    writeSession(FROM_KEY, next.from);
    writeSession(TO_KEY, next.to);
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (range.from && range.to) void load(range);
  };

  const chooseRegister = (next: ProvisionalRegister) => {
    resetLines();
    setSearch('');
    setRegister(next);
  };

  const exportCsv = () => {
    if (listed.length === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile(`Tavrello_${register}_Register.csv`, provisionalCsv(register, listed, range));
  };

  return (
    <ReportScreenFrame
      name="ProvisionalVouchers"
      title="👻 Provisional Vouchers"
      onBack={() => setScreen('Back')}
      onExport={exportCsv}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
    >
      {!screen.fullScreen && (
        <div className={`report-bar no-print provisional-${register}`}>
          <form className="range-form" aria-label="Period" onSubmit={submit}>
            <label>
              From Date
              <input ref={fromField} className="input" type="date" required value={range.from} onChange={(event) => changeRange({ ...range, from: event.target.value })} />
            </label>
            <label>
              To Date
              <input className="input" type="date" required value={range.to} onChange={(event) => changeRange({ ...range, to: event.target.value })} />
            </label>
            <button className="btn btn-primary btn-small" type="submit" disabled={loading}>
              Fetch
            </button>
          </form>
          <input
            className="input search"
            placeholder="Search Party, Amt..."
            aria-label="Search Party, Amt"
            value={search}
            onChange={(event) => {
              resetLines();
              setSearch(event.target.value);
            }}
          />
          <ReportTabs label="Register" tabs={REGISTERS} selected={register} onSelect={chooseRegister} labelOf={(tab) => REGISTER_LABELS[tab]} />
        </div>
      )}
      <PrintTitle>
        <h2>{register} Register</h2>
        <p>
          Period: {formatDate(range.from)} to {formatDate(range.to)}
        </p>
      </PrintTitle>
      <VirtualTable
        label={`${register} vouchers`}
        handle={screen.table}
        rows={screen.visible}
        columns={COLUMNS}
        renderAll={screen.printing}
        rowKey={(voucher, index) => `${voucher.unique_id ?? voucher.vch_no}-${index}`}
        head={
          <tr>
            <th>Date</th>
            <th>Vch Type</th>
            <th>Particulars (Party / Item)</th>
            <th className="num">Amount (₹)</th>
            <th className="no-print">Action / Narration</th>
          </tr>
        }
        foot={
          <tr>
            <td colSpan={3}>Grand Total:</td>
            <td className="num" data-testid="provisional-total">
              ₹ {indianAmount(grandTotal(listed))}
            </td>
            <td className="no-print" />
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={COLUMNS}>
              {loading ? '⏳ Loading Data...' : `No ${register} Vouchers found!`}
            </td>
          </tr>
        }
        renderRow={(voucher, index, place) => (
          <SelectableRow key={`${voucher.unique_id ?? voucher.vch_no}-${index}`} place={place} row={screen.rowProps(index)}>
            <td className="mono">{formatDate(voucher.date)}</td>
            <td>
              <span className="cell-main">{voucher.vch_type}</span>
              <span className="cell-narration">{voucher.vch_no}</span>
            </td>
            <td>
              <span className="cell-main">{voucher.party_name}</span>
              <span className="cell-narration print-only">{voucher.narration}</span>
            </td>
            <td className="num">{amountValue(voucher.amount) > 0 ? indianAmount(amountValue(voucher.amount)) : '-'}</td>
            <td className="no-print">
              <button
                className="btn btn-secondary btn-small"
                type="button"
                onClick={(event) => {
                  event.stopPropagation();
                  open(voucher);
                }}
              >
                ✏️ Edit / Convert
              </button>
              <span className="cell-narration">{voucher.narration}</span>
            </td>
          </SelectableRow>
        )}
      />
    </ReportScreenFrame>
  );
}
