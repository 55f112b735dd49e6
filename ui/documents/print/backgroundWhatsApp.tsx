// Sending a just-saved invoice to the party by WhatsApp without showing it.
//
//   sendInvoiceInBackground(printData: PrintData, options: {
//     phone: string;              // the party's number (the caller checked it has 10+ characters)
//     partyText: string;          // the party as typed, used when the invoice names none
//     settings?: SettingsRecord;  // the navigator's settings record (bank block on or off)
//   }): Promise<void>
//
// Draws the invoice print out of sight (with the company profile, as the print
// view does), waits 1.5 seconds for it to be drawn, captures it as a JPEG and
// posts it to /api/smart/send-invoice-wa with company_id, party_name, phone,
// vch_no, vch_type, grand_total and base64_pdf. The hidden drawing is removed
// afterwards. The promise never rejects: failures are only logged, so callers
// may start it and move on without awaiting it.

import { createRoot } from 'react-dom/client';
import type { PrintData } from '../../frame/navigator/screenTypes';
import type { SettingsRecord } from '../../frame/settings';
import { captureInvoiceImage } from './captureInvoiceImage';
import { activeCompanyId, sellerProfile, useCompanyProfile } from './companyProfile';
import { InvoiceSheet } from './InvoiceSheet';
import { firstPresent, itemsOf, recordOf, type PrintRecordFields } from './printRecord';
import { postInvoicePicture } from './whatsApp';
import './print.css';

export interface BackgroundSendOptions {
  phone: string;
  partyText: string;
  settings?: SettingsRecord;
}

/** How long the hidden print is given to draw itself (and fetch the profile) before the capture. */
export const BACKGROUND_CAPTURE_DELAY_MS = 1500;

/** The body of the background send; the picture goes in `base64_pdf` (the server makes the PDF). */
export function backgroundSendBody(invoice: PrintRecordFields, options: BackgroundSendOptions, picture: string) {
  return {
    company_id: activeCompanyId(),
    party_name: firstPresent(invoice, 'party_name') || options.partyText,
    phone: options.phone,
    vch_no: firstPresent(invoice, 'invoice_number', 'vch_no'),
    vch_type: firstPresent(invoice, 'title', 'vch_type'),
    grand_total: invoice.total_amount,
    base64_pdf: picture,
  };
}

function HiddenInvoice({ printData, settings }: { printData: PrintData; settings?: SettingsRecord }) {
  const loadedProfile = useCompanyProfile();
  const invoice = recordOf(printData.invoice);
  return (
    <InvoiceSheet
      invoice={invoice}
      items={itemsOf(printData.items)}
      profile={sellerProfile(loadedProfile, invoice)}
      settings={settings}
    />
  );
}

const wait = (milliseconds: number) => new Promise<void>((resolve) => setTimeout(resolve, milliseconds));

export interface DrawingSteps {
  /** Resolves once the hidden drawing may be captured. */
  waitForDrawing(): Promise<void>;
  capture(area: HTMLElement): Promise<string>;
}

const PAGE_STEPS: DrawingSteps = {
  waitForDrawing: () => wait(BACKGROUND_CAPTURE_DELAY_MS),
  capture: captureInvoiceImage,
};

/** The whole background send, with the wait and the capture open for the unit test. */
export async function drawCaptureAndSend(
  printData: PrintData,
  options: BackgroundSendOptions,
  steps: DrawingSteps = PAGE_STEPS,
): Promise<void> {
  try {
    const picture = await drawAndCapture(printData, options.settings, steps);
    const response = await postInvoicePicture(backgroundSendBody(recordOf(printData.invoice), options, picture));
    if (!response.ok) console.warn(`background WhatsApp send answered status ${response.status}`);
  } catch (error) {
    console.warn('background WhatsApp send failed', error);
  }
}

async function drawAndCapture(
  printData: PrintData,
  settings: SettingsRecord | undefined,
  steps: DrawingSteps,
): Promise<string> {
  // Out of sight but laid out at full size: a hidden (display: none) element
  // would have no size and draw as an empty picture.
  const container = document.createElement('div');
  container.className = 'ip-offscreen';
  container.setAttribute('aria-hidden', 'true');
  document.body.append(container);
  const root = createRoot(container);
  try {
    root.render(<HiddenInvoice printData={printData} settings={settings} />);
    await steps.waitForDrawing();
    const sheet = container.querySelector<HTMLElement>('.ip-sheet');
    if (!sheet) throw new Error('the hidden invoice was not drawn');
    return await steps.capture(sheet);
  } finally {
    root.unmount();
    container.remove();
  }
}

export function sendInvoiceInBackground(printData: PrintData, options: BackgroundSendOptions): Promise<void> {
  return drawCaptureAndSend(printData, options);
}
