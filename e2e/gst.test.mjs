// The GST returns screen in Chromium against the real accounting server: a
// registered company in Madhya Pradesh sells twice to a registered buyer in
// Maharashtra and buys once from a supplier at home, all through the server's
// own invoice call; the screen's GSTR-1 and GSTR-3B figures, a drill-down to
// the sales invoice and back, and the GSTR-1 portal file as saved.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { GstReportsPage } from './support/pages/gstPage.mjs';
import { InvoicePage } from './support/pages/invoicePage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 120_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = { name: 'Sharma Traders Bhopal', gstin: '23AABCS1234K1ZO' };
const BUYER = { name: 'Mehta Distributors', gstin: '27AABCM5678L1ZW' };
const SUPPLIER = { name: 'Gupta Wholesale', gstin: '23AABCG4321M1ZU' };
const JUNE = { from: '2025-06-01', to: '2025-06-30' };

async function created(method, path, token, body) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  const answer = await response.json();
  assert.equal(answer.success, true, `${path}: ${answer.message}`);
  return answer;
}

/** One invoice of goods through the entry screen's own call; answers its number. */
async function saveInvoice(companyId, token, { vch_type, party, date, lines, total, ...extra }) {
  const answer = await created('POST', '/api/vouchers/sales', token, {
    company_id: companyId,
    vch_type,
    vch_no: '',
    party_name: party,
    total_amount: total,
    voucher_date: date,
    narration: '',
    edit_vch_no: null,
    items: lines.map(([item_name, qty, rate, tax_percent]) => ({ item_name, qty, rate, tax_percent, total: qty * rate, unit: 'Nos', discount_percent: 0 })),
    ...extra,
  });
  return answer.data?.vch_no ?? answer.vch_no;
}

/** Two sales to the buyer in Maharashtra (IGST), a purchase from the supplier at home (CGST and SGST). */
async function writeBooks(companyId, token) {
  const ledger = (fields) => created('POST', '/api/ledgers', token, { company_id: companyId, ...fields });
  await ledger({ ledger_name: BUYER.name, group_name: 'Sundry Debtors', state: 'Maharashtra', gstin: BUYER.gstin });
  await ledger({ ledger_name: SUPPLIER.name, group_name: 'Sundry Creditors', state: 'Madhya Pradesh', gstin: SUPPLIER.gstin });
  const item = (fields) =>
    created('POST', '/api/items', token, { company_id: companyId, taxability_type: 'Taxable', unit: 'Nos', opening_qty: 100, ...fields });
  await item({ item_name: 'Tea', gst_rate: 18, hsn_code: '0902', opening_rate: 80, opening_value: 100 });
  await item({ item_name: 'Sugar', gst_rate: 5, hsn_code: '1701', opening_rate: 40, opening_value: 50 });

  const first = await saveInvoice(companyId, token, { vch_type: 'Sales', party: BUYER.name, date: '2025-06-05', lines: [['Tea', 10, 100, 18]], total: 1180 });
  const second = await saveInvoice(companyId, token, { vch_type: 'Sales', party: BUYER.name, date: '2025-06-12', lines: [['Sugar', 20, 50, 5]], total: 1050 });
  await saveInvoice(companyId, token, {
    vch_type: 'Purchase',
    party: SUPPLIER.name,
    date: '2025-06-08',
    lines: [['Tea', 5, 80, 18]],
    total: 472,
    supplier_invoice_no: 'GW-311',
    vendor_bill_no: 'GW-311',
    vendor_bill_date: '2025-06-07',
  });
  return [first, second];
}

describe('GST returns', { timeout: TEST_LIMIT_MS * 2 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  it('GSTR-1 of a month: B2B figures, a sale opened and back, GSTR-3B per head, the portal file', { timeout: TEST_LIMIT_MS }, async () => {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: COMPANY.name,
      gstin: COMPANY.gstin,
      state: 'Madhya Pradesh',
      books_begin_from: '2025-04-01',
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const [firstSale, secondSale] = await writeBooks(companyId, token);

    const { page, dialogs, login } = await suite.loggedInPage(COMPANY.name, OWNER);

    const gst = new GstReportsPage(page);
    await gst.openByKey();
    assert.equal(await gst.heading(), 'GSTR-1: Outward Supplies');
    await gst.search(JUNE.from, JUNE.to);
    assert.match(await gst.screen.innerText(), /FY: 2025-26/);

    // Both sales are B2B with IGST only: 1000 at 18% and 1000 at 5%.
    await gst.openSection('B2B');
    assert.deepEqual(await gst.sectionFigures('B2B'), ['2', '2,000.00', '230.00', '-', '-', '230.00', '2,230.00']);
    assert.deepEqual((await gst.sectionFigures('B2CS'))[0], '-');
    assert.deepEqual(await gst.documentNumbers(), [firstSale, secondSale]);
    const firstRow = await gst.documentRow(firstSale).locator('td').allInnerTexts();
    assert.deepEqual(firstRow, ['05-06-2025', firstSale, BUYER.name, BUYER.gstin, '1,000.00', '180.00', '0.00', '0.00', '1,180.00']);
    await keepScreenshot(page, 'gst-gstr1');

    // The invoice opens with its number; Escape comes back to the same month.
    await gst.documentRow(firstSale).click();
    const sale = new InvoicePage(page, 'Sales');
    await sale.waitFor();
    assert.equal(await sale.voucherNo(), firstSale);
    assert.equal(await gst.dashboard.session('erp_dash_from'), JUNE.from);
    await page.keyboard.press('Escape');
    await gst.waitFor();
    assert.deepEqual(await gst.range(), [JUNE.from, JUNE.to]);
    await gst.sectionRow('B2B').getByText('2,230.00').waitFor();

    // GSTR-3B: 230 of IGST is owed, no CGST or SGST; the purchase's CGST and
    // SGST credit (36 each) has nothing of its own head to pay, so it pays IGST.
    await gst.chooseTab('GSTR-3B');
    await gst.screen.getByText('GSTR-3B: Monthly Return').waitFor();
    await gst.button('📄 Download JSON').waitFor();
    assert.deepEqual(await gst.netPayable(), ['Net Tax Payable (3.1 - 4)', '', '₹ 158.00', '₹ 0.00', '₹ 0.00', '0.00', '₹ 158.00']);
    assert.deepEqual(await gst.setOffRow('igst'), ['IGST', '230.00', '0.00', '36.00', '36.00', '158.00']);
    assert.deepEqual(await gst.setOffRow('cgst'), ['CGST', '0.00', '0.00', '0.00', '—', '0.00']);
    assert.deepEqual(await gst.setOffRow('total'), ['Total', '230.00', '0.00', '36.00', '36.00', '₹ 158.00']);
    await keepScreenshot(page, 'gst-gstr3b');

    // GSTR-2A/2B: the purchase by the supplier's own bill, our number beside it.
    await gst.chooseTab('GSTR-2A/2B');
    await gst.screen.getByText('GSTR-2A / 2B: Inward Supplies').waitFor();
    const inward = await gst.documentRows().first().locator('td').allInnerTexts();
    assert.match(inward[0], /^0?7[-/]0?6[-/]2025$/);
    assert.equal(inward[1], 'GW-311');
    assert.notEqual(inward[2], 'GW-311');
    assert.match(inward[2], /\S/);
    assert.equal(inward[3], SUPPLIER.name);
    await gst.chooseTab('GSTR-1');
    await gst.button('⬇️ Download JSON').waitFor();

    // The portal file, saved as the server wrote it.
    const file = await gst.download('⬇️ Download JSON');
    assert.equal(dialogs.messages().at(-1), '⏳ Generating GSTR1 JSON... Please wait.');
    assert.match(file.name, /^GST_Return_GSTR1_\d+\.json$/);
    const portalFile = JSON.parse(file.text);
    assert.equal(portalFile.gstin, COMPANY.gstin);
    assert.equal(portalFile.fp, '062025');
    assert.ok(Array.isArray(portalFile.b2b), 'the file has a b2b section');
    assert.deepEqual(portalFile.b2b.map((receiver) => receiver.ctin), [BUYER.gstin]);
    assert.deepEqual(portalFile.b2b[0].inv.map((invoice) => invoice.inum).sort(), [firstSale, secondSale].sort());
  });
});
