// The page as another PC's browser gets it: from the accounting server itself
// at /app/, with no shell and no address to type. 127.0.0.2 stands in for the
// main PC's LAN address: inside the run's own network namespace it reaches the
// server (which listens on every address) without being 127.0.0.1, so a call
// that still went to 127.0.0.1 would show. Chromium enters a sale and finds it
// in the day book; at a phone's width the dashboard and the reports a counter
// uses fit the screen; Debian's Firefox logs in over WebDriver BiDi.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import puppeteer from 'puppeteer-core';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { browserSuite } from './support/suite.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { DaybookPage, InvoicePage } from './support/pages/invoicePage.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 180_000;
const SERVED_ORIGIN = `http://127.0.0.2:${SERVER_PORT}`;
const SERVED_PAGE = `${SERVED_ORIGIN}/app/`;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const PHONE = { width: 390, height: 844 };

async function companyWithMasters(companyName) {
  const { companyId } = await api.createCompany({
    company_name: companyName,
    admin_username: OWNER.username,
    admin_password: OWNER.password,
  });
  const token = await api.login(OWNER.username, OWNER.password, companyId);
  const created = async (path, body) => {
    const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ company_id: companyId, ...body }),
    });
    const answer = await response.json();
    assert.equal(answer.success, true, `${path}: ${answer.message}`);
  };
  await created('/api/ledgers', { ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh' });
  await created('/api/items', {
    item_name: 'Sugar', taxability_type: 'Taxable', unit: 'Nos', gst_rate: 5, opening_qty: 100, opening_rate: 38,
    opening_value: 45, purchase_price: 38,
  });
  return companyId;
}

/**
 * Watches where the page's requests go and what the browser refused: every
 * call must reach the origin the page came from, and the page's own header
 * set (its content security policy) must refuse nothing the page does.
 */
async function watchTraffic(page) {
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  // Every document of the page reports what its policy refused.
  await page.addInitScript(() => {
    window.refusedByPolicy = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      window.refusedByPolicy.push(`${event.violatedDirective}: ${event.blockedURI}`),
    );
  });
  return {
    requests,
    refusals: () => page.evaluate(() => window.refusedByPolicy),
    elsewhere: () => requests.filter((url) => !url.startsWith(SERVED_ORIGIN) && !/^(data|blob):/.test(url)),
  };
}

async function openServedLogin(page) {
  const response = await page.goto(SERVED_PAGE);
  assert.equal(response.status(), 200);
  const login = new LoginPage(page);
  await login.waitForList();
  return login;
}

/**
 * At a phone's width nothing may be cut off: the page is no wider than the
 * view, every control and heading lies inside it, and no figure is clipped in
 * its card. Only what sits in a box that scrolls sideways (a report's table)
 * may reach further: the user scrolls that box.
 */
async function assertFitsWidth(page, what) {
  const found = await page.evaluate(() => {
    const scrollsSideways = (box) => {
      const overflow = getComputedStyle(box).overflowX;
      return (overflow === 'auto' || overflow === 'scroll') && box.scrollWidth > box.clientWidth + 1;
    };
    // The boxes that hold a table: the only ones allowed to scroll sideways.
    const tableBoxes = new Set();
    for (const table of document.querySelectorAll('table')) {
      let box = table.parentElement;
      while (box && !['auto', 'scroll'].includes(getComputedStyle(box).overflowX)) box = box.parentElement;
      if (box) tableBoxes.add(box);
    }
    const inTableBox = (element) => {
      for (let box = element.parentElement; box; box = box.parentElement) if (tableBoxes.has(box)) return true;
      return false;
    };
    const describe = (element) =>
      (element.textContent || element.getAttribute('aria-label') || element.className || element.tagName).trim().slice(0, 40);
    const cut = [];
    for (const element of document.querySelectorAll('body *')) {
      if (!tableBoxes.has(element) && scrollsSideways(element)) cut.push(`${describe(element)} (scrolls sideways)`);
    }
    for (const element of document.querySelectorAll('button, input, select, h1, h2, h3, .dash-figure-value')) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 || inTableBox(element)) continue;
      if (box.left < -0.5 || box.right > window.innerWidth + 0.5) cut.push(`${describe(element)} (${Math.round(box.left)}..${Math.round(box.right)})`);
      else if (element.scrollWidth > element.clientWidth + 1 && getComputedStyle(element).overflowX === 'hidden') cut.push(`${describe(element)} (clipped)`);
    }
    return { pageWidth: document.documentElement.scrollWidth, viewWidth: document.documentElement.clientWidth, cut };
  });
  assert.ok(found.pageWidth <= found.viewWidth, `${what}: the page is ${found.pageWidth} px wide in a ${found.viewWidth} px view`);
  assert.deepEqual(found.cut, [], `${what}: cut off at the edge`);
}

/** The table of the report on show keeps its columns and scrolls sideways inside its own box. */
async function assertTableScrollsSideways(page, screen) {
  const table = page.locator(`main[aria-label="${screen}"] table`).first();
  await table.waitFor();
  const scroller = await table.evaluate((element) => {
    let box = element.parentElement;
    while (box && !['auto', 'scroll'].includes(getComputedStyle(box).overflowX)) box = box.parentElement;
    return box ? { scrolls: box.scrollWidth > box.clientWidth, right: box.getBoundingClientRect().right } : null;
  });
  assert.ok(scroller, `${screen}: the table sits in a box that scrolls sideways`);
  assert.ok(scroller.scrolls, `${screen}: the table is wider than the phone and scrolls`);
  assert.ok(scroller.right <= PHONE.width, `${screen}: the table's box ends at ${scroller.right} px`);
}

async function openFromMenu(page, label, screen) {
  const dashboard = new DashboardPage(page);
  await dashboard.waitFor();
  if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
  await dashboard.chooseEntry(label);
  await dashboard.waitForScreen(screen);
}

async function openDaybook(page) {
  const dashboard = new DashboardPage(page);
  await dashboard.waitFor();
  if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
  await dashboard.chooseEntry('📅 Daybook');
  const daybook = new DaybookPage(page);
  await daybook.root.waitFor();
  return daybook;
}

describe('the page served to any browser on the network', { timeout: TEST_LIMIT_MS * 3 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  async function servedServer(companyName) {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    await companyWithMasters(companyName);
  }

  async function chromiumPage(viewport) {
    const context = await suite.browser.newContext({ viewport });
    const page = await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    return page;
  }

  it('Chromium with no shell: logs in, enters a sale, and the day book shows it', { timeout: TEST_LIMIT_MS }, async () => {
    await servedServer('Counter Sales');
    const page = await chromiumPage({ width: 800, height: 600 });
    const traffic = await watchTraffic(page);
    const dialogs = watchDialogs(page);

    const login = await openServedLogin(page);
    // The corner names the server the page came from; there is nothing to choose.
    await page.getByText('Connected: 127.0.0.2').waitFor();
    assert.equal(await page.getByText('❌ Server Not Found!').count(), 0);
    await login.login('Counter Sales', OWNER.username, OWNER.password);
    await new DashboardPage(page).waitFor();

    await page.keyboard.press('F8');
    const invoice = new InvoicePage(page, 'Sales');
    await invoice.waitFor();
    const number = await invoice.voucherNo();
    await invoice.typeAndChoose('Ramesh');
    await invoice.typeAndChoose('Sugar');
    await invoice.enterUntil('Qty');
    await invoice.type('10');
    await invoice.saveByKeyboard();
    await dialogs.waitFor(1);
    await invoice.nextVoucherNo(number);
    await page.keyboard.press('Escape');

    const daybook = await openDaybook(page);
    const row = daybook.root.locator('tr').filter({ hasText: 'Ramesh Traders' }).filter({ hasText: number });
    await row.first().waitFor();
    await keepScreenshot(page, 'served-daybook');

    // The print draws with its own style sheet and the e-invoice QR: the page's
    // header set must let it.
    await daybook.openVoucher(number);
    const saved = new InvoicePage(page, 'Sales');
    await saved.waitFor();
    await saved.button('🖨️ Print').click();
    await page.locator('main[aria-label="InvoicePrint"]').waitFor();

    assert.ok(traffic.requests.some((url) => url.startsWith(`${SERVED_ORIGIN}/api/vouchers/sales`)), 'the sale went to the serving origin');
    assert.deepEqual(traffic.elsewhere(), [], 'no request left the serving origin');
    assert.deepEqual(await traffic.refusals(), [], 'the content security policy refused nothing');
  });

  it('at a phone width the dashboard and the reports fit, tables scrolling sideways', { timeout: TEST_LIMIT_MS }, async () => {
    await servedServer('Phone Counter');
    const page = await chromiumPage(PHONE);
    const login = await openServedLogin(page);
    await login.login('Phone Counter', OWNER.username, OWNER.password);
    const dashboard = new DashboardPage(page);
    await dashboard.waitFor();
    await assertFitsWidth(page, 'dashboard');
    await keepScreenshot(page, 'served-phone-dashboard');

    for (const [label, screen, picture] of [
      ['📅 Daybook', 'DaybookReport', 'served-phone-daybook'],
      ['📘 Ledger Statement', 'LedgerReport', 'served-phone-ledger'],
      ['⏳ Outstanding', 'OutstandingReport', 'served-phone-outstanding'],
    ]) {
      await openFromMenu(page, label, screen);
      await assertTableScrollsSideways(page, screen);
      await assertFitsWidth(page, screen);
      await keepScreenshot(page, picture);
      await page.keyboard.press('Escape');
    }
  });

  it("Debian's Firefox, driven over WebDriver BiDi, opens the login page and logs in", { timeout: TEST_LIMIT_MS }, async () => {
    await servedServer('Firefox Desk');
    const firefox = await puppeteer.launch({
      browser: 'firefox',
      executablePath: '/usr/bin/firefox-esr',
      headless: true,
      protocol: 'webDriverBiDi',
      extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false },
    });
    cleanups.push(() => firefox.close());
    const page = await firefox.newPage();
    const response = await page.goto(SERVED_PAGE);
    assert.equal(response.status(), 200);

    const row = await page.waitForSelector('section[aria-label="Companies"] .company-row ::-p-text(Firefox Desk)', { timeout: 30_000 });
    await row.click();
    await page.waitForSelector('form[aria-label="Login form"]');
    await page.type('form[aria-label="Login form"] input[autocomplete="username"]', OWNER.username);
    await page.type('form[aria-label="Login form"] input[aria-label="Password"]', OWNER.password);
    await page.click('form[aria-label="Login form"] button[type="submit"]');

    await page.waitForSelector('main[aria-label="Dashboard"] ::-p-text(Financial Overview)', { timeout: 30_000 });
    const token = await page.evaluate(() => localStorage.getItem('erp_token'));
    assert.match(token ?? '', /^[\w-]+\.[\w-]+\.[\w-]+$/, 'the session token is stored');
  });
});
