import { creditSetOff, table31, type GstSummary, type ReturnRow } from './gstCompute';
import { headsTotal, type CreditSetOff } from './gstSetOff';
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
        <SetOffTable setOff={creditSetOff(t)} />
      </div>
    </div>
  );
}

/**
 * How the credit pays the tax owed, head by head, as the portal's payment
 * table shows it: each liability with the credit of each head used on it and
 * the cash left; the credit carried forward below.
 */
function SetOffTable({ setOff }: { setOff: CreditSetOff }) {
  const { liability, used, cash, creditLeft } = setOff;
  const never = <td className="num gst-never" title="The law does not allow this credit for this tax">—</td>;
  const byIgst = used.igstOnIgst + used.igstOnCgst + used.igstOnSgst;
  const byCgst = used.cgstOnCgst + used.cgstOnIgst;
  const bySgst = used.sgstOnSgst + used.sgstOnIgst;
  return (
    <table className="data-table report-table gst-table gst-set-off" aria-label="GSTR-3B set-off">
      <caption>
        Set-off of Input Tax Credit
        <span className="gst-set-off-rule">
          IGST credit pays IGST, then CGST and SGST, and is used up first; CGST credit pays CGST, then IGST; SGST credit
          pays SGST, then IGST. CGST and SGST credit never pay each other.
        </span>
      </caption>
      <thead>
        <tr>
          <th>Tax</th>
          <th className="num">Tax Owed</th>
          <th className="num">Paid by IGST Credit</th>
          <th className="num">Paid by CGST Credit</th>
          <th className="num">Paid by SGST Credit</th>
          <th className="num">Payable in Cash</th>
        </tr>
      </thead>
      <tbody>
        <tr data-head="igst">
          <td>IGST</td>
          <td className="num">{gstAmount(liability.igst)}</td>
          <td className="num">{gstAmount(used.igstOnIgst)}</td>
          <td className="num">{gstAmount(used.cgstOnIgst)}</td>
          <td className="num">{gstAmount(used.sgstOnIgst)}</td>
          <td className="num">{gstAmount(cash.igst)}</td>
        </tr>
        <tr data-head="cgst">
          <td>CGST</td>
          <td className="num">{gstAmount(liability.cgst)}</td>
          <td className="num">{gstAmount(used.igstOnCgst)}</td>
          <td className="num">{gstAmount(used.cgstOnCgst)}</td>
          {never}
          <td className="num">{gstAmount(cash.cgst)}</td>
        </tr>
        <tr data-head="sgst">
          <td>SGST / UTGST</td>
          <td className="num">{gstAmount(liability.sgst)}</td>
          <td className="num">{gstAmount(used.igstOnSgst)}</td>
          {never}
          <td className="num">{gstAmount(used.sgstOnSgst)}</td>
          <td className="num">{gstAmount(cash.sgst)}</td>
        </tr>
        <tr className="gst-set-off-total" data-head="total">
          <td>Total</td>
          <td className="num">{gstAmount(headsTotal(liability))}</td>
          <td className="num">{gstAmount(byIgst)}</td>
          <td className="num">{gstAmount(byCgst)}</td>
          <td className="num">{gstAmount(bySgst)}</td>
          <td className="num">₹ {gstAmount(headsTotal(cash))}</td>
        </tr>
        <tr className="gst-fixed-row" data-head="left">
          <td>Credit Carried Forward</td>
          <td />
          <td className="num">{gstAmount(creditLeft.igst)}</td>
          <td className="num">{gstAmount(creditLeft.cgst)}</td>
          <td className="num">{gstAmount(creditLeft.sgst)}</td>
          <td />
        </tr>
      </tbody>
    </table>
  );
}
