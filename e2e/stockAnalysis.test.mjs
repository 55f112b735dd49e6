// Stock aging, batch expiry, the item-wise sales register and the MIS in
// Chromium against the real accounting server. The books are written through
// the invoice call with dates counted back from today, since the reports age
// stock and batches against today.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { ExpiryPage, ItemWiseSalesPage, MisPage, StockAgingPage } from './support/pages/analysisPages.mjs';

const TEST_LIMIT_MS = 150_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };

function isoDaysAgo(days) {
  const day = new Date();
  day.setDate(day.getDate() - days);
  return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
}

function yearMonthFromNow(months) {
  const day = new Date();
  day.setDate(1);
  day.setMonth(day.getMonth() + months);
  return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}`;
}

function financialYearOf(iso) {
  const [year, month] = iso.split('-').map(Number);
  const start = month >= 4 ? year : year - 1;
  return `${start}-${String((start + 1) % 100).padStart(2, '0')}`;
}

/** Escape until the dashboard shows (each press goes one screen back). */
async function backToDashboard(page) {
  const home = new HomePage(page);
  for (let press = 0; press < 4 && !(await home.home.isVisible()); press += 1) {
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
  }
  await home.waitFor();
}

/** A company whose owner is logged in on a fresh page; the token for API steps. */
async function openCompany(suite, cleanups, name, settings) {
  const server = await startAccountingServer();
  cleanups.push(() => server.stop());
  const booksBegin = `${new Date().getFullYear() - 2}-04-01`;
  const { companyId } = await api.createCompany({ company_name: name, books_begin_from: booksBegin, admin_username: OWNER.username, admin_password: OWNER.password });
  const token = await api.login(OWNER.username, OWNER.password, companyId);
  const current = (await api.settings(companyId, token)).data ?? {};
  const saved = await api.saveSettings({ ...current, ...settings, company_id: companyId }, token);
  assert.equal(saved.success, true, saved.message);
  await api.send('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Gupta Wholesale', group_name: 'Sundry Creditors' });
  await api.send('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Agarwal Kirana', group_name: 'Sundry Debtors' });
  const { context, page, pageErrors } = await newPage(suite.browser);
  cleanups.push(async () => {
    await context.close();
    assert.deepEqual(pageErrors, [], 'the page threw');
  });
  const dialogs = watchDialogs(page);
  const invoice = (vch_type, party_name, voucher_date, item, qty, rate, extra = {}) =>
    api.send('POST', '/api/vouchers/sales', token, {
      company_id: companyId,
      vch_type,
      vch_no: '',
      party_name,
      voucher_date,
      total_amount: qty * rate,
      narration: '',
      edit_vch_no: null,
      items: [{ item_name: item, qty, unit: 'Nos', rate, tax_percent: 0, discount_percent: 0, total: qty * rate, ...extra }],
    });
  const login = async () => {
    const screen = new LoginPage(page);
    await screen.open();
    await screen.login(name, OWNER.username, OWNER.password);
    await new HomePage(page).waitFor();
  };
  return { companyId, token, page, dialogs, invoice, login };
}

describe('stock analysis and sales analysis', { timeout: TEST_LIMIT_MS * 3 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  it('ages an item by FIFO under the day limits typed, opens its ledger, and highlights a batch about to expire', { timeout: TEST_LIMIT_MS }, async () => {
    const book = await openCompany(suite, cleanups, 'Agarwal Aging Indore', {
      enableStockAging: true,
      enableBatchAndExpiry: true,
      stockValuationMethod: 'FIFO',
    });
    await api.send('POST', '/api/items', book.token, { company_id: book.companyId, item_name: 'Basmati Rice', gst_rate: 0 });
    await api.send('POST', '/api/items', book.token, { company_id: book.companyId, item_name: 'Cough Syrup', gst_rate: 0, unit: 'Btl' });
    // FIFO leaves 8 of the receipt 50 days old and all 10 of the one 20 days old.
    await book.invoice('Purchase', 'Gupta Wholesale', isoDaysAgo(100), 'Basmati Rice', 10, 100);
    await book.invoice('Sales', 'Agarwal Kirana', isoDaysAgo(70), 'Basmati Rice', 4, 150);
    await book.invoice('Purchase', 'Gupta Wholesale', isoDaysAgo(50), 'Basmati Rice', 10, 110);
    await book.invoice('Purchase', 'Gupta Wholesale', isoDaysAgo(20), 'Basmati Rice', 10, 120);
    await book.invoice('Sales', 'Agarwal Kirana', isoDaysAgo(10), 'Basmati Rice', 8, 150);
    await book.invoice('Purchase', 'Gupta Wholesale', isoDaysAgo(5), 'Cough Syrup', 12, 40, { batch_no: 'SYR-SOON', expiry_date: yearMonthFromNow(0) });
    await book.invoice('Purchase', 'Gupta Wholesale', isoDaysAgo(5), 'Cough Syrup', 6, 50, { batch_no: 'SYR-SAFE', expiry_date: yearMonthFromNow(14) });
    await book.login();

    const aging = new StockAgingPage(book.page);
    await aging.open('Stock Aging');
    assert.equal(await aging.title(), '🕰️ Stock Aging Report');
    assert.deepEqual(await aging.columns(), ['Item Name', '0-30 Days', '31-60 Days', '61-90 Days', '> 90 Days (Dead)', 'Total Qty', 'Value (₹)']);
    assert.deepEqual((await aging.lineOf('Basmati Rice', '18.00')).slice(1), ['10.00', '8.00', '-', '-', '18.00', '2,080.00']);
    assert.match(await aging.valuation(), /Total Inventory Valuation \(FIFO\):\s*₹ 2,860\.00/);

    await aging.setDays(15, 45, 120);
    assert.deepEqual((await aging.columns()).slice(1, 5), ['0-15 Days', '16-45 Days', '46-120 Days', '> 120 Days (Dead)']);
    const moved = await aging.table.locator('tbody tr.data-row').filter({ hasText: 'Basmati Rice' }).first();
    await book.page.waitForFunction(
      (row) => row && row.querySelectorAll('td')[2]?.innerText === '10.00' && row.querySelectorAll('td')[3]?.innerText === '8.00',
      await moved.elementHandle(),
      { timeout: 15_000 },
    );
    assert.deepEqual((await aging.lineOf('Basmati Rice', '18.00')).slice(1, 5), ['-', '10.00', '8.00', '-']);
    await keepScreenshot(book.page, 'stock-aging');

    const ledger = await aging.openItem('Basmati Rice');
    assert.equal(await aging.title(), '🕰️ ITEM LEDGER: Basmati Rice');
    assert.equal(ledger.at(-1).at(-1), '18.00');

    const expiry = new ExpiryPage(book.page);
    await backToDashboard(book.page);
    await expiry.open('Batch Expiry Report');
    const rows = await expiry.rows();
    assert.deepEqual(rows.map((cells) => cells[1]), ['SYR-SOON', 'SYR-SAFE']);
    const soon = expiry.rowOf('SYR-SOON');
    assert.match(await soon.getAttribute('class'), /is-expiring/);
    assert.match(await soon.locator('.expiry-status').innerText(), /^Expiring in \d+ Days$/);
    assert.equal((await soon.locator('td').allInnerTexts())[3], '12.00 Btl');
    assert.match(await expiry.rowOf('SYR-SAFE').locator('.expiry-status').innerText(), /^Safe \(\d+ Days Left\)$/);
    await expiry.filter('Expiring Soon (<30 Days)');
    assert.deepEqual((await expiry.rows()).map((cells) => cells[1]), ['SYR-SOON']);
    await keepScreenshot(book.page, 'batch-expiry');
  });

  it('corrects a quantity in the item-wise register, reopens the invoice with it, and charts two years in the MIS', { timeout: TEST_LIMIT_MS }, async () => {
    const book = await openCompany(suite, cleanups, 'Agarwal Sales Indore', {});
    await api.send('POST', '/api/items', book.token, { company_id: book.companyId, item_name: 'Basmati Rice', gst_rate: 0, opening_qty: '100', opening_rate: 300 });
    const lastYear = isoDaysAgo(365);
    const today = isoDaysAgo(0);
    await book.invoice('Sales', 'Agarwal Kirana', lastYear, 'Basmati Rice', 2, 500);
    const sale = await book.invoice('Sales', 'Agarwal Kirana', today, 'Basmati Rice', 4, 500);
    await book.login();

    const register = new ItemWiseSalesPage(book.page);
    await register.open('Item-wise Sales Register');
    await register.setRange(today, today);
    const before = await register.cellsOf(sale.vch_no, 'Basmati Rice');
    assert.deepEqual([before[5], before[8], before[11].split('\n')[0].trim()], ['4', '2,000.00', '2,000.00']);
    const alerts = book.dialogs.seen.length;
    await register.correctQuantity(sale.vch_no, 'Basmati Rice', 3);
    assert.equal(await book.dialogs.waitFor(alerts + 1), '✅ डेटा अपडेट हो गया है!');
    await book.page.waitForFunction(
      () => [...document.querySelectorAll('main[aria-label="ItemWiseSalesReport"] tbody tr.data-row td:nth-child(6)')].some((cell) => cell.innerText === '3'),
      undefined,
      { timeout: 15_000 },
    );
    const after = await register.cellsOf(sale.vch_no, 'Basmati Rice');
    assert.equal(after[8], '1,500.00');
    await keepScreenshot(book.page, 'item-wise-sales');

    const mis = new MisPage(book.page);
    await backToDashboard(book.page);
    await mis.open('Comparative MIS');
    await mis.waitForTable();
    await mis.showYears('Last 3 Years');
    const [previous, current] = [financialYearOf(lastYear), financialYearOf(today)];
    const columns = await mis.yearColumns();
    assert.ok(columns.includes(`FY ${previous}`) && columns.includes(`FY ${current}`), columns.join(' | '));
    const legend = await mis.chartLegend();
    assert.deepEqual(legend.slice(-2).map((text) => text.trim()), [`FY ${previous}`, `FY ${current}`]);
    const bars = await mis.barLabels('Sales');
    assert.ok(bars.includes(`Sales FY ${previous}: ₹1,000.00`), bars.join(' | '));
    assert.ok(bars.includes(`Sales FY ${current}: ₹1,500.00`), bars.join(' | '));
    const heights = await mis.barHeights('Sales');
    assert.ok(heights.at(-1) > heights.at(-2), `the later year's bar is the taller: ${heights}`);
    const sales = await mis.rowOf('Sales (Revenue)');
    assert.equal(sales[columns.indexOf(`FY ${current}`)], '1,500.00');
    await keepScreenshot(book.page, 'comparative-mis');

    // The invoice, opened from its bill number, shows the corrected quantity.
    await backToDashboard(book.page);
    await register.open('Item-wise Sales Register');
    await register.setRange(today, today);
    await register.cellsOf(sale.vch_no, 'Basmati Rice');
    await register.openBill(sale.vch_no);
    await register.dashboard.waitForScreen('Sales');
    const invoice = book.page.locator('main[aria-label="Sales"]').first();
    await book.page.waitForFunction(
      () => document.querySelector('main[aria-label="Sales"] input[aria-label="Qty"]')?.value === '3',
      undefined,
      { timeout: 15_000 },
    );
    assert.equal(await invoice.locator('input[aria-label="Voucher No."]').inputValue(), sale.vch_no);
  });
});
