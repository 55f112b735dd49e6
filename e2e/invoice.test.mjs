// The invoice entry screen in Chromium against the real accounting server: a
// sales invoice typed with the keyboard alone, opened again from the day book,
// printed, altered; another cancelled; a purchase with the supplier's bill
// number; and the negative stock warning and its blocked variant.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { DaybookPage, InvoicePage } from './support/pages/invoicePage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 180_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };

/** A call to the server from the test itself, with the owner's token. */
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

/** The masters every scenario uses: a customer and a supplier in the home state, freight, two stocked items. */
async function createMasters(companyId, token) {
  const ledger = (fields) => created('POST', '/api/ledgers', token, { company_id: companyId, ...fields });
  await ledger({ ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh', city: 'Indore', mobile_no: '' });
  await ledger({ ledger_name: 'Mehta Suppliers', group_name: 'Sundry Creditors', state: 'Madhya Pradesh' });
  await ledger({ ledger_name: 'Freight Charges', group_name: 'Indirect Incomes', gst_rate: 0 });
  const item = (fields) => created('POST', '/api/items', token, { company_id: companyId, taxability_type: 'Taxable', unit: 'Nos', ...fields });
  await item({ item_name: 'Sugar', gst_rate: 5, opening_value: 45, purchase_price: 38, opening_qty: 100, opening_rate: 38 });
  await item({ item_name: 'Tea', gst_rate: 18, opening_value: 200, purchase_price: 150, opening_qty: 50, opening_rate: 150 });
}

async function daybookEntry(companyId, token, vchNo) {
  const answer = await serverCall('GET', `/api/reports/daybook?company_id=${companyId}&from=2000-04-01&to=2099-03-31`, token);
  assert.equal(answer.success, true, answer.message);
  const entries = answer.entries ?? answer.data ?? [];
  return entries.find((entry) => entry.vch_no === vchNo);
}

describe('invoice entry', { timeout: TEST_LIMIT_MS * 4 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  /** A fresh server and company with its masters, `settings` switched on, and the owner on the dashboard. */
  async function loggedIn(companyName, settings = {}) {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: companyName,
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const record = (await api.settings(companyId, token)).data;
    const saved = await api.saveSettings({ ...record, ...settings, company_id: companyId }, token);
    assert.equal(saved.success, true, saved.message);
    await createMasters(companyId, token);

    const { page, dialogs, login } = await suite.loggedInPage(companyName, OWNER);
    return { page, dialogs, companyId, token };
  }

  /** The day book from the dashboard's menu (which Back may already have opened). */
  async function openDaybook(page) {
    const dashboard = new DashboardPage(page);
    await dashboard.waitFor();
    if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
    await dashboard.chooseEntry('📅 Daybook');
    return new DaybookPage(page);
  }

  async function openScreen(page, key, screen) {
    await page.keyboard.press(key);
    const invoice = new InvoicePage(page, screen);
    await invoice.waitFor();
    return invoice;
  }

  /** Party, then Sugar × 10 and Tea × 2 and freight of 140, by keys alone. */
  async function typeSalesInvoice(invoice) {
    assert.equal(await invoice.focusedLabel(), 'Party A/c Name', 'the party field has the focus on opening');
    await invoice.typeAndChoose('Ramesh');
    assert.equal(await invoice.partyField().inputValue(), 'Ramesh Traders');
    assert.equal(await invoice.focusedLabel(), 'Item Name', 'Enter moved on to the first item');
    await invoice.typeAndChoose('Sugar');
    await invoice.enterUntil('Qty');
    await invoice.type('10');
    await invoice.enterUntil('Item Name');
    await invoice.typeAndChoose('Tea');
    await invoice.enterUntil('Qty');
    await invoice.type('2');
    await invoice.enterUntil('Ledger Name');
    await invoice.typeAndChoose('Freight');
    await invoice.enterUntil('Ledger Amount (₹)');
    await invoice.type('140');
  }

  it('a sales invoice by keyboard: next number, day book, print, alter; another cancelled', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, companyId, token } = await loggedIn('Keyboard Sales', { enableAutoRoundOff: true });

    const invoice = await openScreen(page, 'F8', 'Sales');
    const firstNo = await invoice.voucherNo();
    await typeSalesInvoice(invoice);
    // 450 + 400 of goods carry the 140 of freight in proportion: taxable 990,
    // GST 26.21 + 83.86 (each line's tax to the paisa, as the books post it),
    // split in halves with the odd paisa to CGST (a local party), 1,100.07
    // rounded to 1,100.
    assert.deepEqual(await invoice.totals(), {
      'Taxable Value:': '₹ 990.00',
      'Add: Output CGST:': '₹ 55.04',
      'Add: Output SGST:': '₹ 55.03',
      'Total GST:': '₹ 110.07',
      'Round Off:': '-0.07',
      'Grand Total:': '₹ 1,100.00',
    });
    await keepScreenshot(page, 'invoice-sales-typed');

    await invoice.saveByKeyboard();
    await dialogs.waitFor(1);
    const secondNo = await invoice.nextVoucherNo(firstNo);
    assert.notEqual(secondNo, firstNo, 'the next number is proposed');
    assert.equal(await invoice.partyField().inputValue(), '', 'the form is ready for the next invoice');
    assert.deepEqual(await invoice.lineNames(), ['']);

    // The day book knows it by its own identifier; opening it there loads it for altering.
    const entry = await daybookEntry(companyId, token, firstNo);
    assert.ok(entry?.unique_id, `the day book lists ${firstNo} with its identifier`);
    await page.keyboard.press('Escape');
    const dashboard = new DashboardPage(page);
    await (await openDaybook(page)).openVoucher(firstNo);
    const saved = new InvoicePage(page, 'Sales');
    await saved.waitFor();
    assert.equal(await saved.voucherNo(), firstNo);
    assert.equal(await saved.partyField().inputValue(), 'Ramesh Traders');
    assert.deepEqual(await saved.lineNames(), ['Sugar', 'Tea', '']);
    assert.equal((await saved.totals())['Grand Total:'], '₹ 1,100.00');

    await saved.button('🖨️ Print').click();
    const print = page.locator('main[aria-label="InvoicePrint"]');
    await print.waitFor();
    await print.getByText('INR ONE THOUSAND ONE HUNDRED ONLY').waitFor();
    assert.match(await print.textContent(), /1,100\.00/);
    await keepScreenshot(page, 'invoice-sales-print');

    // Back to the invoice, still altering: Sugar 10 → 12 is saved under the same number.
    await page.keyboard.press('Escape');
    await saved.waitFor();
    await saved.field('Qty', 0).fill('12');
    assert.equal((await saved.totals())['Grand Total:'], '₹ 1,194.00');
    const seen = dialogs.seen.length;
    await saved.button('💾 Update').click();
    const updated = await dialogs.waitFor(seen + 1);
    assert.ok(updated.length > 0);
    const altered = await serverCall('GET', `/api/vouchers/${encodeURIComponent(entry.unique_id)}?type=Sales&company_id=${companyId}`, token);
    assert.equal(altered.success, true, altered.message);
    assert.equal(Number(altered.data.total_amount ?? altered.data.grand_total), 1194);

    // The second invoice, typed again, is cancelled from its own screen.
    await page.keyboard.press('Escape');
    await dashboard.waitFor();
    if (await dashboard.menu.isVisible()) await dashboard.closeMenu();
    const another = await openScreen(page, 'F8', 'Sales');
    assert.equal(await another.voucherNo(), secondNo);
    await typeSalesInvoice(another);
    await another.saveByKeyboard();
    await dialogs.waitFor(seen + 2);
    await another.nextVoucherNo(secondNo);
    await page.keyboard.press('Escape');
    await (await openDaybook(page)).openVoucher(secondNo);
    const toCancel = new InvoicePage(page, 'Sales');
    await toCancel.waitFor();
    await toCancel.button('🚫 Cancel Vch').click();
    const question = await dialogs.waitFor(seen + 3);
    assert.match(question, new RegExp(`^⚠️ WARNING: Are you sure you want to CANCEL Voucher No: .+\\?`));
    const cancelled = await dialogs.waitFor(seen + 4);
    assert.match(cancelled, /^🚫 /);
    await dashboard.waitFor();
    const kept = await daybookEntry(companyId, token, secondNo);
    assert.ok(kept, 'a cancelled voucher keeps its number in the books');
  });

  it('a purchase invoice carries the supplier bill number and the purchase rate', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, companyId, token } = await loggedIn('Purchase Books', { darkMode: true });
    const invoice = await openScreen(page, 'F9', 'Purchase');
    const number = await invoice.voucherNo();
    await invoice.typeAndChoose('Mehta');
    await invoice.enterUntil('Supplier Bill No.');
    await invoice.type('MS/88');
    await invoice.enterUntil('Item Name');
    await invoice.typeAndChoose('Sugar');
    assert.equal(await invoice.field('Rate (₹)', 0).inputValue(), '38', 'a purchase takes the purchase price');
    await invoice.enterUntil('Qty');
    await invoice.type('5');
    assert.equal((await invoice.totals())['Add: Input CGST:'], '₹ 4.75');
    await keepScreenshot(page, 'invoice-purchase-dark');
    await invoice.button('🚚 Dispatch, Order & Consignee Details').click();
    const dispatch = page.getByRole('dialog', { name: '🚚 Dispatch, Order & Consignee Details' });
    await dispatch.getByLabel('E-Way Bill Mode').selectOption('Manual');
    await dispatch.getByLabel('E-Way Bill No.').fill('441000987654');
    await keepScreenshot(page, 'invoice-dispatch-dark');
    await dispatch.getByRole('button', { name: 'Save & Close' }).click();
    await invoice.field('Qty', 0).focus();
    await invoice.saveByKeyboard();
    await dialogs.waitFor(1);
    await invoice.nextVoucherNo(number);

    const entry = await daybookEntry(companyId, token, number);
    assert.ok(entry?.unique_id, 'the purchase is in the day book');
    const saved = await serverCall('GET', `/api/vouchers/${encodeURIComponent(entry.unique_id)}?type=Purchase&company_id=${companyId}`, token);
    assert.equal(saved.success, true, saved.message);
    assert.equal(saved.data.vendor_bill_no ?? saved.data.supplier_invoice_no, 'MS/88');
    assert.equal(saved.data.eway_bill_no, '441000987654');
  });

  for (const { blocked, message } of [
    {
      blocked: false,
      message:
        '⚠️ Warning: Negative Stock Detected!\n\nSaving this invoice will push the following items into negative stock:\n' +
        '• Tea (Stock: 50 Nos, Billing: 60 Nos)\n\nDo you still want to save this entry?',
    },
    {
      blocked: true,
      message:
        '🛑 Stock Not Available (Negative Stock Blocked)!\n\nThe following items have insufficient stock:\n' +
        "• Tea (Stock: 50 Nos, Billing: 60 Nos)\n\nThis invoice cannot be saved because 'Prevent Negative Stock' is enabled in Settings.",
    },
  ]) {
    it(`billing beyond stock ${blocked ? 'is blocked' : 'asks first'}`, { timeout: TEST_LIMIT_MS }, async () => {
      const { page, dialogs, companyId, token } = await loggedIn(blocked ? 'Stock Blocked' : 'Stock Warned', { preventNegativeStock: blocked });
      const invoice = await openScreen(page, 'F8', 'Sales');
      const number = await invoice.voucherNo();
      await invoice.typeAndChoose('Ramesh');
      await invoice.typeAndChoose('Tea');
      await invoice.enterUntil('Qty');
      await invoice.type('60');
      dialogs.answerConfirm(false);
      await invoice.saveByKeyboard();
      assert.equal(await dialogs.waitFor(1), message);
      assert.equal(dialogs.seen[0].type, blocked ? 'alert' : 'confirm');
      // Nothing was saved: the same number, the same lines, nothing in the day book.
      assert.equal(await invoice.voucherNo(), number);
      assert.deepEqual(await invoice.lineNames(), ['Tea', '']);
      assert.equal(await daybookEntry(companyId, token, number), undefined);
    });
  }
});
