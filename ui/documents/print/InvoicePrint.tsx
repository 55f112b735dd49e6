import { useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { captureInvoiceImage } from './captureInvoiceImage';
import { sellerProfile, useCompanyProfile } from './companyProfile';
import { InvoiceSheet } from './InvoiceSheet';
import { printStyleSheet } from './printPage';
import { firstPresent, itemsOf, layoutFor, recordOf } from './printRecord';
import { VoucherSheet } from './VoucherSheet';
import {
  invoicePhone,
  PHONE_PROMPT_DEFAULT,
  phonePrompt,
  postInvoicePicture,
  sendErrorMessage,
  sendResultMessage,
  whatsAppBody,
} from './whatsApp';
import './print.css';

function NothingToPrint({ onBack }: { onBack(): void }) {
  return (
    <main className="screen ip-screen" aria-label="InvoicePrint">
      <div className="screen-body">
        <div className="coming">
          <div className="coming-icon" aria-hidden="true">
            🧾
          </div>
          <h2 className="coming-title">No Invoice Selected!</h2>
          <button className="btn btn-primary" type="button" onClick={onBack}>
            Go Back
          </button>
        </div>
      </div>
    </main>
  );
}

/**
 * One saved document laid out for paper: the A4 invoice, or the A5 voucher
 * sheet for receipts, payments, contras and journals. Prints through the web
 * view's dialog and sends a picture of the invoice by WhatsApp.
 */
export function InvoicePrint({ setScreen, printData, setPrintData, settings }: ScreenModuleProps) {
  const loadedProfile = useCompanyProfile();
  const sheetRef = useRef<HTMLDivElement>(null);
  const [sending, setSending] = useState(false);
  const layout = layoutFor(printData);

  if (layout === 'none' || !printData) return <NothingToPrint onBack={() => setScreen('Back')} />;

  const invoice = recordOf(printData.invoice);
  const items = itemsOf(printData.items);
  const profile = sellerProfile(loadedProfile, invoice);

  const back = () => {
    setPrintData?.(null);
    setScreen('Back');
  };

  const sendByWhatsApp = async () => {
    let phone = invoicePhone(invoice);
    if (!phone) {
      const buyer = firstPresent(invoice, 'ledger_name', 'party_name');
      const answer = window.prompt(phonePrompt(buyer), PHONE_PROMPT_DEFAULT);
      if (answer === null || answer.trim() === '') return;
      phone = answer.trim();
    }
    setSending(true);
    try {
      const sheet = sheetRef.current;
      if (!sheet) throw new Error('the invoice is not drawn');
      const picture = await captureInvoiceImage(sheet);
      const response = await postInvoicePicture(whatsAppBody(invoice, phone, picture));
      browser.alert(await sendResultMessage(response));
    } catch (error) {
      browser.alert(sendErrorMessage(error));
    } finally {
      setSending(false);
    }
  };

  const voucher = layout === 'voucher';
  return (
    <main className={`screen ip-screen${voucher ? ' ip-screen-voucher' : ''}`} aria-label="InvoicePrint">
      <style>{printStyleSheet(layout)}</style>
      <header className="screen-header ip-topbar">
        <button className="btn btn-secondary btn-small" type="button" onClick={back}>
          ← Back
        </button>
        <h1 className="screen-title">{voucher ? 'Voucher Print' : 'Invoice Print'}</h1>
        <div className="screen-header-extra ip-actions">
          {!voucher && (
            <button className="btn btn-whatsapp btn-small" type="button" disabled={sending} onClick={() => void sendByWhatsApp()}>
              {sending ? '⏳ Generating PDF...' : '💬 WhatsApp'}
            </button>
          )}
          <button className="btn btn-primary btn-small" type="button" onClick={() => window.print()}>
            {voucher ? '🖨️ Print Voucher' : '🖨️ Print'}
          </button>
        </div>
      </header>
      <div className="ip-stage">
        {voucher ? (
          <VoucherSheet invoice={invoice} profile={profile} settings={settings} />
        ) : (
          <InvoiceSheet invoice={invoice} items={items} profile={profile} settings={settings} sheetRef={sheetRef} />
        )}
      </div>
    </main>
  );
}
