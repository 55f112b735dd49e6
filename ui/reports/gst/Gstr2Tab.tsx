import type { GstSummary } from './gstCompute';
import { documentGstin } from './gstDocument';
import { formatDate } from '../../frame/dates';
import { gstAmount, gstText } from './gstFormat';
import type { GstNavigation } from './GstReports';

/** Tables of GSTR-2B the books cannot fill: they come from the portal's own drafts. */
const FIXED_ROWS = [
  'Amendments to B2B Invoices',
  'Credit/Debit Notes',
  'Amendments to Credit/Debit Notes',
  'ISD Credits',
  'Import of Goods from overseas on Bill of Entry',
  'Import of Goods from SEZ Units/Developers on Bill of Entry',
];

/** Inward supplies from the purchase side, with the credit they carry. */
export function Gstr2Tab({
  summary,
  navigation,
  open,
  onToggle,
}: {
  summary: GstSummary;
  navigation: GstNavigation;
  open: boolean;
  onToggle(): void;
}) {
  const { totals, inward } = summary;
  return (
    <div className="gst-tab-body">
      <div className="gst-heading">
        <h2>GSTR-2A / 2B: Inward Supplies</h2>
        <button className="btn btn-secondary btn-small no-print" type="button" disabled>
          🔒 Auto-Drafted
        </button>
      </div>
      <div className="report-table-scroll gst-table-scroll">
        <table className="data-table report-table gst-table" aria-label="GSTR-2 inward supplies">
          <thead>
            <tr>
              <th>Date</th>
              <th>Sup. Inv No.</th>
              <th>Supplier Name</th>
              <th>GSTIN</th>
              <th className="num">ITC Claimable</th>
              <th className="num">Total Invoice</th>
            </tr>
          </thead>
          <tbody>
            <tr className="gst-section-row" data-section="INWARD_B2B" aria-expanded={open} onClick={onToggle}>
              <td className="cell-main" colSpan={4}>
                <span className="gst-arrow">{open ? '▼' : '▶'}</span> B2B Invoices (Total Count: {inward.length})
              </td>
              <td className="num">{gstAmount(totals.itcIgst + totals.itcCgst + totals.itcSgst)}</td>
              <td className="num">{gstAmount(totals.inTotal)}</td>
            </tr>
            {open && (
              <tr className="gst-detail-row">
                <td colSpan={6}>
                  {inward.length === 0 ? (
                    <p className="gst-empty">No Inward Supplies found.</p>
                  ) : (
                    <table className="data-table report-table gst-doc-table" aria-label="Inward documents">
                      <thead>
                        <tr>
                          <th>Sup. Inv Date</th>
                          <th>Sup. Inv No.</th>
                          <th>Our Vch No.</th>
                          <th>Supplier Name</th>
                          <th>GSTIN</th>
                          <th className="num">ITC (Tax)</th>
                          <th className="num">Total Value</th>
                        </tr>
                      </thead>
                      <tbody>
                        {inward.map((doc, index) => {
                          // The portal lists a bill by the supplier's own number and date; ours opens the voucher.
                          const ours = gstText(doc.vch_no);
                          return (
                            <tr
                              key={`${ours}-${index}`}
                              className="data-row gst-doc-row"
                              title="Open Voucher"
                              onClick={() => navigation.openWithRange('Purchase', ours === '-' ? null : ours)}
                            >
                              <td className="nowrap">{formatDate(doc.supplier_invoice_date, '-')}</td>
                              <td className="mono">{gstText(doc.supplier_invoice_no)}</td>
                              <td className="mono">{ours}</td>
                              <td>{gstText(doc.party_name, doc.supplier_name)}</td>
                              <td className="mono">{gstText(documentGstin(doc))}</td>
                              <td className="num">{gstAmount(doc.calc_total_tax)}</td>
                              <td className="num">{gstAmount(doc.calc_total_amt)}</td>
                            </tr>
                          );
                        })}
                      </tbody>
                    </table>
                  )}
                </td>
              </tr>
            )}
            {FIXED_ROWS.map((label) => (
              <tr key={label} className="gst-fixed-row">
                <td colSpan={4}>{label}</td>
                <td className="num">0.00</td>
                <td className="num">0.00</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
