import { formatDate } from '../../frame/dates';
import { Modal } from '../../frame/widgets/Modal';
import { rupees } from './format';

export interface PendingOrder {
  order_no: string;
  order_date?: string;
  total_amount?: number | string;
  [field: string]: unknown;
}

export interface OpenQuotation {
  estimate_no: string;
  estimate_date?: string;
  total_amount?: number | string;
  [field: string]: unknown;
}

/** The party's quotations not yet turned into an order or invoice. */
export function openQuotationsOf(estimates: readonly Record<string, unknown>[], ledgerId: unknown): OpenQuotation[] {
  return estimates.filter(
    (record): record is OpenQuotation =>
      record.estimate_type === 'Quotation' && String(record.ledger_id) === String(ledgerId) && record.status !== 'Converted',
  );
}

/** The party's open orders (and, for a sale, open quotations); choosing one fills the invoice from it. */
export function PendingOrderDialog({
  loading,
  orders,
  quotations = [],
  onChoose,
  onChooseQuotation,
  onClose,
}: {
  loading: boolean;
  orders: readonly PendingOrder[];
  quotations?: readonly OpenQuotation[];
  onChoose(order: PendingOrder): void;
  onChooseQuotation?(quotation: OpenQuotation): void;
  onClose(): void;
}) {
  return (
    <Modal label="Select Pending Order" onClose={onClose} wide>
      <h2 className="modal-title">Select Pending Order</h2>
      {loading ? (
        <p className="muted">Loading...</p>
      ) : orders.length === 0 ? (
        <p className="muted">No Pending Orders Found!</p>
      ) : (
        <table className="data-table">
          <thead>
            <tr>
              <th>Date</th>
              <th>Order No.</th>
              <th className="num">Amount (₹)</th>
            </tr>
          </thead>
          <tbody>
            {orders.map((order) => (
              <tr key={order.order_no} className="inv-order-row" onClick={() => onChoose(order)}>
                <td>{formatDate(order.order_date)}</td>
                <td>{order.order_no}</td>
                <td className="num">{rupees(order.total_amount)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {!loading && quotations.length > 0 && (
        <>
          <h3 className="modal-subtitle">Open Quotations</h3>
          <table className="data-table">
            <thead>
              <tr>
                <th>Date</th>
                <th>Quote No.</th>
                <th className="num">Amount (₹)</th>
              </tr>
            </thead>
            <tbody>
              {quotations.map((quotation) => (
                <tr key={quotation.estimate_no} className="inv-quotation-row" onClick={() => onChooseQuotation?.(quotation)}>
                  <td>{formatDate(quotation.estimate_date)}</td>
                  <td>{quotation.estimate_no}</td>
                  <td className="num">{rupees(quotation.total_amount)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </>
      )}
    </Modal>
  );
}
