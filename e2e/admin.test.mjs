// The administration screens in Chromium against the real accounting server:
// an Admin switches features on and the menus follow, locks the books and sees
// a sale on a locked day refused, writes a backup by hand; creates a staff user
// with two screens, who then sees only those.
import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { SettingsPage, UserMasterPage } from './support/pages/adminPages.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { InvoicePage } from './support/pages/invoicePage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 180_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };

async function created(path, token, body) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  const answer = await response.json();
  assert.equal(answer.success, true, `${path}: ${answer.message}`);
}

/** Today as the page's date inputs write it (the PC's own calendar). */
function localToday() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

describe('administration', { timeout: TEST_LIMIT_MS * 3 }, () => {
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
    await created('/api/ledgers', token, { company_id: companyId, ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh' });
    await created('/api/items', token, {
      company_id: companyId, item_name: 'Sugar', gst_rate: 5, unit: 'Nos', taxability_type: 'Taxable',
      opening_value: 45, purchase_price: 38, opening_qty: 100, opening_rate: 38,
    });
    const { page, dialogs, login } = await suite.loggedInPage(companyName, OWNER);
    return { page, dialogs, server, login };
  }

  async function menuEntries(dashboard) {
    // Back from a screen opened in the menu reopens the menu.
    if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
    const entries = await dashboard.menuEntries();
    await dashboard.closeMenu();
    return entries;
  }

  it('a locked day refuses a sale, Backup Now writes a file, switches change the menus', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, server } = await loggedIn('Admin Features');
    const dashboard = new DashboardPage(page);
    const settings = new SettingsPage(page);
    const openSettings = async () => {
      if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
      await dashboard.chooseEntry('⚙️ Settings & Backup');
      await settings.waitFor();
    };
    const backToDashboard = async () => {
      await settings.root.getByRole('button', { name: /← Back/ }).click();
      await dashboard.waitFor();
    };

    // Lock the books up to today: a sale of today is now on a locked day.
    await openSettings();
    await settings.lockDateField().fill(localToday());
    let seen = dialogs.seen.length;
    await settings.button('🔒 Lock Data Now').click();
    assert.match(await dialogs.waitFor(seen + 1), /Data locked up to/);

    seen = dialogs.seen.length;
    await settings.button('📥 Backup Now (Manual)').click();
    const backupMessage = await dialogs.waitFor(seen + 1);
    assert.match(backupMessage, /^✅ Backup saved: /);
    const files = await readdir(join(server.dataDir, 'backups'));
    assert.equal(files.filter((name) => name.endsWith('.tav')).length, 1, files.join(', '));
    assert.ok(backupMessage.includes(files.find((name) => name.endsWith('.tav'))));
    await backToDashboard();
    if (await dashboard.menu.isVisible()) await dashboard.closeMenu();

    await page.keyboard.press('F8');
    const invoice = new InvoicePage(page, 'Sales');
    await invoice.waitFor();
    await invoice.typeAndChoose('Ramesh');
    await invoice.typeAndChoose('Sugar');
    await invoice.enterUntil('Qty');
    await invoice.type('2');
    seen = dialogs.seen.length;
    await invoice.saveByKeyboard();
    const refusal = await dialogs.waitFor(seen + 1);
    assert.match(refusal, /locked up to/, refusal);
    await page.keyboard.press('Escape');
    await dashboard.waitFor();

    const before = await menuEntries(dashboard);
    assert.ok(!before.includes('📍 Hubs / Branches') && !before.includes('🏷️ Price List Manager'), before.join(', '));
    await openSettings();
    await settings.toggle('Enable Multi-Branch / Hubs');
    await settings.toggle('Enable Price Levels');
    await settings.section('Edit Price Level Categories').waitFor();
    assert.equal(await settings.isOn('Enable Multi-Branch / Hubs'), true);
    await keepScreenshot(page, 'settings-switched');
    await backToDashboard();
    const after = await menuEntries(dashboard);
    assert.ok(after.includes('📍 Hubs / Branches'), after.join(', '));
    assert.ok(after.includes('🏷️ Price List Manager'), after.join(', '));
  });

  it('a staff user with Sales and Day Book sees only those', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, login } = await loggedIn('Staff Rights');
    const dashboard = new DashboardPage(page);
    await dashboard.openMenu();
    await dashboard.chooseEntry('🔐 Security Control');
    const users = new UserMasterPage(page);
    await users.waitFor();
    await users.field('Username (Login ID)').fill('ravi');
    await users.field('Password').fill('Ravi-pass-1');
    await users.field('Access Role').selectOption('Staff');
    await users.screenBox('🛒 Purchase').uncheck();
    assert.equal(await users.screenBox('🧾 Sales').isChecked(), true);
    assert.equal(await users.screenBox('📅 Daybook').isChecked(), true);
    const seen = dialogs.seen.length;
    await users.form.getByRole('button', { name: 'Save New User' }).click();
    assert.match(await dialogs.waitFor(seen + 1), /ravi/);
    await users.list.getByText('2 Users').waitFor();
    assert.deepEqual(await users.rows(), [
      ['owner', 'Admin', 'All Access'],
      ['ravi', 'Staff', '2 Screens'],
    ]);
    await keepScreenshot(page, 'user-master');

    await page.keyboard.press('Escape');
    await dashboard.waitFor();
    if (await dashboard.menu.isVisible()) await dashboard.closeMenu();
    await dashboard.logout();
    await login.login('Staff Rights', 'ravi', 'Ravi-pass-1');
    await dashboard.waitFor();
    const entries = await menuEntries(dashboard);
    assert.ok(entries.includes('🧾 Sales') && entries.includes('📅 Daybook'), entries.join(', '));
    for (const hidden of ['🛒 Purchase', '📘 Ledger Master', '⚙️ Settings & Backup', '🔐 Security Control']) {
      assert.ok(!entries.includes(hidden), `${hidden} is hidden from staff: ${entries.join(', ')}`);
    }
  });
});
