// Sending a printed document to the party by WhatsApp: the number check, the
// body the accounting server expects (the picture travels in `base64_pdf`; the
// server makes the PDF), and the message the user sees afterwards.

import { plainFetch } from '../../frame/request';
import { readStored, TOKEN_KEY } from '../../frame/storageKeys';
import { documentType, firstPresent, type PrintRecordFields } from './printRecord';
import { SERVER } from './companyProfile';

export const SEND_INVOICE_WA = `${SERVER}/api/smart/send-invoice-wa`;

/** A WhatsApp number needs at least ten characters (the number with or without 91). */
export const MIN_PHONE_LENGTH = 10;
export const PHONE_PROMPT_DEFAULT = '91';

/** The party's number on the invoice, or empty text when it is too short to use. */
export function invoicePhone(invoice: PrintRecordFields): string {
  const phone = firstPresent(invoice, 'mobile_no', 'phone');
  return phone.length >= MIN_PHONE_LENGTH ? phone : '';
}

export function phonePrompt(buyerName: string): string {
  return `📱 WhatsApp Number Missing!\n\nPlease enter WhatsApp Number for ${buyerName}:`;
}

export interface InvoiceWhatsAppBody {
  party_name: string;
  phone: string;
  vch_no: string;
  grand_total: unknown;
  vch_type: string;
  base64_pdf: string;
}

export function whatsAppBody(invoice: PrintRecordFields, phone: string, picture: string): InvoiceWhatsAppBody {
  return {
    party_name: firstPresent(invoice, 'consignee_name', 'ledger_name', 'party_name') || 'Customer',
    phone,
    vch_no: firstPresent(invoice, 'invoice_number', 'vch_no'),
    grand_total: invoice.total_amount,
    vch_type: firstPresent(invoice, 'estimate_type') || documentType(invoice) || 'Tax Invoice',
    base64_pdf: picture,
  };
}

/**
 * Posts the body as a plain request that still names the session token (the
 * server guards the call); the token is empty when none is stored.
 */
export function postInvoicePicture(body: unknown): Promise<Response> {
  return plainFetch(SEND_INVOICE_WA, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${readStored(TOKEN_KEY) ?? ''}` },
    body: JSON.stringify(body),
  });
}

const FAILED = '❌ Failed! Reason: ';

/** What the user is told once the server has answered. */
export async function sendResultMessage(response: Response): Promise<string> {
  let envelope: PrintRecordFields = {};
  try {
    const parsed: unknown = await response.json();
    if (parsed && typeof parsed === 'object') envelope = parsed as PrintRecordFields;
  } catch {
    // Not JSON (a proxy page, an empty body): told by the status below.
  }
  const message = typeof envelope.message === 'string' ? envelope.message : '';
  if (!response.ok || envelope.success !== true) return FAILED + (message || `Server Error! Status: ${response.status}`);
  return `✅ ${message}`;
}

/** What the user is told when the request itself failed. */
export function sendErrorMessage(error: unknown): string {
  return FAILED + (error instanceof Error ? error.message : String(error));
}
