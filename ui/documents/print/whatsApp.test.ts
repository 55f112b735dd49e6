import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeServer } from '../../frame/testing/dom';
import { invoicePhone, phonePrompt, postInvoicePicture, sendErrorMessage, sendResultMessage, whatsAppBody } from './whatsApp';

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('invoicePhone', () => {
  it.each<[Record<string, unknown>, string]>([
    [{ mobile_no: '9876543210' }, '9876543210'],
    [{ mobile_no: '', phone: '919876543210' }, '919876543210'],
    [{ mobile_no: '987654321' }, ''],
    [{}, ''],
  ])('%j gives %j', (invoice, phone) => {
    expect(invoicePhone(invoice)).toBe(phone);
  });

  it('asks by the buyer name', () => {
    expect(phonePrompt('Sharma Traders')).toBe('📱 WhatsApp Number Missing!\n\nPlease enter WhatsApp Number for Sharma Traders:');
  });
});

describe('whatsAppBody', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    [
      'the consignee is the addressee',
      { consignee_name: 'Site Office', ledger_name: 'Sharma', invoice_number: 'INV/1', vch_no: 'X', total_amount: 1864, vch_type: 'Sales' },
      { party_name: 'Site Office', vch_no: 'INV/1', grand_total: 1864, vch_type: 'Sales' },
    ],
    [
      'an estimate names its kind',
      { party_name: 'Gupta', vch_no: 'Q/3', estimate_type: 'Quotation', voucher_type: 'Sales' },
      { party_name: 'Gupta', vch_no: 'Q/3', vch_type: 'Quotation' },
    ],
    ['nothing known', {}, { party_name: 'Customer', vch_no: '', vch_type: 'Tax Invoice' }],
  ])('%s', (_case, invoice, expected) => {
    const body = whatsAppBody(invoice, '9876543210', 'data:image/jpeg;base64,AAA');
    expect(body).toMatchObject({ ...expected, phone: '9876543210', base64_pdf: 'data:image/jpeg;base64,AAA' });
  });
});

describe('the send', () => {
  it.each<[string | null, string]>([
    ['header.payload.signature', 'Bearer header.payload.signature'],
    [null, 'Bearer '],
  ])('posts JSON with the bearer token %j', async (token, authorization) => {
    if (token) localStorage.setItem('erp_token', token);
    const server = fakeServer({ 'POST /api/smart/send-invoice-wa': () => ({ success: true, message: 'Sent', data: null }) });
    await postInvoicePicture({ phone: '1' });
    const [request] = server.requests;
    expect(request.path).toBe('/api/smart/send-invoice-wa');
    expect(request.body).toEqual({ phone: '1' });
    expect(request.headers.get('Content-Type')).toBe('application/json');
    expect(request.headers.get('Authorization')).toBe(authorization);
  });

  const json = (status: number, body: unknown) =>
    new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

  it.each<[string, Response, string]>([
    ['success', json(200, { success: true, message: 'Invoice sent on WhatsApp' }), '✅ Invoice sent on WhatsApp'],
    ['a refusal', json(200, { success: false, message: 'WhatsApp gateway is not configured' }), '❌ Failed! Reason: WhatsApp gateway is not configured'],
    ['an error status with a message', json(502, { success: false, message: 'Gateway unreachable' }), '❌ Failed! Reason: Gateway unreachable'],
    ['an error status without one', json(503, {}), '❌ Failed! Reason: Server Error! Status: 503'],
    ['an answer that is not JSON', new Response('<html>', { status: 404 }), '❌ Failed! Reason: Server Error! Status: 404'],
    ['success that says so only in the status', json(200, { message: 'ok' }), '❌ Failed! Reason: ok'],
  ])('%s', async (_case, response, message) => {
    expect(await sendResultMessage(response)).toBe(message);
  });

  it('a failed request shows the error text', () => {
    expect(sendErrorMessage(new TypeError('Failed to fetch'))).toBe('❌ Failed! Reason: Failed to fetch');
  });
});
