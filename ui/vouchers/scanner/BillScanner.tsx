import { useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { saveScannedBill, scanBill } from './scannerCalls';
import {
  billDateText,
  billFormOf,
  reviewedBillBody,
  rupeeText,
  type BillForm,
  type FieldState,
  type ScannedBill,
} from './scannerReview';
import { UploadArea } from './UploadArea';
import './scanner.css';

export const SCAN_SERVER_ERROR = '❌ Server Error! Check that the Tavrello accounting server is running.';

const HEADER_FIELDS: [keyof BillForm, string][] = [
  ['supplier_name', 'Supplier Name'],
  ['gstin', 'GSTIN'],
  ['invoice_no', 'Invoice No.'],
  ['date', 'Date'],
];

const AMOUNT_FIELDS: [keyof BillForm, string][] = [
  ['taxable_amount', 'Taxable Value'],
  ['cgst_amount', 'CGST'],
  ['sgst_amount', 'SGST'],
  ['igst_amount', 'IGST'],
  ['total_amount', 'Total'],
];

export function apiKeyOf(settings: unknown): string {
  const key = settings && typeof settings === 'object' ? (settings as Record<string, unknown>).aiApiKey : undefined;
  return typeof key === 'string' ? key : '';
}

function StateBadge({ state }: { state: FieldState | undefined }) {
  if (!state) return null;
  return <span className={`scan-state scan-state-${state}`}>{state}</span>;
}

/**
 * A supplier's bill read from a photo or PDF by the server, shown for review
 * with how sure each field is and which cross-checks failed, then saved as a
 * purchase invoice (the server recomputes its taxes and finds or creates the
 * supplier by GSTIN).
 */
export function BillScanner({ setScreen, settings }: ScreenModuleProps) {
  const [busy, setBusy] = useState(false);
  const [saving, setSaving] = useState(false);
  const [bill, setBill] = useState<ScannedBill | null>(null);
  const [form, setForm] = useState<BillForm | null>(null);

  const scan = async (file: File) => {
    setBusy(true);
    try {
      const answer = await scanBill(file, apiKeyOf(settings));
      const parsed = answer.body.parsedData;
      if (answer.success && parsed && typeof parsed === 'object') {
        setBill(parsed as ScannedBill);
        setForm(billFormOf(parsed as ScannedBill));
      } else {
        browser.alert(`Scan Failed: ${answer.message}`);
      }
    } catch {
      browser.alert(SCAN_SERVER_ERROR);
    } finally {
      setBusy(false);
    }
  };

  const post = async () => {
    if (!bill || !form || saving) return;
    setSaving(true);
    try {
      const answer = await saveScannedBill(reviewedBillBody(form, bill.items ?? [], reportCompanyId()));
      if (!answer.success) {
        browser.alert(answer.message);
        return;
      }
      const saved = (answer.data ?? {}) as Record<string, unknown>;
      browser.alert(
        `✅ Data posted to Purchase Register!\nSupplier: ${String(saved.supplier_name ?? form.supplier_name)}\nAmount: ₹${String(
          saved.total_amount ?? form.total_amount,
        )}\n${answer.message}`,
      );
      setScreen('Registers');
    } catch {
      browser.alert(SCAN_SERVER_ERROR);
    } finally {
      setSaving(false);
    }
  };

  const edit = (field: keyof BillForm, value: string) => setForm((old) => (old ? { ...old, [field]: value } : old));

  return (
    <main className="screen scan-screen" aria-label="AiScanner">
      <ScreenHeader title="🤖 AI Smart Scanner (Purchase)" onBack={() => setScreen('Back')} />
      {!bill || !form ? (
        <UploadArea
          icon="📸"
          title="Click to Upload Vendor Bill (Image)"
          hint="Supports JPG, PNG formats."
          busyTitle="AI Brain is processing the image..."
          busyHint="Extracting GSTIN, Items, Rates & Totals."
          accept="image/*,application/pdf"
          busy={busy}
          onFile={(file) => void scan(file)}
        />
      ) : (
        <section className="scan-review">
          <div className="scan-review-head">
            <h2>✅ AI Extraction Successful</h2>
            <button
              className="btn btn-secondary"
              type="button"
              onClick={() => {
                setBill(null);
                setForm(null);
              }}
            >
              Scan Another
            </button>
          </div>
          <div className="scan-fields">
            {HEADER_FIELDS.map(([field, label]) => (
              <div className="scan-field" key={field}>
                <label htmlFor={`scan-${field}`}>
                  {label}
                  <StateBadge state={bill.fields?.[field]} />
                </label>
                <input
                  id={`scan-${field}`}
                  className="input"
                  value={form[field]}
                  placeholder={field === 'date' ? billDateText(null) : ''}
                  onChange={(event) => edit(field, event.target.value)}
                />
              </div>
            ))}
            {AMOUNT_FIELDS.map(([field, label]) => (
              <div className="scan-field" key={field}>
                <label htmlFor={`scan-${field}`}>
                  {label}
                  <StateBadge state={bill.fields?.[field]} />
                </label>
                <input
                  id={`scan-${field}`}
                  className="input"
                  inputMode="decimal"
                  value={form[field]}
                  onChange={(event) => edit(field, event.target.value)}
                />
              </div>
            ))}
          </div>
          {(bill.checks ?? []).some((check) => !check.ok) && (
            <ul className="scan-checks" aria-label="Checks">
              {(bill.checks ?? [])
                .filter((check) => !check.ok)
                .map((check) => (
                  <li key={check.name} className="scan-check-failed">
                    ⚠️ {check.message}
                  </li>
                ))}
            </ul>
          )}
          <table className="scan-table">
            <thead>
              <tr>
                <th>Item Name</th>
                <th className="num">Qty</th>
                <th className="num">Rate</th>
                <th className="num">Total</th>
              </tr>
            </thead>
            <tbody>
              {(bill.items ?? []).map((item, index) => (
                <tr key={index}>
                  <td>{item.item_name}</td>
                  <td className="num">{item.qty}</td>
                  <td className="num">{item.rate}</td>
                  <td className="num">₹{item.total}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <div className="scan-total">
            Total Invoice Amount: <span data-testid="scan-total">{rupeeText(form.total_amount)}</span>
          </div>
          <div className="scan-actions">
            <button className="btn btn-primary" type="button" disabled={saving} onClick={() => void post()}>
              Post to Purchase Register
            </button>
          </div>
        </section>
      )}
    </main>
  );
}
