// Orders and quotations in Chromium against the real accounting server: a
// sales order entered, found in the order register and printed; the invoice
// entry's Browse copies its lines, the invoice is saved and the order shows
// Completed; a quotation made into an invoice the same way.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { InvoicePage } from './support/pages/invoicePage.mjs';
import { PrintPage } from './support/pages/printPage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 180_000;
const OPEN_LIMIT_MS = 15_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };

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

/** The order entry (SalesOrder, PurchaseOrder) by its fields' captions and placeholders. */
class OrderEntryPage {
  constructor(page, screen = 'SalesOrder') {
    this.page = page;
    this.root = page.locator(`main[aria-label="${screen}"]`).first();
  }

  async waitForNumber() {
    await this.root.waitFor({ timeout: OPEN_LIMIT_MS });
    const number = this.root.getByLabel('Order No.');
    await this.page.waitForFunction((input) => input.value !== '', await number.elementHandle(), { timeout: OPEN_LIMIT_MS });
    return number.inputValue();
  }

  async choose(placeholder, text, nth = 0) {
    const field = this.root.getByPlaceholder(placeholder).nth(nth);
    await field.click();
    await field.fill(text);
    await this.root.locator('.inv-suggest-row', { hasText: text }).first().dispatchEvent('mousedown');
  }

  async fillLine(item, qty) {
    await this.choose('Search Item...', item);
    await this.root.getByLabel('Qty').first().fill(qty);
  }

  total() {
    return this.root.getByTestId('trade-total').innerText();
  }

  async save() {
    await this.root.getByRole('button', { name: /^💾 Save Sales Order/ }).click();
  }
}

/** The order register: a row by its number, its status badge and its print button. */
class OrderRegisterPage {
  constructor(page) {
    this.page = page;
    this.root = page.locator('main[aria-label="OrderRegister"]').first();
  }

  row(number) {
    return this.root.locator('tr.trade-row', { has: this.page.locator('td', { hasText: new RegExp(`^${number}$`) }) });
  }

  async status(number) {
    await this.row(number).waitFor({ timeout: OPEN_LIMIT_MS });
    return this.row(number).locator('.trade-badge').innerText();
  }
}

/** The invoice's item names once the copied lines are drawn (the alert comes before the redraw). */
async function linesOnceDrawn(page, expected) {
  await page
    .waitForFunction(
      (names) => {
        const inputs = document.querySelectorAll('main[aria-label="Sales"] input[aria-label="Item Name"]');
        return JSON.stringify(Array.from(inputs, (input) => input.value)) === JSON.stringify(names);
      },
      expected,
      { timeout: OPEN_LIMIT_MS },
    )
    .catch(() => {});
  return new InvoicePage(page, 'Sales').lineNames();
}

describe('orders and quotations', { timeout: TEST_LIMIT_MS * 3 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  async function loggedIn(companyName) {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: companyName,
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    await created('POST', '/api/ledgers', token, {
      company_id: companyId,
      ledger_name: 'Ramesh Traders',
      group_name: 'Sundry Debtors',
      state: 'Madhya Pradesh',
    });
    await created('POST', '/api/items', token, {
      company_id: companyId,
      item_name: 'Sugar',
      unit: 'Nos',
      gst_rate: 5,
      opening_value: 45,
      opening_qty: 100,
      opening_rate: 38,
    });
    const { page, dialogs } = await suite.loggedInPage(companyName, OWNER);
    return { page, dialogs, companyId, token };
  }

  /** On the sales invoice: the party, then Browse; answers the dialog. */
  async function browseFromInvoice(page) {
    await page.keyboard.press('F8');
    const invoice = new InvoicePage(page, 'Sales');
    await invoice.waitFor();
    await invoice.partyField().click();
    await invoice.typeAndChoose('Ramesh');
    await invoice.button('🔍 Browse').click();
    const dialog = page.getByRole('dialog', { name: 'Select Pending Order' });
    await dialog.waitFor({ timeout: OPEN_LIMIT_MS });
    return { invoice, dialog };
  }

  it('a sales order is entered, listed, printed, invoiced through Browse and shows Completed', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs } = await loggedIn('Order Traders');

    await page.keyboard.press('Alt+3');
    const entry = new OrderEntryPage(page);
    const orderNo = await entry.waitForNumber();
    await entry.choose('Search Party...', 'Ramesh');
    await entry.fillLine('Sugar', '10');
    // 10 × 45 = 450 and 5 % GST 22.50: 472.50 goes up to 473.
    assert.equal(await entry.total(), '₹ 473');
    await keepScreenshot(page, 'orders-sales-order');
    await entry.save();
    assert.equal(await dialogs.waitFor(1), `✅ Sales Order No. ${orderNo} saved successfully!`);

    await page.keyboard.press('Alt+O');
    const register = new OrderRegisterPage(page);
    assert.equal(await register.status(orderNo), 'Pending');
    assert.match(await register.row(orderNo).innerText(), /Ramesh Traders\s+Sugar \(10\)/);
    // Closing asks first and shows the order cancelled; reopening asks and brings it back.
    const badge = (text) => register.row(orderNo).locator('.trade-badge', { hasText: text });
    await register.row(orderNo).getByRole('button', { name: '🚫 Close' }).click();
    assert.ok((await dialogs.waitFor(2)).startsWith(`Close order ${orderNo}?`), dialogs.messages().join(' | '));
    await badge('Cancelled').waitFor({ timeout: OPEN_LIMIT_MS });
    await register.row(orderNo).getByRole('button', { name: '↩️ Reopen' }).click();
    assert.ok((await dialogs.waitFor(3)).startsWith(`Reopen order ${orderNo}?`), dialogs.messages().join(' | '));
    await badge('Pending').waitFor({ timeout: OPEN_LIMIT_MS });
    // Alt+P is the register's purchase tab here, not the proforma invoice.
    await page.keyboard.press('Alt+P');
    await register.root.getByText('No Purchase Order found for selected dates.').waitFor({ timeout: OPEN_LIMIT_MS });
    await page.keyboard.press('Alt+S');
    await register.row(orderNo).getByRole('button', { name: '🖨️ Print' }).click();
    const print = new PrintPage(page);
    await print.waitFor();
    assert.equal((await print.title()).toUpperCase(), 'SALES ORDER', 'an order prints under its own title, not as a tax invoice');
    await keepScreenshot(page, 'orders-sales-order-print');

    const { invoice, dialog } = await browseFromInvoice(page);
    await dialog.locator('tr.inv-order-row', { hasText: orderNo }).click();
    assert.equal(await dialogs.waitFor(4), `✅ Loaded from Sales Order ${orderNo}!`);
    assert.deepEqual(await linesOnceDrawn(page, ['Sugar', '']), ['Sugar', '']);
    await invoice.saveByKeyboard();
    assert.match(await dialogs.waitFor(5), /saved successfully/);

    await page.keyboard.press('Alt+O');
    assert.equal(await new OrderRegisterPage(page).status(orderNo), 'Completed');
  });

  it('a quotation is made into a sales invoice through Browse', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, companyId, token } = await loggedIn('Quote Traders');
    const ledgers = (await serverCall('GET', `/api/ledgers/all/${companyId}`, token)).data;
    const party = ledgers.find((ledger) => ledger.ledger_name === 'Ramesh Traders');
    const items = (await serverCall('GET', `/api/items/all/${companyId}`, token)).data;
    const today = new Date().toISOString().slice(0, 10);
    await created('POST', '/api/estimates', token, {
      company_id: companyId,
      estimate_type: 'Quotation',
      estimate_date: today,
      estimate_no: 'Q/001',
      ledger_id: String(party.ledger_id),
      items: [{ item_id: String(items[0].item_id), item_name: 'Sugar', qty: 4, rate: 45, tax_percent: 5 }],
      notes: 'Generated against Ref: ',
      narration: '',
    });

    const { invoice, dialog } = await browseFromInvoice(page);
    await dialog.locator('tr.inv-quotation-row', { hasText: 'Q/001' }).click();
    assert.equal(await dialogs.waitFor(1), '✅ Loaded from Quotation Q/001!');
    assert.deepEqual(await linesOnceDrawn(page, ['Sugar', '']), ['Sugar', '']);
    await invoice.saveByKeyboard();
    assert.match(await dialogs.waitFor(2), /saved successfully/);

    const quotation = await serverCall('GET', '/api/estimates/single/Q/001?type=Quotation', token);
    assert.equal(quotation.data.status, 'Converted');
    assert.match(quotation.data.converted_to[0], /^Sales /);
  });
});
