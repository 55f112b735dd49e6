import { formatDate } from '../../frame/dates';
import { Modal } from '../../frame/widgets/Modal';
import { challanGoods, type UnbilledChallan } from './challans';
import { rupees } from './format';

/** The party's challans not yet billed; choosing one names it as the challan the invoice bills. */
export function ChallanDialog({
  kind,
  loading,
  challans,
  onChoose,
  onClose,
}: {
  kind: string;
  loading: boolean;
  challans: readonly UnbilledChallan[];
  onChoose(challan: UnbilledChallan): void;
  onClose(): void;
}) {
  const title = `Select ${kind}`;
  return (
    <Modal label={title} onClose={onClose} wide>
      <h2 className="modal-title">{title}</h2>
      {loading ? (
        <p className="muted">Loading...</p>
      ) : challans.length === 0 ? (
        <p className="muted">No unbilled {kind}s for this party.</p>
      ) : (
        <table className="data-table">
          <thead>
            <tr>
              <th>Date</th>
              <th>No.</th>
              <th>Goods</th>
              <th className="num">Amount (₹)</th>
            </tr>
          </thead>
          <tbody>
            {challans.map((challan) => (
              <tr key={challan.unique_id} className="inv-challan-row" onClick={() => onChoose(challan)}>
                <td>{formatDate(challan.vch_date)}</td>
                <td>{challan.vch_no}</td>
                <td>{challanGoods(challan)}</td>
                <td className="num">{rupees(challan.total_amount)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </Modal>
  );
}
