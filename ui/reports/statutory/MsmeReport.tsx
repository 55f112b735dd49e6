import { useEffect, useMemo, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { indianAmount } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { useReportLoader } from '../../frame/reports/useReportLoader';
import { useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { amountValue } from '../../frame/widgets/indianNumber';
import { msmeCsv, msmeFileName, supplierGroups, type MsmeBill } from './msmeGroups';
import { fetchMsmeOverdue } from './statutoryCalls';
import './statutory.css';

const COLUMNS = 7;

type Line = { kind: 'total'; id: string; name: string; pan: string; udyam: string; total: number } | { kind: 'bill'; id: string; bill: MsmeBill };

interface Apart {
  medium: MsmeBill[];
  unreadable: { party_name: string; pending_amount: number }[];
}

/**
 * MSME Form 1: the bills of micro and small suppliers unpaid past the day the
 * law allows (the server applies the 45-day rule), grouped by supplier.
 */
export function MsmeReport({ setScreen, activeCompany }: ScreenModuleProps) {
  const [bills, setBills] = useState<MsmeBill[]>([]);
  const [apart, setApart] = useState<Apart>({ medium: [], unreadable: [] });
  const companyId = activeCompany?.company_id ?? reportCompanyId();
  const companyName = activeCompany?.company_name ? String(activeCompany.company_name) : '';
  const today = toIsoDate(new Date());

  const groups = useMemo(() => supplierGroups(bills), [bills]);
  const lines = useMemo<Line[]>(
    () =>
      groups.flatMap((group) => [
        { kind: 'total' as const, id: `total:${group.name}`, name: group.name, pan: group.pan, udyam: group.udyam, total: group.total },
        ...group.bills.map((bill, index) => ({ kind: 'bill' as const, id: `bill:${group.name}:${index}`, bill })),
      ]),
    [groups],
  );

  const open = (line: Line) => {
    if (line.kind !== 'bill') return;
    const target = voucherDrillDown({ ...line.bill, vch_type: 'Purchase' });
    if (target) setScreen(target.screen, target.reference);
  };
  const screen = useReportScreen({ lines, rowId: (line) => line.id, linesActive: true, onOpen: open });
  const { resetLines } = screen;

  const { loading, load } = useReportLoader({
    request: (company: string | number) => fetchMsmeOverdue(company),
    onAnswer: (answer) => {
      resetLines();
      setBills(answer.success && Array.isArray(answer.data) ? (answer.data as MsmeBill[]) : []);
      setApart({
        medium: Array.isArray(answer.body.medium) ? (answer.body.medium as MsmeBill[]) : [],
        unreadable: Array.isArray(answer.body.without_references) ? (answer.body.without_references as Apart['unreadable']) : [],
      });
    },
    failureLabel: 'Failed to fetch MSME data',
    loadingAtFirst: true,
    onFailure: () => setBills([]),
  });

  // On opening and whenever the active company changes.
  useEffect(() => {
    void load(companyId);
  }, [load, companyId]);

  const exportCsv = () => {
    if (bills.length === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile(msmeFileName(today), msmeCsv(groups));
  };

  return (
    <ReportScreenFrame
      name="MsmeReport"
      title="🏢 MSME Form 1 (Overdue Report)"
      onBack={() => setScreen('Dashboard')}
      onExport={exportCsv}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
    >
      <p className="report-hint no-print">Pending dues exceeding 45 days for MSME Vendors</p>
      <div className="statutory-heading">
        <h2>{companyName}</h2>
        <h3>MSME FORM 1 - OVERDUE REPORT (&gt;45 DAYS)</h3>
        <p>As on Date: {formatDate(today)}</p>
      </div>
      <VirtualTable
        label="MSME overdue bills"
        handle={screen.table}
        rows={screen.visible}
        columns={COLUMNS}
        renderAll={screen.printing}
        rowKey={(line) => line.id}
        head={
          <tr>
            <th>Supplier Name</th>
            <th>PAN No.</th>
            <th>Udyam Reg. No</th>
            <th>Bill No. &amp; Date</th>
            <th className="num">Due Days</th>
            <th className="num">Pending Amt (₹)</th>
            <th>Reason for Delay</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={COLUMNS}>
              {loading ? 'Loading MSME Data...' : '✅ Excellent! No MSME dues pending over 45 days.'}
            </td>
          </tr>
        }
        renderRow={(line, index, place) =>
          line.kind === 'total' ? (
            <tr key={line.id} ref={place.ref} data-index={place['data-index']} className="statutory-group-row">
              <td>{line.name}</td>
              <td className="mono">{line.pan}</td>
              <td className="mono">{line.udyam}</td>
              <td colSpan={2}>Party Total:</td>
              <td className="num">{indianAmount(line.total)}</td>
              <td />
            </tr>
          ) : (
            <SelectableRow key={line.id} place={place} row={screen.rowProps(index)} title="Click to view the purchase">
              <td />
              <td />
              <td />
              <td>
                <span className="cell-main">{line.bill.vch_no}</span>
                <span className="cell-narration">{formatDate(line.bill.purchase_date)}</span>
              </td>
              <td className="num">{line.bill.due_days} Days</td>
              <td className="num amount-out">{indianAmount(amountValue(line.bill.pending_amount))}</td>
              <td>{line.bill.reason_for_delay}</td>
            </SelectableRow>
          )
        }
      />
      {apart.medium.length > 0 && (
        <section className="statutory-apart" aria-label="Medium enterprises">
          <h3>Medium enterprises (not bound by the 45-day rule), past their agreed date</h3>
          <ul>
            {apart.medium.map((bill, index) => (
              <li key={`${bill.party_name}-${bill.vch_no}-${index}`}>
                {bill.party_name}: {bill.vch_no} of {formatDate(bill.purchase_date)}, ₹ {indianAmount(amountValue(bill.pending_amount))},{' '}
                {bill.overdue_days} days late
              </li>
            ))}
          </ul>
        </section>
      )}
      {apart.unreadable.length > 0 && (
        <section className="statutory-apart" aria-label="Suppliers without bill references">
          <h3>MSME suppliers owed money whose bills carry no bill-wise references</h3>
          <ul>
            {apart.unreadable.map((party) => (
              <li key={party.party_name}>
                {party.party_name}: ₹ {indianAmount(amountValue(party.pending_amount))}
              </li>
            ))}
          </ul>
        </section>
      )}
    </ReportScreenFrame>
  );
}
