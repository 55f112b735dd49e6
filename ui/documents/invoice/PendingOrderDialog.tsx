import { formatDate } from '../../frame/dates';
import { Modal } from '../../frame/widgets/Modal';
import { rupees } from './format';

export interface PendingOrder {
  order_no: string;
  order_date?: string;
  total_amount?: number | string;
  [field: string]: unknown;
}

/** The party's open orders; choosing one fills the invoice from it. */
export function PendingOrderDialog({
  loading,
  orders,
  onChoose,
  onClose,
}: {
  loading: boolean;
  orders: readonly PendingOrder[];
  onChoose(order: PendingOrder): void;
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
    </Modal>
  );
}
