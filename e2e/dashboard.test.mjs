// The dashboard in Chromium against the real accounting server: the main menu
// for an Admin and for a staff member, the gates on the keys, the working
// period, full screen and the sales tabs.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 180_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const CLERK = { username: 'clerk', password: 'Clerk-pass-1' };

const ALL_SETTINGS = {
  enablePriceLevel: true,
  enableSmartHubs: true,
  enableOrderProcessing: true,
  enableAdvancedInventory: true,
  enableStockAging: true,
  enableBatchAndExpiry: true,
  enableStoreManagement: true,
  enableMsmeTracking: true,
};

const SALES_TABS = Symbol('sales tabs');
const SHARE = Symbol('share catalogue');

// Every entry of the menu, in its order, and what choosing it opens.
const ADMIN_MENU = [
  ['📘 Ledger Master', 'LedgerMaster'],
  ['📦 Item Master', 'ItemMaster'],
  ['🏷️ Price List Manager', 'PriceListManager'],
  ['🧾 Voucher Types', 'VoucherTypeMaster'],
  ['📍 Hubs / Branches', 'HubMaster'],
  ['⚙️ BOM (Recipe)', 'BomMaster'],
  ['🔗 Share Catalog', SHARE],
  ['📝 Quotation', 'Quotation'],
  ['📄 Proforma Invoice', 'ProformaInvoice'],
  ['📦 Sales Order', 'SalesOrder'],
  ['📑 Purchase Order', 'PurchaseOrder'],
  ['📚 Estimates Register', 'EstimateRegister'],
  ['📋 Order Register', 'OrderRegister'],
  ['💸 Accounting Voucher', 'AccountingVoucher'],
  ['🧾 Sales', SALES_TABS],
  ['🛒 Purchase', 'Purchase'],
  ['📦 Item Credit Note', 'CreditNote'],
  ['📦 Item Debit Note', 'DebitNote'],
  ['📥 B2B Inbox', 'B2BInbox'],
  ['📦 Stock Journal', 'StockJournal'],
  ['⚖️ Physical Stock', 'PhysicalStock'],
  ['📥 Receipt Note (Challan)', 'ReceiptNote'],
  ['📤 Delivery Note (Challan)', 'DeliveryNote'],
  ['↩️ Rejection In (Return)', 'RejectionIn'],
  ['↪️ Rejection Out (Return)', 'RejectionOut'],
  ['🏭 Manufacturing', 'Manufacturing'],
  ['🧾 Item-wise Sales Register', 'ItemWiseSalesReport'],
  ['📈 Comparative MIS', 'ComparativeMIS'],
  ['📘 Ledger Statement', 'LedgerReport'],
  ['📁 Group Statement', 'GroupStatement'],
  ['⚖️ Final Accounts', 'FinalAccounts'],
  ['📅 Daybook', 'DaybookReport'],
  ['👻 Provisional Vouchers', 'ProvisionalVouchers'],
  ['📦 Rejection Register', 'RejectionRegister'],
  ['💵 Cash / Bank Book', 'CashBankBook'],
  ['📚 All Registers', 'Registers'],
  ['📦 Stock Summary', 'StockSummary'],
  ['🕰️ Stock Aging (Old Stock)', 'StockAgingReport'],
  ['☠️ Batch Expiry Report', 'ExpiryReport'],
  ['⏳ Outstanding', 'OutstandingReport'],
  ['📈 Interest Calc.', 'InterestCalculation'],
  ['🏦 Bank Reconciliation', 'BankReconciliation'],
  ['🏭 Store Consumption Report', 'StoreReport'],
  ['🏛️ All GST Returns', 'GstReports'],
  ['🏢 MSME Form 1 (>45 Days)', 'MsmeReport'],
  ['🚚 E-Way Bill Report', 'EwayBillReport'],
  ['📊 GSTR-2B Match', 'Gstr2bReconciliation'],
  ['✂️ TDS / TCS', 'TdsReports'],
  ['📸 Purchase Scanner', 'AiScanner'],
  ['🏦 Bank Scanner', 'BankScanner'],
  ['🕵️ AI Auditor', 'AiAuditor'],
  ["👁️ Auditor's Magic Eye", 'AuditorEye'],
  ['📱 WhatsApp Bot', 'WhatsAppBot'],
  ['🔄 Tally Sync', 'TallySync'],
  ['🔐 Security Control', 'UserMaster'],
  ['⚙️ Settings & Backup', 'Settings'],
  ['🏢 Company Profile', 'CompanyProfile'],
  ['🛠️ Support Console', 'AdminSupport'],
];

// A staff member granted only Sales and DaybookReport, with every setting on.
const CLERK_MENU = [
  '🏷️ Price List Manager',
  '🔗 Share Catalog',
  '📝 Quotation',
  '📄 Proforma Invoice',
  '📦 Sales Order',
  '🧾 Sales',
  '📦 Item Credit Note',
  '📘 Ledger Statement',
  '📁 Group Statement',
  '📅 Daybook',
  '🏛️ All GST Returns',
  '🏢 MSME Form 1 (>45 Days)',
  '🚚 E-Way Bill Report',
  '📊 GSTR-2B Match',
];

async function serverCall(method, path, { token, json } = {}) {
  const headers = { Authorization: `Bearer ${token}` };
  if (json) headers['Content-Type'] = 'application/json';
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method,
    headers,
    body: json ? JSON.stringify(json) : undefined,
  });
  return response.json();
}

describe('dashboard', { timeout: TEST_LIMIT_MS * 6 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  /**
   * A fresh server with one company (every setting on), a staff member who may
   * open Sales and the day book, and `user` logged in on the dashboard.
   */
  async function loggedIn({ user = OWNER, companyType = 'Trading', settings = ALL_SETTINGS } = {}) {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const companyName = 'Sharma Traders Indore';
    const { companyId } = await api.createCompany({
      company_name: companyName,
      company_type: companyType,
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const adminToken = await api.login(OWNER.username, OWNER.password, companyId);
    const record = (await api.settings(companyId, adminToken)).data;
    const saved = await api.saveSettings({ ...record, ...settings, company_id: companyId }, adminToken);
    assert.equal(saved.success, true, saved.message);
    const created = await serverCall('POST', '/api/users', {
      token: adminToken,
      json: {
        username: CLERK.username,
        password: CLERK.password,
        role: 'Staff',
        permissions: { canAdd: true, canEdit: false, canDelete: false, screens: ['Sales', 'DaybookReport'] },
        company_id: companyId,
      },
    });
    assert.equal(created.success, true, created.message);

    const { context, page, pageErrors } = await newPage(suite.browser);
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    const dialogs = watchDialogs(page);
    const login = new LoginPage(page);
    await login.open();
    await login.login(companyName, user.username, user.password);
    const dashboard = new DashboardPage(page);
    await dashboard.waitFor();
    return { page, dialogs, dashboard, companyId, companyName };
  }

  it('an Admin with every setting on is offered every entry, and each opens its screen', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, dashboard, companyId, companyName } = await loggedIn({ companyType: 'Manufacturing' });
    await keepScreenshot(page, 'dashboard');
    // The catalogue goes out through WhatsApp on the internet; the test keeps the address instead.
    await page.evaluate(() => {
      window.open = (address) => {
        window.__opened = address;
        return null;
      };
    });

    await dashboard.openMenu();
    await keepScreenshot(page, 'dashboard-menu');
    assert.equal(await dashboard.role(), 'Admin');
    assert.equal(await dashboard.companyName(), companyName);
    assert.deepEqual(await dashboard.menuEntries(), ADMIN_MENU.map(([label]) => label));

    for (const [label, target] of ADMIN_MENU) {
      if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
      await dashboard.chooseEntry(label);
      if (target === SHARE) {
        const opened = new URL(await page.evaluate(() => window.__opened));
        assert.equal(opened.origin, 'https://wa.me');
        assert.equal(
          opened.searchParams.get('text'),
          `Hello Sir! Here is the updated Live Inventory of ${companyName}. 🔗 *Check Current Stock & Price Now:* https://catalog.tavrello.in/catalog/share/${companyId}`,
        );
        continue;
      }
      if (target === SALES_TABS) {
        assert.deepEqual(await dashboard.tabTitles(), ['🧾 Sales 1'], 'the Sales entry opens the sales tabs');
        await dashboard.press('Escape');
        await dashboard.tabStrip.waitFor({ state: 'hidden' });
        continue;
      }
      await dashboard.waitForScreen(target);
      // Back (Escape) returns to the dashboard with its menu open again.
      await dashboard.press('Escape');
      await dashboard.menu.waitFor({ timeout: 10_000 });
      assert.equal(await dashboard.currentScreen(), 'Dashboard', `back from ${target}`);
    }
    assert.deepEqual(dialogs.seen, []);
  });

  it('a staff member granted Sales and DaybookReport sees only those entries, and only their keys work', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dashboard } = await loggedIn({ user: CLERK });
    await dashboard.openMenu();
    assert.equal(await dashboard.role(), 'Staff');
    assert.deepEqual(await dashboard.menuEntries(), CLERK_MENU);
    await keepScreenshot(page, 'dashboard-menu-staff');
    await dashboard.closeMenu();

    // The totals are dimmed and open nothing without Registers.
    const totalSales = dashboard.home.getByRole('button', { name: 'Total Sales' });
    assert.equal(await totalSales.isDisabled(), true);
    assert.equal(await dashboard.home.getByRole('button', { name: 'View Daybook →' }).isVisible(), true);

    // Keys of screens the clerk may not open do nothing.
    for (const key of ['r', 'l', 'i', 'v', 'c', 'p', 't', 'F9', 'Alt+a', 'Alt+z', 'Control+x', 'Control+4', 'F6']) {
      await dashboard.press(key);
      assert.equal(await dashboard.currentScreen(), 'Dashboard', `${key} must do nothing`);
    }
    assert.equal(await dashboard.tabStrip.isVisible(), false);

    // Their own keys work.
    await dashboard.press('d');
    await dashboard.waitForScreen('DaybookReport');
    await dashboard.press('Escape');
    await dashboard.menu.waitFor();
    await dashboard.press('Escape');
    await dashboard.menu.waitFor({ state: 'hidden' });

    await dashboard.press('s');
    assert.deepEqual(await dashboard.tabTitles(), ['🧾 Sales 1']);
    await dashboard.press('Escape');
    await dashboard.tabStrip.waitFor({ state: 'hidden' });

    await dashboard.press('Control+p');
    await dashboard.waitForScreen('ProformaInvoice');
    await dashboard.press('Escape');
    await dashboard.menu.waitFor();
    await dashboard.closeMenu();

    await dashboard.press('F8');
    await dashboard.waitForScreen('Sales');
  });

  it('the period dialog sets the working period; F2 goes to "To"', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dashboard } = await loggedIn();
    const before = { from: await dashboard.session('erp_dash_from'), to: await dashboard.session('erp_dash_to') };
    assert.match(before.from, /^\d{4}-04-01$/, 'the financial year that contains today');
    assert.match(before.to, /^\d{4}-03-31$/);

    await dashboard.openPeriodDialog();
    assert.equal(await dashboard.periodField('From').inputValue(), before.from);
    assert.equal(await dashboard.periodField('To').inputValue(), before.to);
    await keepScreenshot(page, 'dashboard-period');

    await dashboard.periodField('From').focus();
    await dashboard.press('F2');
    assert.ok(await dashboard.periodField('To').evaluate((input) => input === document.activeElement), 'F2 focused "To"');

    const summaryAsked = page.waitForRequest((request) => request.url().includes('/api/dashboard/summary') && request.url().includes('from=2025-07-01'));
    await dashboard.periodField('From').fill('2025-07-01');
    await dashboard.periodField('To').fill('2025-09-30');
    await dashboard.applyPeriod();

    assert.equal(await dashboard.session('erp_dash_from'), '2025-07-01');
    assert.equal(await dashboard.session('erp_dash_to'), '2025-09-30');
    assert.equal((await dashboard.periodText()).replace(/\s+/g, ' ').trim(), '1 Jul 2025 to 30 Sep 2025');
    const url = new URL((await summaryAsked).url());
    assert.equal(url.searchParams.get('to'), '2025-09-30');

    // The dashboard made afresh (another screen, then back) keeps the period of this window.
    await dashboard.press('g');
    await dashboard.waitForScreen('GstReports');
    await dashboard.press('Escape');
    await dashboard.waitFor();
    assert.equal((await dashboard.periodText()).replace(/\s+/g, ' ').trim(), '1 Jul 2025 to 30 Sep 2025');
  });

  it('Escape closes the menu, then leaves full screen', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dashboard } = await loggedIn();
    const inFullScreen = () => page.evaluate(() => document.fullscreenElement !== null);

    await dashboard.home.getByRole('button', { name: '⛶ Full Screen' }).click();
    const exitButton = dashboard.home.getByRole('button', { name: '❌ (Esc)' });
    await exitButton.waitFor();
    await page.waitForFunction(() => document.fullscreenElement !== null);

    await dashboard.press('Alt+m');
    await dashboard.menu.waitFor();
    await dashboard.press('Escape');
    await dashboard.menu.waitFor({ state: 'hidden' });
    assert.equal(await exitButton.isVisible(), true, 'the first Escape only closed the menu');

    await dashboard.press('Escape');
    await exitButton.waitFor({ state: 'hidden' });
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await inFullScreen(), false);
    assert.equal(await dashboard.currentScreen(), 'Dashboard');
  });

  it('sales tabs open, switch and close; Escape hides them and S shows them again', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dashboard } = await loggedIn();
    await dashboard.press('s');
    assert.deepEqual(await dashboard.tabTitles(), ['🧾 Sales 1']);
    assert.equal(await dashboard.home.getByText('Financial Overview').isVisible(), false, 'the overview is hidden');

    await dashboard.addTab();
    await dashboard.addTab();
    assert.deepEqual(await dashboard.tabTitles(), ['🧾 Sales 1', '🧾 Sales 2', '🧾 Sales 3']);
    assert.equal(await dashboard.activeTab(), '🧾 Sales 3');
    assert.equal(await dashboard.visibleTabPanel().getAttribute('aria-label'), 'Sales 3');
    await keepScreenshot(page, 'dashboard-sales-tabs');

    await dashboard.activateTab('🧾 Sales 2');
    assert.equal(await dashboard.visibleTabPanel().getAttribute('aria-label'), 'Sales 2');
    // Closing the active one of three activates the last remaining tab.
    await dashboard.closeTab('Sales 2');
    assert.deepEqual(await dashboard.tabTitles(), ['🧾 Sales 1', '🧾 Sales 3']);
    assert.equal(await dashboard.activeTab(), '🧾 Sales 3');

    await dashboard.press('Escape');
    await dashboard.tabStrip.waitFor({ state: 'hidden' });
    assert.equal(await dashboard.home.getByText('Financial Overview').isVisible(), true);
    await dashboard.press('s');
    assert.deepEqual(await dashboard.tabTitles(), ['🧾 Sales 1', '🧾 Sales 3'], 'the tabs stay in the strip');

    // Back from an entry hides the tabs too.
    await dashboard.visibleTabPanel().getByRole('button', { name: '← Back' }).first().click();
    await dashboard.tabStrip.waitFor({ state: 'hidden' });
    await dashboard.press('s');
    await dashboard.closeTab('Sales 1');
    await dashboard.closeTab('Sales 3');
    await dashboard.tabStrip.waitFor({ state: 'hidden' });
    await dashboard.home.getByText('Financial Overview').waitFor();
    assert.equal(await dashboard.currentScreen(), 'Dashboard');
  });

  it('dark mode: the dashboard and its menu take the dark colours', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dashboard } = await loggedIn({ settings: { ...ALL_SETTINGS, darkMode: true } });
    await page.waitForFunction(() => document.documentElement.classList.contains('dark'));
    await keepScreenshot(page, 'dashboard-dark');
    const background = (locator) => locator.evaluate((element) => getComputedStyle(element).backgroundColor);
    assert.equal(await background(dashboard.home.locator('.dash-topbar')), 'rgb(21, 30, 46)', 'the dark surface colour');
    await dashboard.openMenu();
    await keepScreenshot(page, 'dashboard-menu-dark');
    assert.equal(await background(dashboard.menu), 'rgb(21, 30, 46)');
  });
});
