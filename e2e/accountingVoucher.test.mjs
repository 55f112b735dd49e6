// The accounting voucher screen in Chromium against the real server: F6 opens
// a receipt on its first field; a receipt settles a pending sales invoice
// through the bill-wise dialog, which takes the focus and gives it back; it
// prints as a voucher sheet and is cancelled. A saved receipt opened from the
// day book is altered in place; an item-less sale opens there in the screen
// that made it. Account fields take only ledgers.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { AccountingVoucherPage } from './support/pages/accountingVoucherPage.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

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
  const suite = browserSuite();
  const { cleanups } = suite;

  /** A company with a debtor, a bank and a sales bill S-101 of 1050 to the debtor, and its owner's token. */
  async function booksWithAnOpenBill() {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const companyName = 'Shree Ganesh Stores';
    const { companyId } = await api.createCompany({ company_name: companyName, admin_username: OWNER.username, admin_password: OWNER.password });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const ledger = (fields) => created('POST', '/api/ledgers', token, { company_id: companyId, ...fields });
    const party = await ledger({ ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh' });
    const bank = await ledger({ ledger_name: 'State Bank', group_name: 'Bank Accounts' });
    await created('POST', '/api/items', token, { company_id: companyId, item_name: 'Sugar', gst_rate: 5, unit: 'Nos', taxability_type: 'Taxable', opening_qty: 100, opening_rate: 38, opening_value: 45 });
    const partyId = party.data?.ledger_id ?? party.ledger_id;
    const bankId = bank.data?.ledger_id ?? bank.ledger_id;
    const invoice = await created('POST', '/api/vouchers/sales', token, {
      company_id: companyId, hub_id: 1, vch_type: 'Sales', vch_no: 'S-101', party_name: 'Ramesh Traders', ledger_id: partyId,
      total_amount: 1050, voucher_date: today(), narration: '', edit_vch_no: null, send_whatsapp: false,
      items: [{ item_name: 'Sugar', qty: 20, unit: 'Nos', rate: 50, tax_percent: 5, total: 1000, discount_percent: 0 }],
    });
    const invoiceNo = String(invoice.vch_no ?? invoice.data?.vch_no);
    const pendingOf = async (refNo) => {
      const answer = await created('GET', `/api/ledgers/pending-bills/${partyId}`, token);
      return Number(answer.data.find((b) => b.ref_no === refNo)?.pending ?? 0);
    };
    return { companyName, companyId, token, partyId, bankId, invoiceNo, pendingOf };
  }

  async function loggedIn(companyName) {
    const { context, page } = await newPage(suite.browser);
    cleanups.push(() => context.close());
    const dialogs = watchDialogs(page);
    await new LoginPage(page).open();
    await new LoginPage(page).login(companyName, OWNER.username, OWNER.password);
    await new HomePage(page).waitFor();
    return { page, dialogs };
  }

  it('records a receipt against a pending invoice through the bill-wise dialog, prints its sheet and cancels it', async () => {
    const { companyName, token, partyId, invoiceNo } = await booksWithAnOpenBill();
    const { page, dialogs } = await loggedIn(companyName);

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

    await voucher.openFromDaybook(receiptNo);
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

  it('alters a saved receipt opened from the day book: the update replaces it and the bill follows', async () => {
    const { companyName, companyId, token, partyId, bankId, invoiceNo, pendingOf } = await booksWithAnOpenBill();
    const saved = await created('POST', '/api/voucher/universal', token, {
      company_id: companyId, hub_id: 1, voucher_date: today(), voucher_type: 'Receipt', vch_no: '',
      debit_ledger_id: String(bankId), credit_ledger_id: String(partyId), amount: 600, taxable_amount: 600,
      narration: 'Cheque 1001', bill_references: [{ type: 'Agst Ref', ref_no: invoiceNo, amount: 600 }],
      is_optional: false, is_post_dated: false,
    });
    const { vch_no: receiptNo, unique_id: receiptId } = saved.data;
    assert.equal(await pendingOf(invoiceNo), 450);

    const { page, dialogs } = await loggedIn(companyName);
    const voucher = new AccountingVoucherPage(page);
    await voucher.openFromDaybook(receiptNo);
    assert.equal(await voucher.amount.inputValue(), '600');
    assert.equal(await voucher.narration.inputValue(), 'Cheque 1001');
    assert.equal(await voucher.number.inputValue(), receiptNo);

    // A new amount drops the old allocation; the party is a debtor, so the
    // dialog asks again, for the whole new amount.
    await voucher.enterAmount(800);
    await voucher.billDialog.waitFor();
    await voucher.allocateAgainst(invoiceNo);
    await voucher.billDialog.getByRole('button', { name: 'Done ✓' }).click();
    await voucher.narration.fill('Cheque 1001, second part added');

    const put = page.waitForRequest((request) => request.method() === 'PUT' && request.url().includes('/api/vouchers/universal/'));
    await voucher.button('💾 Update').click();
    const request = await put;
    assert.equal(new URL(request.url()).pathname, `/api/vouchers/universal/${receiptId}`, 'the day book hands over the voucher id');
    const body = request.postDataJSON();
    assert.equal(body.vch_no, receiptNo);
    assert.deepEqual(body.bill_references, [{ type: 'Agst Ref', ref_no: invoiceNo, amount: '800' }]);
    await dialogs.waitFor(1);
    assert.equal(dialogs.messages().at(-1), '✅ Receipt Updated Successfully!');
    await page.locator('main[aria-label="DaybookReport"]').first().waitFor();

    const reread = await created('GET', `/api/vouchers/${receiptId}?type=Receipt`, token);
    assert.equal(reread.data.voucher_id, saved.data.voucher_id, 'the same voucher, altered in place');
    assert.equal(reread.data.vch_no, receiptNo);
    assert.equal(Number(reread.data.total_amount), 800);
    assert.equal(reread.data.narration, 'Cheque 1001, second part added');
    assert.equal(await pendingOf(invoiceNo), 250, 'the bill is settled by the new amount');
    const book = await created('GET', `/api/reports/daybook?company_id=${companyId}&from=${today()}&to=${today()}`, token);
    assert.equal(book.entries.filter((e) => e.vch_type === 'Receipt').length, 1, 'no second receipt was made');
  });

  it('an item-less sale: the browser asks for the accounts first, the GST box adds the tax, the mode menu goes back to the item invoice', async () => {
    const { companyName, companyId, token } = await booksWithAnOpenBill();
    await created('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Consulting Fees', group_name: 'Sales Accounts', gst_rate: 18 });
    await created('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Surat Branch Bank', group_name: 'Bank Accounts', state: 'Gujarat' });
    const { page, dialogs } = await loggedIn(companyName);
    const dashboard = new DashboardPage(page);
    await page.keyboard.press('F8');
    await dashboard.waitForScreen('Sales');
    await page.getByRole('button', { name: '🔄 Change Mode' }).click();
    await page.getByRole('menuitem', { name: '📝 As Voucher (Dr/Cr)' }).click();
    await dashboard.waitForScreen('AccountingSales');
    const voucher = new AccountingVoucherPage(page);
    await voucher.waitFor();
    assert.equal(await page.locator('#acc-type').inputValue(), 'Sales');

    // Nothing is sent while an account or the amount is empty.
    const posts = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().includes('/api/voucher/universal')) posts.push(request);
    });
    await voucher.button('💾 Save').click();
    assert.notEqual(await voucher.firstAccount().evaluate((input) => input.validationMessage), '');
    assert.equal(dialogs.messages().length, 0);

    await voucher.choose(voucher.firstAccount(), 'Surat');
    await voucher.choose(voucher.secondAccount(), 'Consulting');
    await voucher.enterAmount(1000);
    const gst = page.getByRole('group', { name: 'GST' });
    // The split follows the company's state, whose profile may still be on its way on a busy machine.
    await gst.getByText('IGST (18%)').waitFor();
    assert.match(await gst.innerText(), /Auto GST \(18%\)[\s\S]*IGST \(18%\)\s*₹ 180\.00[\s\S]*Grand Total\s*₹ 1180\.00/);
    const saveRequest = page.waitForRequest((request) => request.method() === 'POST' && request.url().includes('/api/voucher/universal'));
    await voucher.button('💾 Save').click();
    const body = (await saveRequest).postDataJSON();
    assert.equal(posts.length, 1, 'only the filled-in form was sent');
    assert.deepEqual([body.amount, body.taxable_amount, body.igst_amount, body.cgst_amount, body.sgst_amount], [1180, 1000, 180, 0, 0]);
    await dialogs.waitFor(1);
    assert.equal(dialogs.messages().at(-1), '✅ Sales Saved Successfully!');

    await page.getByRole('button', { name: '🔄 Change Mode' }).click();
    const menu = page.getByRole('menu', { name: 'Select Mode (Ctrl+H)' });
    await menu.getByRole('menuitem', { name: '📦 Item Invoice' }).click();
    await dashboard.waitForScreen('Sales');
  });

  it('an item-less sale opened from the day book opens in the accounting screen, and an unchanged Update keeps its total and its bill', async () => {
    const { companyName, companyId, token } = await booksWithAnOpenBill();
    // A party whose ledger carries its GST rate, with a bill of its own.
    const kapoor = await created('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Kapoor Services', group_name: 'Sundry Debtors', gst_rate: 18 });
    const kapoorId = kapoor.data?.ledger_id ?? kapoor.ledger_id;
    await created('POST', '/api/vouchers/sales', token, {
      company_id: companyId, hub_id: 1, vch_type: 'Sales', vch_no: 'S-201', ledger_id: kapoorId, total_amount: 5000,
      voucher_date: today(), narration: '', items: [{ item_name: 'Sales Account', unit: 'L/S', rate: 5000, tax_percent: 0 }],
    });
    const ledgers = await created('GET', `/api/ledgers/all/${companyId}`, token);
    const cashId = ledgers.data.find((l) => l.ledger_name === 'Cash').ledger_id;
    const sale = await created('POST', '/api/voucher/universal', token, {
      company_id: companyId, hub_id: 1, voucher_date: today(), voucher_type: 'Sales', vch_no: 'AS-1',
      debit_ledger_id: String(cashId), credit_ledger_id: String(kapoorId), amount: 1180, taxable_amount: 1000,
      narration: 'Counter sale', bill_references: [{ type: 'Agst Ref', ref_no: 'S-201', amount: 1000 }],
      is_optional: false, is_post_dated: false,
    });
    const saleId = sale.data.unique_id;
    const pendingOfKapoor = async () => {
      const answer = await created('GET', `/api/ledgers/pending-bills/${kapoorId}`, token);
      return Number(answer.data.find((b) => b.ref_no === 'S-201')?.pending ?? 0);
    };
    assert.equal(await pendingOfKapoor(), 4000);

    const { page, dialogs } = await loggedIn(companyName);
    const voucher = new AccountingVoucherPage(page);
    await voucher.openFromDaybook('AS-1');
    await page.locator('main[aria-label="AccountingSales"]').waitFor();
    assert.equal(await voucher.amount.inputValue(), '1000', 'the amount before tax, not the taxed total');
    assert.match(await page.getByRole('group', { name: 'GST' }).innerText(), /Grand Total\s*₹ 1180\.00/);

    const put = page.waitForRequest((request) => request.method() === 'PUT' && request.url().includes('/api/vouchers/universal/'));
    await voucher.button('💾 Update').click();
    const body = (await put).postDataJSON();
    assert.deepEqual([body.amount, body.taxable_amount], [1180, 1000]);
    assert.deepEqual(body.bill_references.map((r) => [r.type, r.ref_no, Number(r.amount)]), [['Agst Ref', 'S-201', 1000]]);
    await dialogs.waitFor(1);
    assert.equal(dialogs.messages().at(-1), '✅ Sales Updated Successfully!');

    const reread = await created('GET', `/api/vouchers/${saleId}?type=Sales`, token);
    assert.equal(Number(reread.data.total_amount), 1180);
    assert.equal(Number(reread.data.taxable_amount), 1000);
    assert.equal(await pendingOfKapoor(), 4000, 'the bill stays settled');
  });

  it('accepts only ledgers of the list: typed text that names none is refused by its field, with an offer to create it', async () => {
    const { companyName } = await booksWithAnOpenBill();
    const { page, dialogs } = await loggedIn(companyName);
    await page.keyboard.press('F6');
    const voucher = new AccountingVoucherPage(page);
    await voucher.waitFor();
    const posts = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().includes('/api/voucher/universal')) posts.push(request);
    });

    await voucher.firstAccount().fill('Kash');
    // Not a party: no bill-wise dialog comes between.
    await voucher.choose(voucher.secondAccount(), 'Sales Account');
    await voucher.amount.fill('250');
    await voucher.narration.click();
    assert.equal(await voucher.firstAccount().getAttribute('aria-invalid'), 'true');
    await page.getByText('Not a ledger in the list: choose one, or ➕ Create it.').waitFor();

    dialogs.answerConfirm(false);
    await voucher.button('💾 Save').click();
    await dialogs.waitFor(1);
    assert.equal(dialogs.seen.at(-1).type, 'confirm');
    assert.equal(
      dialogs.messages().at(-1),
      'Please fill mandatory fields!\n\nAccount (Cash/Bank): "Kash" is not a ledger in the list. Choose one from the list.\n\nCreate a new ledger now?',
    );
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.testid), 'acc-first', 'the cursor goes to the field at fault');

    // Taking the offer opens the ledger master over the voucher.
    dialogs.answerConfirm(true);
    await voucher.button('💾 Save').click();
    await dialogs.waitFor(2);
    const overlay = page.getByRole('dialog', { name: 'Create Ledger' });
    await overlay.waitFor();
    await page.keyboard.press('Escape');
    await overlay.waitFor({ state: 'detached' });
    assert.equal(posts.length, 0, 'nothing was sent');

    // A ledger's whole name, typed rather than picked, is that ledger.
    await voucher.firstAccount().fill('state bank');
    await voucher.narration.click();
    const saveRequest = page.waitForRequest((request) => request.method() === 'POST' && request.url().includes('/api/voucher/universal'));
    await voucher.button('💾 Save').click();
    await saveRequest;
    await dialogs.waitFor(3);
    assert.equal(dialogs.messages().at(-1), '✅ Receipt Saved Successfully!');
  });

  it('opens on its first field; the bill-wise dialog takes the focus and gives it back to what opened it', async () => {
    const { companyName } = await booksWithAnOpenBill();
    const { page } = await loggedIn(companyName);
    const focused = () => page.evaluate(() => {
      const element = document.activeElement;
      return element?.dataset.testid || element?.id || element?.getAttribute('aria-label') || element?.textContent?.trim() || element?.tagName;
    });
    await page.keyboard.press('F6');
    const voucher = new AccountingVoucherPage(page);
    await voucher.waitFor();
    await page.waitForFunction(() => document.activeElement?.dataset.testid === 'acc-first');

    await voucher.choose(voucher.firstAccount(), 'State Bank');
    await voucher.choose(voucher.secondAccount(), 'Ramesh');
    // Enter in the amount asks for the bills by itself.
    await voucher.enterAmount(600);
    await voucher.billDialog.waitFor();
    assert.equal(await focused(), 'Type of Ref', 'the dialog starts on its first field');
    // Tab goes round inside the dialog, never to the page under it.
    for (let step = 0; step < 8; step += 1) {
      await page.keyboard.press('Tab');
      assert.equal(await voucher.billDialog.evaluate((dialog) => dialog.contains(document.activeElement)), true);
    }
    await voucher.allocateAgainst('S-101');
    await voucher.allocateAmount(400);
    await voucher.billDialog.getByRole('button', { name: 'Done ✓' }).click();
    await voucher.billDialog.waitFor({ state: 'detached' });
    // Enter had moved the cursor on from the amount to the next control; it
    // is back there, not lost to the page.
    const billWise = page.getByRole('button', { name: /🔗 Adjust Bill-wise Details/ });
    assert.match(await focused(), /🔗 Adjust Bill-wise Details/);

    // Passing through the amount again keeps the allocation that was left
    // short on purpose (asking again would replace it by one row of the
    // whole amount).
    await voucher.amount.focus();
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => document.activeElement?.textContent?.includes('Adjust Bill-wise Details'));

    // Opened by its button, the dialog hands the focus back to the button.
    await billWise.click();
    await voucher.billDialog.waitFor();
    assert.equal(await voucher.billDialog.getByRole('textbox', { name: 'Amount (₹)' }).inputValue(), '400');
    assert.equal(await voucher.billDialog.evaluate((dialog) => dialog.contains(document.activeElement)), true);
    await page.keyboard.press('Escape');
    await voucher.billDialog.waitFor({ state: 'detached' });
    assert.match(await focused(), /🔗 Adjust Bill-wise Details/);
    await voucher.title.waitFor();
  });
});
