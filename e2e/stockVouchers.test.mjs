// The inventory voucher screens in Chromium against the real server: a stock
// journal moves goods from the main store to a sub-godown; a delivery note is
// saved, reduces the stock and opens from the day book; a physical count
// adjusts the stock. Stock is read back from the server (the items' stock and
// a count against the books of one hub, which the server answers "no
// adjustment" exactly when the count equals its book quantity there). A sales
// invoice that bills a delivery note, chosen on the invoice screen, moves no
// stock again, and shows the note when it is reopened.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { DaybookPage, InvoicePage } from './support/pages/invoicePage.mjs';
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

describe('inventory vouchers', { timeout: 600_000 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  /** A company with Sugar (100 in the main store at ₹38, selling at ₹45), a debtor and a sub-godown. */
  async function stockedBooks() {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const companyName = 'Shree Ganesh Stores';
    const { companyId } = await api.createCompany({ company_name: companyName, admin_username: OWNER.username, admin_password: OWNER.password });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    await created('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh' });
    const sugar = await created('POST', '/api/items', token, { company_id: companyId, item_name: 'Sugar', gst_rate: 5, unit: 'Kg', opening_qty: 100, opening_rate: 38, opening_value: 45 });
    const hubs = await created('GET', `/api/hubs/all/${companyId}`, token);
    const godown = await created('POST', '/api/hubs', token, { company_id: companyId, hub_name: 'Sub Godown', hub_type: 'Godown' });
    const sugarId = sugar.data?.item_id;
    const stockOfSugar = async () => {
      const items = await created('GET', `/api/items/all/${companyId}`, token);
      return Number(items.data.find((item) => item.item_name === 'Sugar').current_stock);
    };
    /** Whether the books hold exactly `qty` of Sugar at the hub today. */
    const holds = async (hubId, qty) => {
      const answer = await serverCall('POST', '/api/vouchers/physical-stock', token, {
        vch_date: today(), hub_id: hubId, items: [{ item_id: sugarId, physical_qty: qty }], narration: 'probe',
      });
      // A count that differs would be stored: remove it so the probe leaves nothing behind.
      if (answer.success === true) await created('DELETE', `/api/vouchers/${answer.unique_id}?company_id=${companyId}`, token);
      return answer.success === false && /No adjustments needed/.test(answer.message);
    };
    return { companyName, companyId, token, sugarId, mainHub: hubs.data[0].hub_id, godownHub: godown.data.hub_id, stockOfSugar, holds };
  }

  async function ledgerOf(books, name) {
    const ledgers = await created('GET', `/api/ledgers/all/${books.companyId}`, books.token);
    return ledgers.data.find((ledger) => ledger.ledger_name === name);
  }

  async function openDaybookVoucher(page, vchNo, vchType) {
    // Back through whatever the save opened (the registers after a journal).
    const dashboard = new DashboardPage(page);
    for (let presses = 0; presses < 3 && !(await dashboard.home.isVisible()); presses += 1) {
      const shown = await page.locator('main[aria-label]').first().getAttribute('aria-label');
      await page.keyboard.press('Escape');
      await page.waitForFunction((before) => document.querySelector('main[aria-label]')?.getAttribute('aria-label') !== before, shown);
    }
    await dashboard.waitFor();
    if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
    await dashboard.chooseEntry('📅 Daybook');
    await new DaybookPage(page).openVoucher(vchNo, vchType);
  }

  it('moves goods from the main store to a sub-godown by a stock journal, which opens from the day book', async () => {
    const books = await stockedBooks();
    const { page, dialogs } = await suite.loggedInPage(books.companyName, OWNER);

    await page.keyboard.press('Alt+j');
    await page.getByRole('heading', { name: '📦 Stock Journal' }).waitFor();
    const source = page.getByRole('region', { name: 'Source (Consumption)' });
    const destination = page.getByRole('region', { name: 'Destination (Production)' });
    await source.getByLabel('Source (Consumption) item 1').selectOption(String(books.sugarId));
    await source.getByLabel('Source (Consumption) qty 1').fill('30');
    await destination.getByLabel('Destination (Production) item 1').selectOption(String(books.sugarId));
    await destination.getByLabel('Destination (Production) qty 1').fill('30');
    await destination.getByLabel('Destination (Production) hub').selectOption({ label: 'Sub Godown' });
    assert.equal(await page.getByTestId('source-total').textContent(), 'Total Source: Qty: 30 ₹ 1,350.00');
    const vchNo = await page.locator('#sj-no').inputValue();
    await keepScreenshot(page, 'stock-journal-transfer');
    await page.getByRole('button', { name: '💾 Save Journal' }).click();
    const message = await dialogs.waitFor(1);
    assert.equal(message, `✅ Stock Journal Saved!\nVch No: ${vchNo}\nTotal Source: ₹1350\nTotal Dest: ₹1350`);

    assert.equal(await books.stockOfSugar(), 100, 'a transfer keeps the company stock');
    assert.equal(await books.holds(books.godownHub, 30), true, 'the sub-godown holds the 30 moved');
    assert.equal(await books.holds(books.mainHub, 70), true, 'the main store keeps 70');

    await openDaybookVoucher(page, vchNo);
    await page.getByRole('heading', { name: '📦 Stock Journal' }).waitFor();
    await page.waitForFunction(() => document.querySelector('#sj-no')?.value !== '' && document.querySelector('[aria-label="Source (Consumption) qty 1"]')?.value === '30');
    assert.equal(await page.getByLabel('Destination (Production) hub').inputValue(), String(books.godownHub));
  });

  it('saves a delivery note that reduces the stock and appears in the day book', async () => {
    const books = await stockedBooks();
    const { page, dialogs } = await suite.loggedInPage(books.companyName, OWNER);

    await page.keyboard.press('Alt+F8');
    await page.getByRole('heading', { name: '🚚 Delivery Note (Challan)' }).waitFor();
    await page.getByTestId('challan-party').click();
    await page.getByTestId('challan-party').fill('Ramesh');
    await page.getByRole('option', { name: /Ramesh Traders/ }).click();
    const item = page.getByRole('textbox', { name: 'Item 1', exact: true });
    await item.click();
    await item.fill('Sug');
    await page.getByRole('option', { name: /Sugar/ }).click();
    await page.getByLabel('Qty 1').fill('20');
    assert.equal(await page.getByTestId('challan-total').textContent(), 'Total Value: ₹900.00');
    const vchNo = await page.locator('#challan-no').inputValue();
    await page.getByRole('button', { name: '💾 Save Challan' }).click();
    assert.equal(await dialogs.waitFor(1), '✅ Delivery Note Saved Successfully!\n\nParty: Ramesh Traders\nTotal Value: ₹900');
    // The screen is ready for the next challan, under the next number.
    await page.waitForFunction((saved) => document.querySelector('#challan-no')?.value !== saved, vchNo);
    assert.equal(await books.stockOfSugar(), 80);

    await openDaybookVoucher(page, vchNo);
    await page.getByRole('heading', { name: '🚚 Delivery Note (Challan)' }).waitFor();
    await page.waitForFunction(() => document.querySelector('[data-testid="challan-party"]')?.value === 'Ramesh Traders');
    assert.equal(await page.getByLabel('Qty 1').inputValue(), '20');
  });

  it('bills a delivery note from the sales invoice, so its goods move once, and shows it when reopened', async () => {
    const books = await stockedBooks();
    const note = await created('POST', '/api/vouchers/challan', books.token, {
      vch_type: 'Delivery Note', vch_no: '', voucher_date: today(), party_name: 'Ramesh Traders', hub_id: books.mainHub,
      items: [{ item_name: 'Sugar', qty: 20, rate: 45, unit: 'Kg' }], narration: 'by truck',
    });
    assert.equal(await books.stockOfSugar(), 80);
    const { page, dialogs } = await suite.loggedInPage(books.companyName, OWNER);

    await page.keyboard.press('F8');
    const invoice = new InvoicePage(page, 'Sales');
    await invoice.waitFor();
    const invoiceNo = await invoice.voucherNo();
    await invoice.partyField().click();
    await invoice.typeAndChoose('Ramesh');
    await invoice.button('Browse Delivery Notes').click();
    const picker = page.getByRole('dialog', { name: 'Select Delivery Note' });
    await picker.locator('tr.inv-challan-row', { hasText: 'Sugar × 20' }).click();
    const against = invoice.root.locator('.inv-challan-ref strong');
    assert.equal(await against.textContent(), note.vch_no);
    await invoice.field('Item Name', 0).click();
    await invoice.typeAndChoose('Sugar');
    await invoice.enterUntil('Qty');
    await invoice.type('20');
    await keepScreenshot(page, 'invoice-bills-delivery-note');
    await invoice.saveByKeyboard();
    assert.match(await dialogs.waitFor(1), /saved successfully/);
    assert.equal(await books.stockOfSugar(), 80, 'the delivery note moved the goods; the invoice moves none again');
    const listed = await created('GET', `/api/challans/unbilled/Sales/${(await ledgerOf(books, 'Ramesh Traders')).ledger_id}`, books.token);
    assert.deepEqual(listed.data, [], 'the billed note is no longer offered');

    await openDaybookVoucher(page, invoiceNo, 'Sales');
    const reopened = new InvoicePage(page, 'Sales');
    await reopened.waitFor();
    await page.waitForFunction((no) => document.querySelector('.inv-challan-ref strong')?.textContent === no, note.vch_no);
  });

  it('adjusts the stock by a physical count', async () => {
    const books = await stockedBooks();
    const { page, dialogs } = await suite.loggedInPage(books.companyName, OWNER);

    await page.keyboard.press('Alt+1');
    await page.getByRole('heading', { name: '⚖️ Physical Stock' }).waitFor();
    await page.getByLabel('Item 1').selectOption(String(books.sugarId));
    await page.getByLabel('Physical 1').fill('97');
    assert.equal(await page.getByTestId('diff-1').textContent(), '-3 (Short)');
    await page.getByRole('button', { name: '💾 Save Adjustment' }).click();
    assert.match(await dialogs.waitFor(1), /^✅ Physical Stock No\. .+ saved successfully!$/);
    assert.equal(await books.stockOfSugar(), 97);
  });
});
