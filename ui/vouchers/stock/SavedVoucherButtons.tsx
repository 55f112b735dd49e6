import { cancelVoucher, deleteVoucher } from '../../documents/invoice/invoiceCalls';
import { activeCompanyId } from '../../frame/serverCalls';

/**
 * Cancel and delete for an inventory voucher opened from the day book, through
 * the calls every voucher shares; after either the screen goes back.
 */
export function SavedVoucherButtons({
  reference,
  vchNo,
  vchType,
  busy,
  onDone,
}: {
  reference: string;
  vchNo: string;
  vchType: string;
  busy: boolean;
  onDone(): void;
}) {
  const act = async (kind: 'cancel' | 'delete') => {
    const question = kind === 'cancel' ? `Cancel ${vchType} ${vchNo}? Its stock no longer counts.` : `Delete ${vchType} ${vchNo}?`;
    if (!window.confirm(question)) return;
    try {
      const answer =
        kind === 'cancel'
          ? await cancelVoucher({ vch_no: reference, vch_type: vchType, company_id: activeCompanyId() })
          : await deleteVoucher(reference, vchType, activeCompanyId());
      window.alert(answer.success === true ? `${kind === 'cancel' ? '🚫' : '🗑️'} ${String(answer.message ?? '')}` : `❌ Error: ${String(answer.message ?? '')}`);
      if (answer.success === true) onDone();
    } catch {
      window.alert('Server Error!');
    }
  };
  return (
    <>
      <button type="button" className="btn btn-danger" disabled={busy} onClick={() => void act('delete')}>
        🗑️ Delete
      </button>
      <button type="button" className="btn btn-danger" disabled={busy} onClick={() => void act('cancel')}>
        🚫 Cancel Vch
      </button>
    </>
  );
}
