// The accounting voucher screen in Chromium against the real server: F6 opens
// a receipt; a receipt settles a pending sales invoice through the bill-wise
// dialog; it prints as a voucher sheet and is cancelled.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, launchBrowser, newPage } from './support/browser.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { DaybookPage } from './support/pages/invoicePage.mjs';
import { AccountingVoucherPage } from './support/pages/accountingVoucherPage.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { SERVER_PORT } from './support/paths.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const OWNER = { username: 'owner', password: 'Owner-pass-1' };

function today() {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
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

describe('accounting voucher entry', { timeout: 600_000 }, () => {
  let browser;
  let staticServer;
  const cleanups = [];

  before(async () => {
    staticServer = await startStaticServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await staticServer?.close();
  });
  afterEach(async () => {
    while (cleanups.length) await cleanups.pop()();
  });

  it('records a receipt against a pending invoice through the bill-wise dialog, prints its sheet and cancels it', async () => {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const companyName = 'Shree Ganesh Stores';
    const { companyId } = await api.createCompany({ company_name: companyName, admin_username: OWNER.username, admin_password: OWNER.password });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const ledger = (fields) => created('POST', '/api/ledgers', token, { company_id: companyId, ...fields });
    const party = await ledger({ ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh' });
    await ledger({ ledger_name: 'State Bank', group_name: 'Bank Accounts' });
    await created('POST', '/api/items', token, { company_id: companyId, item_name: 'Sugar', gst_rate: 5, unit: 'Nos', taxability_type: 'Taxable', opening_qty: 100, opening_rate: 38, opening_value: 45 });
    const partyId = party.data?.ledger_id ?? party.ledger_id;
    const invoice = await created('POST', '/api/vouchers/sales', token, {
      company_id: companyId, hub_id: 1, vch_type: 'Sales', vch_no: 'S-101', party_name: 'Ramesh Traders', ledger_id: partyId,
      total_amount: 1050, voucher_date: today(), narration: '', edit_vch_no: null, send_whatsapp: false,
      items: [{ item_name: 'Sugar', qty: 20, unit: 'Nos', rate: 50, tax_percent: 5, total: 1000, discount_percent: 0 }],
    });
    const invoiceNo = invoice.vch_no ?? invoice.data?.vch_no;

    const { context, page } = await newPage(browser);
    cleanups.push(() => context.close());
    const dialogs = watchDialogs(page);
    await new LoginPage(page).open();
    await new LoginPage(page).login(companyName, OWNER.username, OWNER.password);
    await new HomePage(page).waitFor();

    await page.keyboard.press('F6');
    const voucher = new AccountingVoucherPage(page);
    await voucher.waitFor();
    assert.equal(await page.locator('#acc-type').inputValue(), 'Receipt');
    await voucher.choose(voucher.firstAccount(), 'State Bank');
    await voucher.choose(voucher.secondAccount(), 'Ramesh');
    await voucher.enterAmount(600);
    await voucher.billDialog.waitFor();
    await voucher.allocateAgainst(String(invoiceNo));
    await keepScreenshot(page, 'accounting-voucher-billwise');
    await voucher.billDialog.getByRole('button', { name: 'Done ✓' }).click();
    const receiptNo = await voucher.number.inputValue();
    await voucher.button('💾 Save').click();
    await dialogs.waitFor(1);
    assert.equal(dialogs.messages().at(-1), '✅ Receipt Saved Successfully!');

    const pending = await created('GET', `/api/ledgers/pending-bills/${partyId}`, token);
    const bill = pending.data.find((b) => b.ref_no === String(invoiceNo));
    assert.equal(Number(bill.pending), 450, 'the receipt left 450 of the invoice open');

    const openFromDaybook = async () => {
      await page.keyboard.press('Escape');
      const dashboard = new DashboardPage(page);
      await dashboard.waitFor();
      if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
      await dashboard.chooseEntry('📅 Daybook');
      await new DaybookPage(page).openVoucher(receiptNo);
      await voucher.button('💾 Update').waitFor();
    };
    await openFromDaybook();
    assert.equal(await voucher.secondAccount().inputValue(), 'Ramesh Traders');
    await voucher.button('🖨️ Print').click();
    const sheet = page.locator('body');
    await page.getByText(/Six Hundred/i).first().waitFor();
    const text = await sheet.innerText();
    assert.match(text, /State Bank/);
    assert.match(text, /Ramesh Traders/);
    await keepScreenshot(page, 'accounting-voucher-sheet');

    // Back from the sheet returns to the opened voucher.
    await page.keyboard.press('Escape');
    await voucher.button('🚫 Cancel Vch').click();
    await new DashboardPage(page).waitFor();
    assert.match(dialogs.messages().at(-1), /^🚫 /);
    const after = await created('GET', `/api/ledgers/pending-bills/${partyId}`, token);
    assert.equal(Number(after.data.find((b) => b.ref_no === String(invoiceNo)).pending), 1050, 'the cancelled receipt no longer settles the invoice');
  });
});
