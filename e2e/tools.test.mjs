// The floating tools over every screen, in Chromium against the real server:
// Alt+K opens the calculator, which works out a percentage; the assistant
// answers today's sales with the day book's figure; Escape closes the tools
// before it leaves the screen; a bug report reaches the server and the
// support console lists it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { DashboardPage } from './support/pages/dashboardPage.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LedgerReportPage } from './support/pages/reportsPages.mjs';
import { SERVER_PORT } from './support/paths.mjs';
import { browserSuite } from './support/suite.mjs';

const OWNER = { username: 'owner', password: 'Owner-pass-1' };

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

describe('floating tools', { timeout: 600_000 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  async function books() {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const companyName = 'Shree Ganesh Stores';
    const { companyId } = await api.createCompany({ company_name: companyName, admin_username: OWNER.username, admin_password: OWNER.password });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    await serverCall('POST', '/api/ledgers', token, { company_id: companyId, ledger_name: 'Ramesh Traders', group_name: 'Sundry Debtors', state: 'Madhya Pradesh' });
    await serverCall('POST', '/api/items', token, { company_id: companyId, item_name: 'Sugar', gst_rate: 5, unit: 'Kg', hsn_code: '17011490' });
    const today = isoDay(new Date());
    await serverCall('POST', '/api/vouchers/sales', token, {
      company_id: companyId, hub_id: 1, vch_type: 'Sales', vch_no: '', party_name: 'Ramesh Traders', voucher_date: today,
      total_amount: 1050, narration: '', eway_bill_no: '',
      items: [{ item_name: 'Sugar', qty: 20, unit: 'Kg', rate: 50, tax_percent: 5, total: 1000, discount_percent: 0 }],
    });
    const daybook = await serverCall('GET', `/api/reports/daybook?company_id=${companyId}&from=${today}&to=${today}`, token);
    const sales = daybook.entries
      .filter((entry) => entry.status === 'normal' && entry.parent_type === 'Sales')
      .reduce((sum, entry) => sum + entry.total_amount, 0);
    return { companyName, token, sales };
  }

  it('Alt+K calculator, the assistant on today\'s sales, and Escape closing the tools before the screen', async () => {
    const { companyName, sales } = await books();
    const { page } = await suite.loggedInPage(companyName, OWNER);
    const home = new HomePage(page);
    const ledger = new LedgerReportPage(page);
    await ledger.openFromDashboard();

    await page.keyboard.press('Alt+KeyK');
    const calculator = page.getByRole('region', { name: 'Calculator Pro' });
    await calculator.waitFor();
    for (const key of ['1', '0', '0', '0', '+', '1', '8', '%']) {
      await calculator.getByRole('button', { name: key, exact: true }).click();
    }
    assert.equal(await calculator.getByTestId('calculator-expression').textContent(), '1000+18%');
    assert.equal(await calculator.getByTestId('calculator-result').textContent(), '= 1180');
    // The keyboard types into it too; "=" takes the result over.
    await page.keyboard.press('Enter');
    assert.equal(await calculator.getByTestId('calculator-expression').textContent(), '1180');

    await page.getByRole('button', { name: 'AI Vizor' }).click();
    const chat = page.getByRole('region', { name: 'AI Vizor chat' });
    await chat.waitFor();
    assert.equal(await calculator.count(), 0, 'one panel at a time');
    await chat.getByPlaceholder('Ask AI (Sales, Reports)...').fill('aaj ki sale');
    await chat.getByRole('button', { name: 'Send' }).click();
    const figure = `₹${new Intl.NumberFormat('en-IN', { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(sales)}`;
    const reply = chat.locator('[data-sender="bot"]').nth(1);
    await reply.waitFor();
    assert.match(await reply.textContent(), new RegExp(figure.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')));
    assert.equal(await chat.locator('[data-sender="user"]').first().textContent(), 'aaj ki sale');

    // Escape: the panel first, then the tool bar, and only then the screen.
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Escape');
    await chat.waitFor({ state: 'detached' });
    assert.equal(await home.currentScreen(), 'LedgerReport');
    assert.equal(await page.getByRole('button', { name: 'AI Vizor' }).count(), 1, 'the tool bar is still shown');
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'AI Vizor' }).waitFor({ state: 'detached' });
    assert.equal(await home.currentScreen(), 'LedgerReport');
    await page.keyboard.press('Escape');
    await home.waitFor();
  });

  it('a bug report is sent with the session and names the screen', async () => {
    const { companyName, token } = await books();
    const { page, dialogs } = await suite.loggedInPage(companyName, OWNER);
    await page.getByRole('button', { name: '🐞 Report Bug' }).click();
    const dialog = page.getByRole('dialog', { name: 'Report an Issue' });
    await dialog.waitFor();
    const send = dialog.getByRole('button', { name: '🚀 Send Report' });
    assert.equal(await send.isDisabled(), true);
    await dialog.locator('textarea').fill('The total shows zero after saving');
    await send.click();
    await dialogs.waitFor(1);
    assert.match(dialogs.messages()[0], /^✅ /);
    await dialog.waitFor({ state: 'detached' });
    const listed = await serverCall('GET', '/api/system/bug-reports', token);
    assert.equal(listed.data.length, 1);
    assert.equal(listed.data[0].message, 'The total shows zero after saving');
    assert.equal(listed.data[0].screen_name, 'Dashboard');
    assert.equal(listed.data[0].company_name, companyName);

    // The support console lists it for the Admin.
    const dashboard = new DashboardPage(page);
    await dashboard.openMenu();
    await dashboard.chooseEntry('🛠️ Support Console');
    await dashboard.waitForScreen('AdminSupport');
    const reports = page.getByRole('region', { name: 'Bug Reports' });
    await reports.getByText('The total shows zero after saving').waitFor();
    assert.match(await reports.innerText(), /Dashboard · owner \(Admin\)/);
  });
});
