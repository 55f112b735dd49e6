// Manufacturing and price lists in Chromium against the real server: a
// recipe is made on the bill of materials, a production of it is saved and
// shows in the day book and moves the stock summary's quantities; a
// price list is saved for a level, and a sale to a party on that level
// proposes the level's rate.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { InvoicePage } from './support/pages/invoicePage.mjs';
import { StockSummaryPage } from './support/pages/stockPages.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const OWNER = { username: 'owner', password: 'Owner-pass-1' };

function today() {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

async function created(method, path, token, body) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  assert.equal(answer.success, true, `${path}: ${answer.message}`);
  return answer;
}

describe('manufacturing and price lists', { timeout: 600_000 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  /** A manufacturing company with Flour (100 Kg at ₹40) and Sugar (100 Kg at ₹50), a Cake to make, and a Wholesale buyer. */
  async function bakery(settings = {}) {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const companyName = 'Annapurna Bakers';
    const { companyId } = await api.createCompany({
      company_name: companyName,
      company_type: 'Manufacturing',
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const item = (record) => created('POST', '/api/items', token, { company_id: companyId, gst_rate: 0, unit: 'Kg', ...record });
    await item({ item_name: 'Flour', opening_qty: 100, opening_rate: 40, opening_value: 40 });
    await item({ item_name: 'Sugar', opening_qty: 100, opening_rate: 50, opening_value: 50 });
    const cake = await item({ item_name: 'Cake', unit: 'Nos', opening_value: 300 });
    await created('POST', '/api/ledgers', token, {
      company_id: companyId, ledger_name: 'Bulk Buyer', group_name: 'Sundry Debtors', state: 'Madhya Pradesh', price_level: 'Wholesale',
    });
    if (Object.keys(settings).length > 0) await created('POST', '/api/settings', token, { company_id: companyId, ...settings });
    return { companyName, companyId, token, cakeId: cake.data.item_id };
  }

  async function backToDashboard(page) {
    const dashboard = new DashboardPage(page);
    await dashboard.waitFor();
    return dashboard;
  }

  /** Opens a screen from the main menu, which a screen opened from it may have left open on its way back. */
  async function openFromMenu(dashboard, label, screen) {
    if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
    await dashboard.chooseEntry(label);
    await dashboard.waitForScreen(screen);
  }

  it('makes a recipe, saves a production of it, and finds it in the day book and the stock summary', async () => {
    const books = await bakery();
    const { page, dialogs } = await suite.loggedInPage(books.companyName, OWNER);

    const dashboard = await backToDashboard(page);
    await openFromMenu(dashboard, '⚙️ BOM (Recipe)', 'BomMaster');
    const bom = page.locator('main[aria-label="BomMaster"]');
    await bom.getByLabel('Select Finished Good (Item to Produce)').selectOption({ label: 'Cake' });
    await bom.getByLabel('Raw Material 1').waitFor();
    assert.equal(await bom.getByLabel('Raw Material 1').locator('option', { hasText: 'Cake' }).count(), 0, 'the cake is not its own raw material');
    await bom.getByLabel('Raw Material 1').selectOption({ label: 'Flour' });
    await bom.getByLabel('Quantity 1').fill('2');
    await bom.getByLabel('Raw Material 2').selectOption({ label: 'Sugar' });
    await bom.getByLabel('Quantity 2').fill('0.5');
    await bom.getByRole('button', { name: 'Save Recipe' }).click();
    assert.equal(await dialogs.waitFor(1), '✅ Recipe of Cake saved (version 1).');

    await backToDashboard(page);
    if (await dashboard.menu.isVisible()) await dashboard.closeMenu();
    await page.keyboard.press('Control+m');
    await dashboard.waitForScreen('Manufacturing');
    const run = page.locator('main[aria-label="Manufacturing"]');
    await run.getByLabel('Name of Item to Produce').selectOption({ label: 'Cake' });
    await run.locator('tbody tr.data-row').nth(1).waitFor();
    await run.getByLabel('Quantity to Produce').fill('5');
    assert.equal(await run.getByTestId('total-cost').textContent(), '₹ 525.00');
    assert.equal(await run.getByTestId('cost-per-unit').textContent(), '₹ 105.00');
    await keepScreenshot(page, 'manufacturing-journal');
    await run.getByRole('button', { name: '💾 Save Production' }).click();
    const saved = await dialogs.waitFor(2);
    const vchNo = /Manufacturing Journal No\. (\S+) saved\./.exec(saved)?.[1];
    assert.ok(vchNo, `the save answered: ${saved}`);

    await backToDashboard(page);
    await openFromMenu(dashboard, '📅 Daybook', 'DaybookReport');
    const entry = page
      .locator('main[aria-label="DaybookReport"] tr')
      .filter({ hasText: 'Manufacturing Journal' })
      .filter({ has: page.locator('td', { hasText: new RegExp(`^\\s*${vchNo}\\s*$`) }) });
    await entry.first().waitFor();

    await page.keyboard.press('Escape');
    await backToDashboard(page);
    const stock = new StockSummaryPage(page);
    await openFromMenu(dashboard, 'Stock Summary', 'StockSummary');
    await stock.fetch('2025-04-01', today());
    const rows = await stock.summaryRows();
    // Opening, inward, outward and closing quantities of each item.
    const byName = Object.fromEntries(rows.map((cells) => [cells[0], cells.slice(-4)]));
    assert.deepEqual(byName.Cake, ['-', '5.00', '-', '5.00'], 'five cakes came in');
    assert.deepEqual(byName.Flour, ['100.00', '-', '10.00', '90.00'], '2 Kg of flour went into each');
    assert.deepEqual(byName.Sugar, ['100.00', '-', '2.50', '97.50'], 'half a Kg of sugar went into each');
  });

  it('saves a Wholesale price list, and a sale to a Wholesale party proposes its rate', async () => {
    const books = await bakery({ enablePriceLevel: true });
    const { page, dialogs } = await suite.loggedInPage(books.companyName, OWNER);

    const dashboard = await backToDashboard(page);
    await openFromMenu(dashboard, '🏷️ Price List Manager', 'PriceListManager');
    const lists = page.locator('main[aria-label="PriceListManager"]');
    assert.equal(await lists.getByLabel('Select Price Level').inputValue(), 'Wholesale');
    await lists.getByLabel('New Rate Sugar').fill('46.5');
    await lists.getByLabel('Search price list').fill('flour');
    assert.equal(await lists.locator('tbody tr.data-row').count(), 1, 'the search narrows the table');
    await lists.getByRole('button', { name: '💾 Save Rates' }).click();
    assert.equal(await dialogs.waitFor(1), '✅ Wholesale Rates Saved Successfully!');

    await page.keyboard.press('Escape');
    await backToDashboard(page);
    if (await dashboard.menu.isVisible()) await dashboard.closeMenu();
    await page.keyboard.press('F8');
    const invoice = new InvoicePage(page, 'Sales');
    await invoice.waitFor();
    await invoice.typeAndChoose('Bulk');
    await invoice.typeAndChoose('Sugar');
    await page.waitForFunction(() => document.querySelector('main[aria-label="Sales"] input[aria-label="Rate (₹)"]')?.value === '46.5');
    assert.equal(await invoice.field('Rate (₹)', 0).inputValue(), '46.5');
  });
});
