import type { GstSummary } from './gstCompute';
import { gstAmount } from './gstFormat';
import type { GstNavigation } from './GstReports';

const rupees = (value: number) => `₹ ${gstAmount(value)}`;

/** GSTR-9: the year's figures; they cover the chosen range, whatever its length. */
export function Gstr9Tab({
  summary,
  loading,
  onDownload,
  navigation,
}: {
  summary: GstSummary;
  loading: boolean;
  onDownload(): void;
  navigation: GstNavigation;
}) {
  const t = summary.totals;
  return (
    <div className="gst-tab-body">
      <div className="gst-heading">
        <h2>GSTR-9: Annual Return</h2>
        <button className="btn btn-primary btn-small no-print" type="button" disabled={loading} onClick={onDownload}>
          {loading ? '⏳ Computing...' : '📊 Download JSON'}
        </button>
      </div>
      <div className="report-table-scroll gst-table-scroll">
        <table className="data-table report-table gst-table" aria-label="GSTR-9">
          <thead>
            <tr>
              <th>Particulars (Annual)</th>
              <th className="num">Taxable Value</th>
              <th className="num">IGST</th>
              <th className="num">CGST</th>
              <th className="num">SGST</th>
            </tr>
          </thead>
          <tbody>
            <tr className="data-row gst-link-row" onClick={() => navigation.openWithRange('DaybookReport')}>
              <td>4. Outward supplies made during the financial year on which tax is payable</td>
              <td className="num">{rupees(t.regTaxable + t.otherTaxable)}</td>
              <td className="num">{rupees(t.regIgst + t.otherIgst)}</td>
              <td className="num">{rupees(t.regCgst + t.otherCgst)}</td>
              <td className="num">{rupees(t.regSgst + t.otherSgst)}</td>
            </tr>
            <tr className="data-row gst-link-row" onClick={() => navigation.openDirect('DaybookReport')}>
              <td>6. Details of ITC availed during the financial year</td>
              <td className="num">{rupees(t.inTaxable)}</td>
              <td className="num">{rupees(t.itcIgst)}</td>
              <td className="num">{rupees(t.itcCgst)}</td>
              <td className="num">{rupees(t.itcSgst)}</td>
            </tr>
            <tr>
              <td>9. Details of tax paid as declared in returns filed during the financial year</td>
              <td className="num">-</td>
              <td className="num">{rupees(t.netIgst)}</td>
              <td className="num">{rupees(t.netCgst)}</td>
              <td className="num">{rupees(t.netSgst)}</td>
            </tr>
          </tbody>
        </table>
      </div>
    </div>
  );
}
