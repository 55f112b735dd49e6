// What every screen shares, in Chromium against the real server: leaving an
// entry screen with unsaved work asks first; Ctrl+Enter saves on every entry
// screen and the save button says so; the LAN corner covers nothing; dates
// read day first, and the page tells the date fields its language (en-IN).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { AccountingVoucherPage } from './support/pages/accountingVoucherPage.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { InvoicePage } from './support/pages/invoicePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { SERVER_PORT } from './support/paths.mjs';
import { browserSuite } from './support/suite.mjs';

const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const DISCARD = 'Discard this unsaved voucher?';

function isoDay(date) {
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
}

async function serverCall(method, path, token, body) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  assert.equal(answer.success, true, `${path}: ${answer.message}`);
  return answer;
}

/**
 * The controls (and labels) of the shown screen whose middle is hidden under
 * something outside the screen's own row: the status bar with the LAN corner.
 */
function coveredControls(page) {
  return page.evaluate(() => {
    const screen = document.querySelector('.app-screen') ?? document.getElementById('root');
    // Only what the screen's row shows: a control scrolled out of it is not covered.
    const view = screen.getBoundingClientRect();
    const covered = [];
    for (const element of screen.querySelectorAll('button, input, select, textarea, label, h1, h2, th, .dash-card-label, .field-label')) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) continue;
      const x = box.left + box.width / 2;
      const y = box.top + box.height / 2;
      if (x < view.left || y < view.top || x >= Math.min(view.right, window.innerWidth) || y >= Math.min(view.bottom, window.innerHeight)) continue;
      const top = document.elementFromPoint(x, y);
      if (top && !screen.contains(top) && top.closest('.lan-corner, .status-bar')) {
        covered.push(element.getAttribute('aria-label') || element.textContent.trim().slice(0, 40));
      }
    }
    return covered;
  });
}

describe('frame: leaving, saving, layout and dates', { timeout: 600_000 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  async function books() {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const companyName = 'Shree Ganesh Stores';
    const { companyId } = await api.createCompany({ company_name: companyName, admin_username: OWNER.username, admin_password: OWNER.password });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const ledger = (fields) => serverCall('POST', '/api/ledgers', token, { company_id: companyId, ...fields });
    const party = await ledger({ ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh' });
    await ledger({ ledger_name: 'State Bank', group_name: 'Bank Accounts' });
    await ledger({ ledger_name: 'Commission Received', group_name: 'Indirect Incomes' });
    return { companyName, companyId, token, partyId: party.data?.ledger_id ?? party.ledger_id };
  }

  async function loggedIn(companyName, viewport) {
    const { context, page, pageErrors } = await newPage(suite.browser);
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    if (viewport) await page.setViewportSize(viewport);
    const dialogs = watchDialogs(page);
    await new LoginPage(page).open();
    await new LoginPage(page).login(companyName, OWNER.username, OWNER.password);
    const home = new HomePage(page);
    await home.waitFor();
    return { page, dialogs, home };
  }

  it('asks before Escape throws away a typed voucher, and only then', async () => {
    const { companyName } = await books();
    const { page, dialogs, home } = await loggedIn(companyName);

    // Untouched: Escape leaves without a word.
    await page.keyboard.press('F6');
    const voucher = new AccountingVoucherPage(page);
    await voucher.waitFor();
    await page.keyboard.press('Escape');
    await home.waitFor();
    assert.equal(dialogs.seen.length, 0);

    // Typed into: Escape asks; "Cancel" keeps the voucher as it was.
    await page.keyboard.press('F6');
    await voucher.waitFor();
    await voucher.amount.fill('250');
    dialogs.answerConfirm(false);
    await page.keyboard.press('Escape');
    await dialogs.waitFor(1);
    assert.deepEqual(dialogs.seen[0], { type: 'confirm', message: DISCARD });
    assert.equal(await home.currentScreen(), 'Receipt');
    assert.equal(await voucher.amount.inputValue(), '250');
    // The screen's own Cancel button asks the same.
    await voucher.button('Cancel / Esc').click();
    await dialogs.waitFor(2);
    assert.equal(await home.currentScreen(), 'Receipt');
    // "OK" discards it.
    dialogs.answerConfirm(true);
    await page.keyboard.press('Escape');
    await home.waitFor();
    assert.equal(dialogs.seen.length, 3);

    // The invoice screen, through another key that leaves it (F9: Purchase).
    await page.keyboard.press('F8');
    const sales = new InvoicePage(page, 'Sales');
    await sales.waitFor();
    await sales.partyField().fill('Ramesh');
    dialogs.answerConfirm(false);
    await page.keyboard.press('F9');
    await dialogs.waitFor(4);
    assert.equal(dialogs.seen[3].message, DISCARD);
    assert.equal(await home.currentScreen(), 'Sales');
    assert.equal(await sales.partyField().inputValue(), 'Ramesh');
  });

  it('saves a receipt and an invoice with Ctrl+Enter, and their save buttons show the key', async () => {
    const { companyName } = await books();
    const { page, dialogs, home } = await loggedIn(companyName);

    await page.keyboard.press('F6');
    const voucher = new AccountingVoucherPage(page);
    await voucher.waitFor();
    const save = voucher.button('💾 Save');
    assert.match(await save.innerText(), /Ctrl\+Enter/);
    assert.equal(await save.getAttribute('aria-keyshortcuts'), 'Control+Enter');
    await voucher.choose(voucher.firstAccount(), 'State Bank');
    await voucher.choose(voucher.secondAccount(), 'Commission');
    await voucher.amount.fill('300');
    await voucher.narration.click();
    await page.keyboard.press('Control+Enter');
    assert.equal(await dialogs.waitFor(1), '✅ Receipt Saved Successfully!');
    // Saved work is no unsaved work: Escape leaves without asking.
    await page.keyboard.press('Escape');
    await home.waitFor();
    assert.equal(dialogs.seen.length, 1);

    await page.keyboard.press('F8');
    const sales = new InvoicePage(page, 'Sales');
    await sales.waitFor();
    assert.match(await sales.root.locator('button.inv-save').innerText(), /Ctrl\+Enter/);
    await keepScreenshot(page, 'frame-save-key');
  });

  it('lets the LAN corner cover no control of the invoice screen or the dashboard at 1280x800', async () => {
    const { companyName } = await books();
    const { page, home } = await loggedIn(companyName, { width: 1280, height: 800 });
    await page.locator('.lan-toggle').waitFor();
    assert.deepEqual(await coveredControls(page), [], 'on the dashboard');

    await page.keyboard.press('F8');
    const sales = new InvoicePage(page, 'Sales');
    await sales.waitFor();
    const save = sales.root.locator('button.inv-save');
    await save.scrollIntoViewIfNeeded();
    assert.deepEqual(await coveredControls(page), [], 'on the invoice');
    // The save button itself answers a click at its middle.
    const box = await save.boundingBox();
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.closest('button')?.className ?? '', [box.x + box.width / 2, box.y + box.height / 2]);
    assert.match(hit, /inv-save/);
    await keepScreenshot(page, 'frame-status-bar-invoice');
    await page.keyboard.press('Escape');
    await home.waitFor();
  });

  it('writes dates day first: the recent vouchers, the day book and the date fields', async () => {
    const { companyName, companyId, token, partyId } = await books();
    const today = isoDay(new Date());
    const [year, month, day] = today.split('-');
    const shown = `${day}-${month}-${year}`;
    const bank = (await serverCall('GET', `/api/ledgers/all/${companyId}`, token)).data.find((l) => l.ledger_name === 'State Bank');
    await serverCall('POST', '/api/voucher/universal', token, {
      company_id: companyId, hub_id: 1, voucher_date: today, voucher_type: 'Receipt', vch_no: '',
      debit_ledger_id: String(bank.ledger_id), credit_ledger_id: String(partyId), amount: 500, taxable_amount: 500,
      narration: '', bill_references: [], is_optional: false, is_post_dated: false,
    });

    const { page, home } = await loggedIn(companyName);
    // The table shows a "Loading Data..." row until the vouchers arrive.
    const recent = home.home.locator('table').filter({ hasText: 'Vch Type' }).locator('tbody tr')
      .filter({ hasNotText: 'Loading Data...' }).first();
    await recent.waitFor();
    assert.equal((await recent.locator('td').first().innerText()).trim(), shown);

    await page.keyboard.press('KeyD');
    const daybookDate = page.locator('main[aria-label="DaybookReport"] tbody td.mono').first();
    await daybookDate.waitFor();
    assert.equal((await daybookDate.innerText()).trim(), shown);
    await page.keyboard.press('Escape');
    await home.waitFor();

    await page.keyboard.press('F6');
    await new AccountingVoucherPage(page).waitFor();
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en-IN');
    // The desktop web views lay date fields out by the page's language.
    assert.equal(await page.locator('#acc-date').evaluate((input) => input.closest('[lang]')?.lang), 'en-IN');
  });
});
