import { useCallback, useEffect, useRef, useState, type ChangeEvent } from 'react';
import { browser } from '../../frame/browser';
import { formatDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { indianAmount } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { useReportScreen } from '../../frame/reports/useReportScreen';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { activeCompanyId, SERVER_ERROR } from '../../frame/serverCalls';
import { amountValue } from '../../frame/widgets/indianNumber';
import { Modal } from '../../frame/widgets/Modal';
import {
  companyGstin,
  importEInvoice,
  markCleared,
  postInboundBill,
  sourceLabel,
  syncInward,
  type InboundBill,
  type RefusedFile,
} from './b2bCalls';

const COLUMNS = 6;
const POST_FAILED = "❌ Server Error! The bill was not saved: check that the accounting server's interface is reachable.";

/**
 * Purchase bills that suppliers sent as e-invoices (imported, dropped into the
 * inbox folder or sent by another installation), reviewed one by one and
 * posted as purchases or rejected.
 */
export function B2BInbox({ setScreen }: ScreenModuleProps) {
  const [bills, setBills] = useState<InboundBill[]>([]);
  const [refused, setRefused] = useState<RefusedFile[]>([]);
  const [busy, setBusy] = useState(true);
  const [notice, setNotice] = useState('');
  const [review, setReview] = useState<InboundBill | null>(null);
  const [hardCopy, setHardCopy] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);

  const screen = useReportScreen<InboundBill>({
    lines: bills,
    rowId: (bill) => bill.id,
    linesActive: review === null,
    onOpen: (bill) => setReview(bill),
  });
  const { resetLines } = screen;

  const loadInbox = useCallback(async () => {
    setBusy(true);
    try {
      const gstin = await companyGstin(activeCompanyId());
      if (gstin === '') {
        setNotice("Enter the company's GSTIN in the company profile: the inbox takes only bills addressed to it.");
        return;
      }
      const answer = await syncInward(gstin);
      if (answer.success) {
        resetLines();
        setBills(Array.isArray(answer.data) ? (answer.data as InboundBill[]) : []);
        setRefused(Array.isArray(answer.body.refused_files) ? (answer.body.refused_files as RefusedFile[]) : []);
        setNotice('');
      } else {
        setNotice(answer.message);
      }
    } catch (error) {
      console.error('B2B inbox fetch failed', error);
    } finally {
      setBusy(false);
    }
  }, [resetLines]);

  useEffect(() => {
    void loadInbox();
  }, [loadInbox]);

  const closeReview = () => {
    setReview(null);
    setHardCopy(false);
  };

  const postBill = async (bill: InboundBill) => {
    setBusy(true);
    try {
      const answer = await postInboundBill(bill.id, hardCopy);
      if (answer.success) {
        browser.alert('✅ B2B Bill Successfully Saved to Purchase Register!');
        closeReview();
        await loadInbox();
      } else {
        browser.alert(`❌ Failed to save to Purchase: ${answer.message}`);
      }
    } catch {
      browser.alert(POST_FAILED);
    } finally {
      setBusy(false);
    }
  };

  const rejectBill = async (bill: InboundBill) => {
    if (!browser.confirm('Are you sure you want to REJECT and delete this bill from Inbox?')) return;
    try {
      const answer = await markCleared(bill.id);
      browser.alert(answer.message);
      closeReview();
      await loadInbox();
    } catch {
      browser.alert(SERVER_ERROR);
    }
  };

  const importFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    try {
      const answer = await importEInvoice(activeCompanyId(), await file.text());
      browser.alert(answer.success ? answer.message : `❌ ${answer.message}`);
      if (answer.success) await loadInbox();
    } catch {
      browser.alert(SERVER_ERROR);
    }
  };

  return (
    <ReportScreenFrame
      name="B2BInbox"
      title={
        <>
          📥 B2B Sync Inbox <span className="badge" data-testid="pending-count">{bills.length} Pending</span>
        </>
      }
      onBack={() => setScreen('Back')}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
      actions={
        <>
          <button className="btn btn-secondary btn-small" type="button" onClick={() => fileInput.current?.click()}>
            📂 Import E-Invoice
          </button>
          <input ref={fileInput} type="file" accept=".json,application/json" hidden aria-label="E-invoice file" onChange={(event) => void importFile(event)} />
          <button className="btn btn-secondary btn-small" type="button" onClick={() => void loadInbox()}>
            🔄 Refresh
          </button>
        </>
      }
    >
      <h2 className="report-caption-title">Incoming Invoices from Suppliers</h2>
      {notice && <p className="report-hint">{notice}</p>}
      <VirtualTable
        label="Incoming invoices"
        handle={screen.table}
        rows={busy ? [] : screen.visible}
        columns={COLUMNS}
        renderAll={screen.printing}
        rowKey={(bill) => bill.id}
        head={
          <tr>
            <th>Date</th>
            <th>Supplier (Sender)</th>
            <th>Source</th>
            <th>Invoice No.</th>
            <th className="num">Amount (₹)</th>
            <th className="no-print">Action</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={COLUMNS}>
              {busy ? 'Checking Inbox...' : 'Inbox is empty! No pending bills. 🎉'}
            </td>
          </tr>
        }
        renderRow={(bill, index, place) => (
          <SelectableRow key={bill.id} place={place} row={screen.rowProps(index)}>
            <td className="mono">{formatDate(bill.date)}</td>
            <td>
              <span className="cell-main">{bill.sender_name}</span>
              <span className="cell-narration mono">{bill.sender_gstin}</span>
            </td>
            <td>
              <span className="badge">{sourceLabel(bill)}</span>
            </td>
            <td className="mono">{bill.invoice_no}</td>
            <td className="num">₹{indianAmount(amountValue(bill.amount))}</td>
            <td className="no-print">
              <button
                className="btn btn-primary btn-small"
                type="button"
                onClick={(event) => {
                  event.stopPropagation();
                  setReview(bill);
                }}
              >
                Review
              </button>
            </td>
          </SelectableRow>
        )}
      />
      {refused.length > 0 && (
        <section className="report-hint" aria-label="Files left in the inbox folder">
          <strong>Files left in the inbox folder:</strong>
          <ul>
            {refused.map((file) => (
              <li key={file.file}>
                {file.file}: {file.reason}
              </li>
            ))}
          </ul>
        </section>
      )}
      {review && (
        <Modal label="✅ Accept Purchase Bill" onClose={closeReview}>
          <h2 className="modal-title">✅ Accept Purchase Bill</h2>
          <dl className="inbox-review">
            <dt>Supplier Details</dt>
            <dd>
              {review.sender_name} <span className="mono">{review.sender_gstin}</span>
            </dd>
            <dt>Inv No.</dt>
            <dd className="mono">{review.invoice_no}</dd>
            <dt>Amount</dt>
            <dd>₹{indianAmount(amountValue(review.amount))}</dd>
          </dl>
          <label className="check-row">
            <input type="checkbox" checked={hardCopy} onChange={(event) => setHardCopy(event.target.checked)} />
            Physical Bill Received?
          </label>
          <p className="cell-narration">Tick this if the courier has delivered the paper bill.</p>
          <div className="modal-actions">
            <button className="btn btn-secondary" type="button" disabled={busy} onClick={() => void rejectBill(review)}>
              Reject
            </button>
            <button className="btn btn-primary" type="button" disabled={busy} onClick={() => void postBill(review)}>
              Post to Purchase
            </button>
          </div>
        </Modal>
      )}
    </ReportScreenFrame>
  );
}
