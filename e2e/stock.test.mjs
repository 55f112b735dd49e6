// The stock summary and an item ledger in Chromium against the real
// accounting server, over a small book written through the invoice call:
// opening stock, a purchase, a sale and a customer's return.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { StockSummaryPage } from './support/pages/stockPages.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 120_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = 'Agarwal Stock Indore';
const YEAR = { from: '2025-04-01', to: '2026-03-31' };

async function serverCall(method, path, token, json) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(json),
  });
  const body = await response.json();
  if (!body.success) throw new Error(`${method} ${path}: ${body.message}`);
  return body.data;
}

/** Rice: 100 opening, 100 bought, 120 sold, 5 returned; dal: 50 opening, untouched. */
async function writeBook(companyId, token) {
  await serverCall('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Gupta Wholesale', group_name: 'Sundry Creditors' });
  await serverCall('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Agarwal Kirana', group_name: 'Sundry Debtors' });
  await serverCall('POST', '/api/items', token, { company_id: companyId, item_name: 'Basmati Rice 5kg', gst_rate: 5, opening_qty: '100', opening_rate: 400 });
  await serverCall('POST', '/api/items', token, { company_id: companyId, item_name: 'Toor Dal 1kg', gst_rate: 5, opening_qty: '50', opening_rate: 100 });
  const invoice = (vch_type, party_name, voucher_date, qty, rate) =>
    serverCall('POST', '/api/vouchers/sales', token, {
      company_id: companyId,
      vch_type,
      vch_no: '',
      party_name,
      voucher_date,
      total_amount: Math.round(qty * rate * 105) / 100,
      narration: '',
      edit_vch_no: null,
      items: [{ item_name: 'Basmati Rice 5kg', qty, unit: 'Nos', rate, tax_percent: 5, discount_percent: 0, total: qty * rate }],
    });
  await invoice('Purchase', 'Gupta Wholesale', '2025-04-10', 100, 500);
  await invoice('Sales', 'Agarwal Kirana', '2025-04-20', 120, 700);
  await invoice('Credit Note', 'Agarwal Kirana', '2025-07-05', 5, 700);
}

describe('stock summary', { timeout: TEST_LIMIT_MS * 2 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  it('items, groups and an item ledger with its running balance; a movement opens its voucher', { timeout: TEST_LIMIT_MS }, async () => {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: COMPANY,
      books_begin_from: YEAR.from,
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    await writeBook(companyId, await api.login(OWNER.username, OWNER.password, companyId));
    const { context, page, pageErrors } = await newPage(suite.browser);
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    watchDialogs(page);
    const login = new LoginPage(page);
    await login.open();
    await login.login(COMPANY, OWNER.username, OWNER.password);
    await new HomePage(page).waitFor();

    const stock = new StockSummaryPage(page);
    await stock.openFromDashboard();
    assert.equal(await stock.title(), '📦 Stock Summary (Items)');
    await stock.fetch(YEAR.from, YEAR.to);
    const rows = await stock.summaryRows();
    const byName = Object.fromEntries(rows.map((cells) => [cells[0], cells.slice(-4)]));
    assert.deepEqual(byName['Basmati Rice 5kg'], ['100.00', '105.00', '120.00', '85.00']);
    assert.deepEqual(byName['Toor Dal 1kg'], ['50.00', '-', '-', '50.00']);
    assert.deepEqual((await stock.footer()).slice(-4), ['150.00', '105.00', '120.00', '135.00']);
    await keepScreenshot(page, 'stock-summary-items');

    await stock.showView('Groups');
    assert.deepEqual((await stock.summaryRows()).map((cells) => [cells[0], cells.at(-1)]), [['📁 Primary', '135.00']]);
    await stock.showView('Items');

    await stock.openItem('Basmati Rice 5kg');
    assert.equal(await stock.title(), 'ITEM LEDGER: Basmati Rice 5kg');
    const ledger = await stock.ledgerRows();
    assert.deepEqual(ledger[0], ['-', 'Opening Balance', '-', '-', '100.00', '-', '100.00']);
    assert.deepEqual(
      ledger.slice(1).map((cells) => [cells[0], cells[1], cells[2], cells[4], cells[5], cells[6]]),
      [
        ['10-04-2025', 'Gupta Wholesale', 'Purchase', '100.00', '-', '200.00'],
        ['20-04-2025', 'Agarwal Kirana', 'Sales', '-', '120.00', '80.00'],
        ['05-07-2025', 'Agarwal Kirana', 'Credit Note', '5.00', '-', '85.00'],
      ],
    );
    await keepScreenshot(page, 'stock-item-ledger');

    await stock.openMovement(ledger[1][3]);
    await stock.dashboard.waitForScreen('Purchase');
  });
});
