import { amountValue } from '../../frame/widgets/indianNumber';
import { gstAmount, gstText } from './gstFormat';

/** An HSN code that says nothing (empty, "0", "0000") shows as a dash. */
function hsnCode(value: unknown): string {
  const code = value === undefined || value === null ? '' : String(value).trim();
  return code === '' || code === '0' || code === '0000' ? '-' : code;
}

/** The HSN summary of outward supplies (table 12), line by line as the server grouped it. */
export function HsnBlock({ lines }: { lines: readonly Record<string, unknown>[] }) {
  if (lines.length === 0) return <p className="gst-empty">No HSN Data found. Make sure items are saved correctly.</p>;
  return (
    <table className="data-table report-table gst-doc-table" aria-label="HSN summary">
      <thead>
        <tr>
          <th>HSN Code</th>
          <th>Description</th>
          <th className="num">Qty</th>
          <th className="num">Taxable</th>
          <th className="num">IGST</th>
          <th className="num">CGST</th>
          <th className="num">SGST</th>
          <th className="num">Total Tax</th>
          <th className="num">Total Value</th>
        </tr>
      </thead>
      <tbody>
        {lines.map((line, index) => {
          const tax = amountValue(line.igst) + amountValue(line.cgst) + amountValue(line.sgst);
          return (
            <tr key={`${String(line.hsn_code)}-${index}`} className="data-row">
              <td className="mono">{hsnCode(line.hsn_code)}</td>
              <td>{gstText(line.description)}</td>
              <td className="num">{String(line.qty ?? '')}</td>
              <td className="num">{gstAmount(line.taxable_value)}</td>
              <td className="num">{gstAmount(line.igst)}</td>
              <td className="num">{gstAmount(line.cgst)}</td>
              <td className="num">{gstAmount(line.sgst)}</td>
              <td className="num">{gstAmount(tax)}</td>
              <td className="num">{gstAmount(line.total_value)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
