import { table31, type GstSummary, type ReturnRow } from './gstCompute';
import { gstAmount } from './gstFormat';
import type { GstNavigation } from './GstReports';

function AmountCells({ row, blankTaxable = false, prefix = '' }: { row: ReturnRow; blankTaxable?: boolean; prefix?: string }) {
  return (
    <>
      <td className="num">{blankTaxable ? '' : gstAmount(row.taxable)}</td>
      <td className="num">{prefix}{gstAmount(row.igst)}</td>
      <td className="num">{prefix}{gstAmount(row.cgst)}</td>
      <td className="num">{prefix}{gstAmount(row.sgst)}</td>
      <td className="num">0.00</td>
      <td className="num">{prefix}{gstAmount(row.tax)}</td>
    </>
  );
}

const ZERO: ReturnRow = { taxable: 0, igst: 0, cgst: 0, sgst: 0, tax: 0 };

/** GSTR-3B: tax on outward and reverse-charge supplies, the credit, and what is left to pay. */
export function Gstr3bTab({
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
  const rows = table31(summary);
  const t = summary.totals;
  const credit: ReturnRow = { taxable: 0, igst: t.itcIgst, cgst: t.itcCgst, sgst: t.itcSgst, tax: t.itcIgst + t.itcCgst + t.itcSgst };
  const net: ReturnRow = { taxable: 0, igst: t.netIgst, cgst: t.netCgst, sgst: t.netSgst, tax: t.netTotal };
  return (
    <div className="gst-tab-body">
      <div className="gst-heading">
        <h2>GSTR-3B: Monthly Return</h2>
        <button className="btn btn-primary btn-small no-print" type="button" disabled={loading} onClick={onDownload}>
          {loading ? '⏳ Generating...' : '📄 Download JSON'}
        </button>
      </div>
      <div className="report-table-scroll gst-table-scroll">
        <table className="data-table report-table gst-table" aria-label="GSTR-3B">
          <thead>
            <tr>
              <th>Particulars</th>
              <th className="num">Taxable Amount</th>
              <th className="num">IGST</th>
              <th className="num">CGST</th>
              <th className="num">SGST / UTGST</th>
              <th className="num">Cess</th>
              <th className="num">Tax Amount</th>
            </tr>
          </thead>
          <tbody>
            <tr className="gst-head-row">
              <td>3.1 Tax on Outward and Reverse Charge Inward Supplies</td>
              <AmountCells row={rows.total} />
            </tr>
            <tr
              className="data-row gst-link-row"
              title="Click to view vouchers"
              onClick={() => navigation.openWithRange('Registers')}
            >
              <td className="gst-indent">3.1a. Outward Taxable Supplies (other than Zero Rated, Nil Rated, and Exempted Supplies)</td>
              <AmountCells row={rows.outwardTaxable} />
            </tr>
            <tr>
              <td className="gst-indent">3.1b. Outward Taxable Supplies (Zero Rated)</td>
              <AmountCells row={rows.zeroRated} />
            </tr>
            <tr>
              <td className="gst-indent">3.1c. Other Outward Supplies (Nil Rated and Exempted)</td>
              <AmountCells row={rows.nilExempt} />
            </tr>
            <tr>
              <td className="gst-indent">3.1d. Inward Supplies (applicable for Reverse Charge)</td>
              <AmountCells row={rows.reverseCharge} />
            </tr>
            <tr className="gst-head-row">
              <td colSpan={7}>4 Eligible for Input Tax Credit</td>
            </tr>
            <tr>
              <td className="gst-indent">A. Input Tax Credit Available (either in part or in full)</td>
              <AmountCells row={credit} blankTaxable />
            </tr>
            <tr>
              <td className="gst-indent-2">1. Import of Goods</td>
              <AmountCells row={ZERO} />
            </tr>
            <tr>
              <td className="gst-indent-2">2. Import of Services</td>
              <AmountCells row={ZERO} />
            </tr>
            <tr className="data-row gst-link-row" onClick={() => navigation.openDirect('Registers')}>
              <td className="gst-indent-2">5. All other Input Tax Credit (Incl. RCM)</td>
              <AmountCells row={credit} />
            </tr>
            <tr className="gst-net-row">
              <td>Net Tax Payable (3.1 - 4)</td>
              <AmountCells row={net} blankTaxable prefix="₹ " />
            </tr>
          </tbody>
        </table>
      </div>
    </div>
  );
}
