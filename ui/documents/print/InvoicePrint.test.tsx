import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { PrintData } from '../../frame/navigator/screenTypes';
import type { SettingsRecord } from '../../frame/settings';
import { button, click, fakeServer, mount, settle, type Mounted } from '../../frame/testing/dom';
import { InvoicePrint } from './InvoicePrint';

let view: Mounted;
let alerts: string[];
const setScreen = vi.fn();
const setPrintData = vi.fn();

const PROFILE = {
  company_id: 4,
  company_name: 'Tavrello Traders',
  address: '12 MG Road, Indore',
  state: 'Madhya Pradesh',
  email: 'accounts@tavrello.test',
  gstin: '23ABCDE1234F1Z5',
  bank_name: 'State Bank of India',
  account_no: '123456789',
  ifsc_code: 'SBIN0000123',
  whatsapp_no: '9893012345',
};

function serveProfile(answer: unknown = { success: true, data: PROFILE, message: '' }) {
  return fakeServer({ 'GET /api/company/4': () => answer });
}

const sale = (invoice: Record<string, unknown> = {}, items: Record<string, unknown>[] = []): PrintData => ({
  invoice: { vch_type: 'Sales', invoice_number: 'INV/12', invoice_date: '2025-05-10', ledger_name: 'Patel Agencies', total_amount: 1180, ...invoice },
  items: items.length > 0 ? items : [{ item_name: 'Steel Bucket', hsn_code: '7323', qty: 2, unit: 'Nos', rate: 500, discount: 0, tax_percent: 18 }],
});

beforeEach(() => {
  alerts = [];
  localStorage.clear();
  localStorage.setItem('active_company_id', '4');
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
  localStorage.clear();
  setScreen.mockReset();
  setPrintData.mockReset();
});

async function open(printData: PrintData | null, settings: SettingsRecord = {}) {
  await view.render(
    <InvoicePrint screenName="InvoicePrint" setScreen={setScreen} printData={printData} setPrintData={setPrintData} settings={settings} />,
  );
  await settle();
}

const text = (selector: string) => view.container.querySelector(selector)?.textContent ?? '';
const totalLines = () => Array.from(view.container.querySelectorAll('.ip-total-line')).map((line) => line.textContent);

describe('without print data', () => {
  it('says so and goes back', async () => {
    serveProfile();
    await open(null);
    expect(view.text()).toContain('No Invoice Selected!');
    await click(button(view.container, 'Go Back'));
    expect(setScreen).toHaveBeenCalledWith('Back');
  });
});

describe('the invoice layout', () => {
  it('a buyer in Gujarat pays IGST and prints with code 24', async () => {
    serveProfile();
    await open(sale({ state: 'Gujarat' }));
    expect(text('[data-testid="buyer"]')).toContain('Gujarat (24)');
    expect(view.text()).toContain('Madhya Pradesh (23)');
    expect(totalLines()).toEqual([
      'Total Taxable Value:1,000.00',
      'Add: Integrated Tax (IGST) @ 18%180.00',
      'Total Amount (Net)₹ 1,180.00',
    ]);
    expect(text('[data-testid="amount-in-words"]')).toBe('INR ONE THOUSAND ONE HUNDRED AND EIGHTY ONLY');
  });

  it('a local sale splits each rate, lists charges by name and rounds the total', async () => {
    serveProfile();
    await open(
      sale({ state: '' }, [
        { item_name: 'Rice', qty: 10, unit: 'Kg', rate: 45.5, tax_percent: 12 },
        { item_name: 'Freight', unit: 'L/S', qty: 1, rate: 100, total: 100, tax_percent: 0 },
        { item_name: 'Trade Discount', unit: 'L/S', qty: 1, amount: -20.3, tax_percent: 0 },
      ]),
    );
    // 455 + 79.70 of charges = 534.70 taxable; 12 % = 64.164 tax; 598.864 rounds to 599.
    expect(totalLines()).toEqual([
      'Total Taxable Value:534.70',
      'Freight:₹ 100.00',
      'Trade Discount:₹ -20.30',
      'Add: Central Tax (CGST) @ 6%32.08',
      'Add: State Tax (SGST) @ 6%32.08',
      'Round Off:+0.14',
      'Total Amount (Net)₹ 599.00',
    ]);
    expect(view.container.querySelector('.ip-negative')?.textContent).toBe('₹ -20.30');
    // The item table shows goods only, without their share of the charges.
    const rows = Array.from(view.container.querySelectorAll('.ip-item-row'));
    expect(rows).toHaveLength(1);
    expect(Array.from(rows[0].querySelectorAll('td')).map((cell) => cell.textContent)).toEqual([
      '1',
      'Rice',
      '',
      '10Kg',
      '45.50',
      '455.00',
      '12%',
      '54.60',
      '509.60',
    ]);
  });

  it('seller, details, consignee and footer from the profile and the invoice', async () => {
    serveProfile();
    await open(
      sale({
        address: 'Ring Road, Surat',
        state: 'Gujarat',
        gst_no: '24AAACP1234L1Z2',
        mobile_no: '9825012345',
        consignee_name: 'Patel Godown',
        consignee_address: 'Plot 4\nGIDC, Vapi',
        payment_terms: '30 days',
        default_terms: 'Goods once sold will not be taken back.',
        narration: 'Delivered by hand',
      }),
    );
    expect(view.text()).toContain('Tax Invoice');
    expect(view.text()).toContain('Tavrello Traders');
    expect(view.text()).toContain('GSTIN/UIN: 23ABCDE1234F1Z5');
    const details = Array.from(view.container.querySelectorAll('.ip-details .ip-detail')).map((cell) => cell.textContent);
    expect(details).toEqual([
      'Invoice No.INV/12',
      'Dated10-05-2025',
      'Delivery Note No.-',
      'Delivery Note Date-',
      "Supplier's Ref / Ref No.-",
      'Mode/Terms of Payment30 days',
      "Buyer's Order No.-",
      'Mode of Dispatch-',
    ]);
    expect(text('[data-testid="buyer"]')).toContain('📞 Mobile/Contact: +91 9825012345');
    expect(text('[data-testid="consignee"]')).toContain('Patel Godown');
    expect(text('[data-testid="consignee"]')).toContain('Gujarat (24)');
    expect(text('[data-testid="consignee"]')).toContain('GSTIN/UIN: Unregistered');
    expect(view.text()).toContain('Bank Name: State Bank of India');
    expect(view.text()).toContain('Goods once sold will not be taken back.');
    expect(view.text()).toContain('Narration: Delivered by hand');
    expect(view.text()).toContain('For Tavrello Traders');
  });

  it('without a profile: the invoice companyInfo, else COMPANY NAME in Madhya Pradesh', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    serveProfile({ success: false, message: 'Company not found', data: null });
    await open(sale({ companyInfo: { company_name: 'Fallback Stores', state: 'Gujarat' }, state: 'Gujarat' }));
    expect(view.text()).toContain('Fallback Stores');
    // Gujarat is then the home state: the sale is local.
    expect(totalLines()).toContain('Add: Central Tax (CGST) @ 9%90.00');
    view.unmount();
    view = mount();
    await open(sale({ state: 'Kerala' }));
    expect(view.text()).toContain('COMPANY NAME');
    expect(view.text()).toContain('Madhya Pradesh (23)');
    expect(warn).toHaveBeenCalled();
  });

  it.each<[string, Record<string, unknown>, SettingsRecord, string[], string[]]>([
    ['the system narration is not printed', { narration: 'Auto-System-Entry' }, {}, [], ['Auto-System-Entry']],
    ['no consignee prints the buyer again', {}, {}, ['Same as Billed To Details', 'GSTIN/UIN: Unregistered'], []],
    ['the bank block can be switched off', {}, { print_showBank: false }, [], ["Company's Bank Details"]],
    ['a quotation is titled so', { estimate_type: 'Quotation' }, {}, ['Quotation'], ['Tax Invoice']],
    ['a purchase is a voucher', { vch_type: 'Purchase' }, {}, ['Purchase Voucher'], ['Tax Invoice']],
    ['a state outside the table prints a dash', { state: 'Dubai' }, {}, ['Dubai (-)'], []],
  ])('%s', async (_case, invoice, settings, shown, hidden) => {
    serveProfile();
    await open(sale(invoice), settings);
    for (const words of shown) expect(view.text()).toContain(words);
    for (const words of hidden) expect(view.text()).not.toContain(words);
  });

  it('shows the e-invoice block with a QR only when there is something for it', async () => {
    serveProfile();
    await open(sale());
    expect(view.container.querySelector('.ip-einvoice')).toBeNull();
    view.unmount();
    view = mount();
    await open(sale({ irn_number: 'a1b2c3', eway_bill_no: '331000123456', signed_qr_code: 'eyJhbGciOi.eyJkYXRh.c2ln' }));
    expect(text('.ip-einvoice')).toContain('IRN: a1b2c3');
    expect(text('.ip-einvoice')).toContain('E-Way Bill No: 331000123456');
    const qr = view.container.querySelector('svg.ip-qr');
    expect(qr?.getAttribute('width')).toBe('60');
    expect(qr?.querySelector('path')?.getAttribute('d')).toMatch(/^M2,2h1v1h-1z/);
  });

  it('prints A4 upright through the print dialog', async () => {
    serveProfile();
    const print = vi.fn();
    vi.stubGlobal('print', print);
    await open(sale());
    expect(text('style')).toContain('size: A4 portrait; margin: 5mm');
    await click(button(view.container, '🖨️ Print'));
    expect(print).toHaveBeenCalledOnce();
  });

  it('← Back forgets the print data', async () => {
    serveProfile();
    await open(sale());
    await click(button(view.container, '← Back'));
    expect(setPrintData).toHaveBeenCalledWith(null);
    expect(setScreen).toHaveBeenCalledWith('Back');
  });

  it.each<[string, string | null]>([
    ['a refused prompt', null],
    ['an empty answer', '  '],
  ])('a party number of 9 digits asks for one; %s sends nothing', async (_case, answer) => {
    const server = serveProfile();
    const prompt = vi.fn(() => answer);
    vi.stubGlobal('prompt', prompt);
    await open(sale({ mobile_no: '987654321' }));
    await click(button(view.container, '💬 WhatsApp'));
    expect(prompt).toHaveBeenCalledWith('📱 WhatsApp Number Missing!\n\nPlease enter WhatsApp Number for Patel Agencies:', '91');
    expect(server.requests.filter((request) => request.method === 'POST')).toEqual([]);
    expect(button(view.container, '💬 WhatsApp').disabled).toBe(false);
  });
});

describe('the voucher sheet', () => {
  it('a payment puts the party on Dr. and the cash account on Cr., on A5 across', async () => {
    serveProfile();
    await open(
      { invoice: { vch_type: 'Payment', vch_no: 'PAY/3', vch_date: '2025-07-01', ledger_name: 'Cash', party_name: 'Office Rent', total_amount: 15000.5, narration: 'July rent' } },
      { print_showLogo: true, companyLogo: 'data:image/png;base64,iVBORw0KGgo=' },
    );
    const entries = Array.from(view.container.querySelectorAll('.vs-body td:first-child .vs-entry')).map((entry) => entry.textContent);
    expect(entries).toEqual(['Dr. Office Rent', 'Cr. Cash']);
    expect(view.text()).toContain('Payment Voucher');
    expect(view.text()).toContain('Voucher No: PAY/3');
    expect(view.text()).toContain('Date: 01-07-2025');
    expect(view.text()).toContain('Madhya Pradesh');
    expect(view.text()).toContain('📞 Catalog & Orders: +91 9893012345');
    expect(view.text()).toContain('On Account Of / Narration:July rent');
    expect(text('[data-testid="amount-in-words"]')).toBe('INR FIFTEEN THOUSAND AND FIFTY PAISE ONLY');
    expect(text('.vs-amount')).toBe('₹ 15,000.50');
    expect(view.container.querySelector('.vs-logo')).not.toBeNull();
    expect(text('style')).toContain('size: A5 landscape; margin: 0');
    expect(() => button(view.container, '💬 WhatsApp')).toThrow();
    expect(button(view.container, '🖨️ Print Voucher')).toBeTruthy();
  });

  it('the narration and the logo follow their settings', async () => {
    serveProfile();
    await open(
      { invoice: { vch_type: 'Receipt', vch_no: 'R/1', total_amount: 500 } },
      { print_showTerms: false, print_showLogo: false, companyLogo: 'data:image/png;base64,iVBORw0KGgo=' },
    );
    expect(view.text()).not.toContain('On Account Of / Narration:');
    expect(view.container.querySelector('.vs-logo')).toBeNull();
    expect(view.text()).toContain('Date: -');
  });
});
