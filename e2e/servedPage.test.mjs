// The page as another PC's browser gets it: from the accounting server itself
// at /app/, with no shell and no address to type. 127.0.0.2 stands in for the
// main PC's LAN address: inside the run's own network namespace it reaches the
// server (which listens on every address) without being 127.0.0.1, so a call
// that still went to 127.0.0.1 would show. Chromium enters a sale and finds it
// in the day book, at the shell's window size and at a phone's width; Debian's
// Firefox logs in over WebDriver BiDi.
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
function watchTraffic(page) {
  const requests = [];
  const refusals = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('console', (message) => {
    if (/Content Security Policy|Refused to/i.test(message.text())) refusals.push(message.text());
  });
  return {
    requests,
    refusals,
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

/** Scrolling sideways is the tables' own business: the page itself fits the width. */
async function assertFitsWidth(page, what) {
  const overflow = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth,
    view: document.documentElement.clientWidth,
  }));
  assert.ok(overflow.page <= overflow.view, `${what}: the page is ${overflow.page} px wide in a ${overflow.view} px view`);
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
    const traffic = watchTraffic(page);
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

    assert.ok(traffic.requests.some((url) => url.startsWith(`${SERVED_ORIGIN}/api/vouchers/sales`)), 'the sale went to the serving origin');
    assert.deepEqual(traffic.elsewhere(), [], 'no request left the serving origin');
    assert.deepEqual(traffic.refusals, [], 'the content security policy refused nothing');
  });

  it('at a phone width the dashboard and the day book fit, tables scrolling sideways', { timeout: TEST_LIMIT_MS }, async () => {
    await servedServer('Phone Counter');
    const page = await chromiumPage(PHONE);
    const login = await openServedLogin(page);
    await login.login('Phone Counter', OWNER.username, OWNER.password);
    const dashboard = new DashboardPage(page);
    await dashboard.waitFor();
    await assertFitsWidth(page, 'dashboard');
    await keepScreenshot(page, 'served-phone-dashboard');

    const daybook = await openDaybook(page);
    await daybook.root.locator('table').first().waitFor();
    await assertFitsWidth(page, 'day book');
    // The table keeps its columns and scrolls inside its own box.
    const scroller = await daybook.root.locator('table').first().evaluate((table) => {
      let box = table.parentElement;
      while (box && !['auto', 'scroll'].includes(getComputedStyle(box).overflowX)) box = box.parentElement;
      return box ? { scrolls: box.scrollWidth > box.clientWidth, width: box.clientWidth } : null;
    });
    assert.ok(scroller, 'the day book table sits in a box that scrolls sideways');
    assert.ok(scroller.width <= PHONE.width, `the table box is ${scroller.width} px wide`);
    await keepScreenshot(page, 'served-phone-daybook');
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
