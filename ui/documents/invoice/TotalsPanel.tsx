import { rupees, signedRoundOff } from './format';
import type { InvoiceTotals } from './totals';

/** Taxable value, the GST of the supply's kind, round-off and grand total. */
export function TotalsPanel({ totals, local, outward }: { totals: InvoiceTotals; local: boolean; outward: boolean }) {
  const side = outward ? 'Output' : 'Input';
  const rows: [string, string][] = [['Taxable Value:', rupees(totals.taxableValue)]];
  if (local) {
    rows.push([`Add: ${side} CGST:`, rupees(totals.cgst)], [`Add: ${side} SGST:`, rupees(totals.sgst)], ['Total GST:', rupees(totals.cgst + totals.sgst)]);
  } else {
    rows.push([`Add: ${side} IGST:`, rupees(totals.igst)], ['Total GST:', rupees(totals.igst)]);
  }
  // Sums of unrounded figures leave dust far below a paisa; that is no round-off.
  if (Math.abs(totals.roundOff) >= 0.005) rows.push(['Round Off:', signedRoundOff(totals.roundOff)]);
  return (
    <section className="inv-totals" aria-label="Invoice totals">
      {rows.map(([caption, value]) => (
        <div className="inv-total-row" key={caption}>
          <span>{caption}</span>
          <span className="inv-total-value">{value}</span>
        </div>
      ))}
      <div className="inv-total-row inv-grand">
        <span>Grand Total:</span>
        <span className="inv-total-value" aria-label="Grand Total">
          {rupees(totals.grandTotal)}
        </span>
      </div>
    </section>
  );
}
