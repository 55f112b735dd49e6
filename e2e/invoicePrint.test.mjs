// The invoice print in Chromium against the real accounting server: a sales
// invoice to a party in another state, saved through the API, opened from the
// day book and printed; the figures, the words, the state codes and the QR;
// the web view's print call with its A4 page rule and what print media hide;
// and the WhatsApp send, which the server refuses without a gateway.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import qrcodegen from 'nayuki-qr-code-generator';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { DaybookPage, InvoicePage } from './support/pages/invoicePage.mjs';
import { jpegSize, PrintPage } from './support/pages/printPage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 180_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = {
  company_name: 'Narmada Print House',
  address: '14, Siyaganj Main Road, Indore',
  state: 'Madhya Pradesh',
  gstin: '23AAKFN1234M1ZA',
  email: 'accounts@narmada.test',
  bank_name: 'State Bank of India',
  account_no: '30211458796',
  ifsc_code: 'SBIN0030411',
};
// The e-invoice portal's signed QR is a long signed text; this stands in for one.
const SIGNED_QR = `eyJhbGciOiJSUzI1NiJ9.${'eyJTZWxsZXJHc3RpbiI6IjIzQUFLRk4xMjM0TTFaOCJ9'.repeat(6)}.c2lnbmF0dXJl`;

/** Today as the page's day book and period see it (the local calendar day). */
function today() {
  const now = new Date();
  const two = (value) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

async function serverCall(method, path, token, body) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return response.json();
}

async function created(method, path, token, body) {
  const answer = await serverCall(method, path, token, body);
  assert.equal(answer.success, true, `${path}: ${answer.message}`);
  return answer;
}

/** A party in Gujarat with a 9-digit mobile, two taxed items and freight; then one invoice of them. */
async function saveInterstateInvoice(companyId, token) {
  const ledger = (fields) => created('POST', '/api/ledgers', token, { company_id: companyId, ...fields });
  const party = await ledger({
    ledger_name: 'Patel Agencies',
    group_name: 'Sundry Debtors',
    address: 'Station Road, Anand',
    state: 'Gujarat',
    gstin: '24AABCP4321K1ZN',
    mobile_no: '982501122',
  });
  await ledger({ ledger_name: 'Freight Charges', group_name: 'Indirect Incomes', gst_rate: 0 });
  const item = (fields) => created('POST', '/api/items', token, { company_id: companyId, taxability_type: 'Taxable', unit: 'Nos', ...fields });
  await item({ item_name: 'Sugar', gst_rate: 5, opening_value: 45, opening_qty: 100, opening_rate: 38, hsn_code: '1701' });
  await item({ item_name: 'Tea', gst_rate: 18, opening_value: 200, opening_qty: 50, opening_rate: 150, hsn_code: '0902' });

  const answer = await created('POST', '/api/vouchers/sales', token, {
    company_id: companyId,
    hub_id: 1,
    vch_type: 'Sales',
    vch_no: '',
    party_name: 'Patel Agencies',
    ledger_id: party.data?.ledger_id ?? party.ledger_id ?? null,
    vendor_bill_no: '',
    supplier_invoice_no: '',
    vendor_bill_date: today(),
    gst_no: '24AABCP4321K1ZN',
    // 450 and 400 of goods carry the 140 of freight: taxable 990, IGST 26.21 + 83.86,
    // saved unrounded (the print rounds it whatever the round-off setting says).
    total_amount: 1100.07,
    voucher_date: today(),
    dispatch_doc_no: 'DN-77',
    dispatched_through: 'VRL Logistics',
    destination: 'Anand',
    pincode: '388001',
    lr_rr_no: 'LR-55821',
    payment_terms: '30 Days',
    buyer_order_no: 'PO-2231',
    buyer_order_date: today(),
    terms_of_delivery: '',
    consignee_name: '',
    consignee_address: '',
    consignee_gstin: '',
    items: [
      { item_name: 'Sugar', description: 'Fine grain', qty: 10, unit: 'Kg', rate: 45, tax_percent: 5, total: 450, discount_percent: 0 },
      { item_name: 'Tea', description: '', qty: 2, unit: 'Pkt', rate: 200, tax_percent: 18, total: 400, discount_percent: 0 },
      { item_name: 'Freight Charges', qty: 1, unit: 'L/S', rate: 140, tax_percent: 0, total: 140, is_rcm: 0 },
    ],
    send_whatsapp: false,
    eway_bill_no: '331009876543',
    narration: 'Auto-System-Entry',
    ref_no: '',
    edit_vch_no: null,
    irn_number: '8f3c9e2a41b7d6c5e0f1a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f7',
    signed_qr_code: SIGNED_QR,
  });
  return answer.vch_no ?? answer.data?.vch_no;
}

/** The QR drawing the page should make of `text`: one unit square per dark module, two modules in. */
function expectedQr(text) {
  const code = qrcodegen.QrCode.encodeText(text, qrcodegen.QrCode.Ecc.MEDIUM);
  let path = '';
  for (let y = 0; y < code.size; y++) for (let x = 0; x < code.size; x++) if (code.getModule(x, y)) path += `M${x + 2},${y + 2}h1v1h-1z`;
  return { viewBox: `0 0 ${code.size + 4} ${code.size + 4}`, path };
}

describe('invoice print', { timeout: TEST_LIMIT_MS * 2 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  /** Server, company, the invoice saved, the owner logged in; `settings` switched on first. */
  async function invoiceSaved(settings = {}) {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({ ...COMPANY, admin_username: OWNER.username, admin_password: OWNER.password });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const record = (await api.settings(companyId, token)).data;
    const saved = await api.saveSettings({ ...record, ...settings, company_id: companyId }, token);
    assert.equal(saved.success, true, saved.message);
    const vchNo = await saveInterstateInvoice(companyId, token);
    assert.ok(vchNo, 'the server names the saved number');

    const { page, dialogs, login } = await suite.loggedInPage(COMPANY.company_name, OWNER);
    return { page, dialogs, token, vchNo };
  }

  /** Day book, the invoice opened for altering, and its "🖨️ Print". */
  async function openPrint(page, vchNo) {
    const dashboard = new DashboardPage(page);
    await dashboard.waitFor();
    if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
    await dashboard.chooseEntry('📅 Daybook');
    await new DaybookPage(page).openVoucher(vchNo);
    const invoice = new InvoicePage(page, 'Sales');
    await invoice.waitFor();
    await invoice.button('🖨️ Print').click();
    const print = new PrintPage(page);
    await print.waitFor();
    await print.waitForSeller(COMPANY.company_name);
    return print;
  }

  it('an interstate sale prints IGST, state codes, words and the QR, on A4 through the print call', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, vchNo } = await invoiceSaved();
    const print = await openPrint(page, vchNo);

    assert.equal(await print.title(), 'TAX INVOICE');
    assert.deepEqual(await print.itemRows(), [
      ['1', 'Sugar Fine grain', '1701', '10 Kg', '45.00', '450.00', '5%', '22.50', '472.50'],
      ['2', 'Tea', '0902', '2 Pkt', '200.00', '400.00', '18%', '72.00', '472.00'],
    ]);
    assert.deepEqual(await print.totals(), [
      ['Total Taxable Value:', '990.00'],
      ['Freight Charges:', '₹ 140.00'],
      ['Add: Integrated Tax (IGST) @ 5%', '26.21'],
      ['Add: Integrated Tax (IGST) @ 18%', '83.86'],
      ['Round Off:', '-0.06'],
      ['Total Amount (Net)', '₹ 1,100.00'],
    ]);
    assert.equal(await print.text('amount-in-words'), 'INR ONE THOUSAND ONE HUNDRED ONLY');
    const buyer = await print.text('buyer');
    assert.match(buyer, /PATEL AGENCIES/i);
    assert.match(buyer, /State: Gujarat \(24\)/);
    assert.match(buyer, /GSTIN\/UIN: 24AABCP4321K1ZN/);
    const sheet = await print.sheet.innerText();
    assert.match(sheet, /State: Madhya Pradesh \(23\)/);
    assert.match(sheet, /GSTIN\/UIN: 23AAKFN1234M1ZA/);
    assert.match(sheet, /E-Way Bill No: 331009876543/);
    const [year, month, day] = today().split('-');
    assert.match(sheet, new RegExp(`Invoice No\\.\\s*${vchNo.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')}\\s*Dated\\s*${day}-${month}-${year}`));
    assert.match(sheet, /Bank Name: State Bank of India/);
    assert.doesNotMatch(sheet, /Auto-System-Entry/);

    const qr = await print.qr();
    assert.ok(qr, 'the signed QR is drawn');
    assert.equal(qr.width, '60');
    assert.deepEqual({ viewBox: qr.viewBox, path: qr.path }, expectedQr(SIGNED_QR));
    await print.scrollToTop();
    await keepScreenshot(page, 'invoice-print-a4');

    await print.watchPrintCalls();
    await print.button('🖨️ Print').click();
    const calls = await print.printCalls();
    assert.equal(calls.length, 1, 'one print call');
    assert.ok(calls[0].some((rule) => /size: a4( portrait)?;/i.test(rule) && /margin: 5mm/.test(rule)), `A4 page rule in ${calls[0]}`);

    await page.emulateMedia({ media: 'print' });
    assert.equal(await print.shownInPrint('.ip-topbar'), false, 'the top bar is not printed');
    assert.equal(await print.shownInPrint('.lan-corner'), false, 'the LAN corner is not printed');
    assert.equal(await print.shownInPrint('[data-testid="invoice-sheet"]'), true);
    await page.emulateMedia({ media: 'screen' });
  });

  it('WhatsApp asks for a number the party lacks, sends the picture, and shows the server refusal', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, token, vchNo } = await invoiceSaved({ darkMode: true });
    const print = await openPrint(page, vchNo);
    await print.scrollToTop();
    await keepScreenshot(page, 'invoice-print-dark');

    const sent = page.waitForRequest((request) => request.url().endsWith('/api/smart/send-invoice-wa') && request.method() === 'POST');
    dialogs.answerPrompt('919825011223');
    const before = dialogs.seen.length;
    await print.button('💬 WhatsApp').click();
    const request = await sent;
    await dialogs.waitFor(before + 2);

    const [asked, told] = dialogs.seen.slice(before);
    assert.deepEqual(asked, {
      type: 'prompt',
      message: '📱 WhatsApp Number Missing!\n\nPlease enter WhatsApp Number for Patel Agencies:',
    });
    const body = request.postDataJSON();
    assert.deepEqual(
      { party_name: body.party_name, phone: body.phone, vch_no: body.vch_no, grand_total: body.grand_total, vch_type: body.vch_type },
      { party_name: 'Patel Agencies', phone: '919825011223', vch_no: vchNo, grand_total: 1100.07, vch_type: 'Sales' },
    );
    assert.match(request.headers().authorization, /^Bearer .+/);
    const prefix = 'data:image/jpeg;base64,';
    assert.ok(body.base64_pdf.startsWith(prefix), 'the picture is a JPEG data address');
    const picture = jpegSize(Buffer.from(body.base64_pdf.slice(prefix.length), 'base64'));
    const width = await print.sheetWidth();
    assert.ok(Math.abs(picture.width - 1.5 * width) <= 1, `the picture is 1.5 times the sheet: ${picture.width} for ${width}`);

    // Without a gateway the server refuses; the screen passes its reason on.
    const refusal = await serverCall('POST', '/api/smart/send-invoice-wa', token, { ...body });
    assert.equal(refusal.success, false);
    assert.equal(told.type, 'alert');
    assert.equal(told.message, `❌ Failed! Reason: ${refusal.message}`);
    assert.equal(await print.button('💬 WhatsApp').isEnabled(), true, 'the button is back');

    // Back leaves the print for the invoice it came from.
    await print.button('← Back').click();
    await new InvoicePage(page, 'Sales').waitFor();
  });
});
