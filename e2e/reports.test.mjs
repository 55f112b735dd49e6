// The day book, the ledger statement and the final accounts in Chromium
// against the real accounting server, over a small book of the financial year
// 2025-26 written through the server's own posting code.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { DaybookPage, FinalAccountsPage, LedgerReportPage } from './support/pages/reportsPages.mjs';
import { SERVER_PORT } from './support/paths.mjs';

// The book is posted through the test-only voucher call.
process.env.TAVRELLO_TEST_ROUTES = '1';

const TEST_LIMIT_MS = 120_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = 'Verma Reports Bhopal';
const YEAR = { from: '2025-04-01', to: '2026-03-31' };

async function serverCall(method, path, token, json) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(json ? { 'Content-Type': 'application/json' } : {}) },
    body: json ? JSON.stringify(json) : undefined,
  });
  const body = await response.json();
  if (!body.success) throw new Error(`${method} ${path}: ${body.message}`);
  return body.data;
}

/**
 * The scenario: a party with an opening balance, a rent account, two sales
 * (one cancelled), a receipt, a payment and a journal.
 */
async function writeBook(companyId, token) {
  const ledger = (name, group, opening = 0, side = 'Dr') =>
    serverCall('POST', '/api/ledgers', token, {
      company_id: companyId,
      ledger_name: name,
      group_name: group,
      opening_balance: opening,
      balance_type: side,
    });
  await ledger('Verma Agencies', 'Sundry Debtors', 5000, 'Dr');
  // A customer who paid ahead: a credit balance in a group of debit balances.
  await ledger('Sinha Stores', 'Sundry Debtors', 3000, 'Cr');
  await ledger('Office Rent', 'Indirect Expenses');
  const ids = Object.fromEntries(
    (await serverCall('GET', `/api/ledgers/all/${companyId}`, token)).map((entry) => [entry.ledger_name, entry.ledger_id]),
  );
  const post = (voucher_type, vch_no, date, lines, status) =>
    serverCall('POST', '/api/test/post-voucher', token, {
      company_id: companyId,
      voucher_type,
      vch_no,
      date,
      status,
      postings: Object.entries(lines).map(([name, amount]) => {
        if (ids[name] === undefined) throw new Error(`no ledger ${name} in ${Object.keys(ids).join(', ')}`);
        return { ledger_id: ids[name], amount };
      }),
    });
  await post('Sales', 'S/001', '2025-04-05', { 'Verma Agencies': 10000, 'Sales Account': -10000 });
  await post('Receipt', 'R/001', '2025-04-10', { Cash: 4000, 'Verma Agencies': -4000 });
  await post('Payment', 'P/001', '2025-05-02', { 'Office Rent': 1500, Cash: -1500 });
  await post('Sales', 'S/002', '2025-05-15', { 'Verma Agencies': 2500, 'Sales Account': -2500 }, 'cancelled');
  await post('Journal', 'J/001', '2025-07-01', { 'Office Rent': 500, 'Verma Agencies': -500 });
}

function csvLines(text) {
  return text.split('\n');
}

describe('reports', { timeout: TEST_LIMIT_MS * 4 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  /** A fresh server with the scenario book, and the owner on the dashboard. */
  async function loggedInWithBook() {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: COMPANY,
      books_begin_from: YEAR.from,
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    await writeBook(companyId, token);
    const { context, page, pageErrors } = await newPage(suite.browser);
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    const dialogs = watchDialogs(page);
    const login = new LoginPage(page);
    await login.open();
    await login.login(COMPANY, OWNER.username, OWNER.password);
    await new HomePage(page).waitFor();
    await DaybookPage.stubPrint(page);
    return { page, dialogs, companyId };
  }

  it('day book: lines of the year, search, hiding, summary click, drill-down and back, export and print', { timeout: TEST_LIMIT_MS }, async () => {
    const { page } = await loggedInWithBook();
    const daybook = new DaybookPage(page);
    await daybook.openFromDashboard();
    await daybook.fetch(YEAR.from, YEAR.to);

    assert.deepEqual(await daybook.voucherNumbers(), ['S/001', 'R/001', 'P/001', 'S/002', 'J/001']);
    assert.equal(await daybook.detailed.line('S/002').locator('.cancelled-mark').innerText(), '*** CANCELLED ***');
    await keepScreenshot(page, 'daybook-detailed');

    for (const [search, expected] of [
      ['r/001', ['R/001']],
      ['journal', ['J/001']],
      ['= 1500', ['P/001']],
      ['', ['S/001', 'R/001', 'P/001', 'S/002', 'J/001']],
    ]) {
      await daybook.search(search);
      assert.deepEqual(await daybook.voucherNumbers(), expected, `search ${search}`);
    }
    // Balances do not move with the search: the receipt's line reads the same alone.
    const receiptBalance = await daybook.detailed.line('R/001').locator('td').nth(6).innerText();
    await daybook.search('R/001');
    assert.equal(await daybook.detailed.line('R/001').locator('td').nth(6).innerText(), receiptBalance);
    await daybook.search('');

    // Keyboard: the first line selected, hidden, and every line back.
    await page.locator('body').click({ position: { x: 5, y: 590 } });
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Control+r');
    assert.deepEqual(await daybook.voucherNumbers(), ['R/001', 'P/001', 'S/002', 'J/001']);
    await page.keyboard.press('Control+u');
    assert.deepEqual(await daybook.voucherNumbers(), ['S/001', 'R/001', 'P/001', 'S/002', 'J/001']);

    // Summary by month; a month's row opens that month's lines.
    await daybook.showView('Summary');
    await daybook.choosePeriod('Monthly');
    assert.deepEqual(await daybook.summary.column(0), ['Apr 2025', 'May 2025', 'Jul 2025']);
    assert.deepEqual(await daybook.summary.column(1), ['2', '2', '1']);
    await keepScreenshot(page, 'daybook-summary');
    await daybook.summary.line('Apr 2025').click();
    await daybook.waitForLoaded();
    assert.deepEqual(await daybook.voucherNumbers(), ['S/001', 'R/001']);
    assert.equal(await daybook.screen.getByLabel('Search').inputValue(), '');

    // Export of the shown lines.
    const file = await daybook.exportCsv();
    assert.match(file.name, /^Tavrello_Daybook_\d+\.csv$/);
    const lines = csvLines(file.text);
    assert.equal(lines[0], 'DAYBOOK REPORT (01-04-2025 to 30-04-2025)');
    assert.equal(lines[2], 'Date,Vch No.,Vch Type,Particulars,Inward (Rs),Outward (Rs),Running Balance');
    assert.match(lines[3], /^"2025-04-05","S\/001","Sales",/);
    assert.match(lines[4], /^"2025-04-10","R\/001","Receipt",/);
    assert.match(lines[6], /^,,,TOTAL,/);

    // Print: the dialog is asked for, and the paper carries the title block.
    await daybook.button('🖨️ Print').click();
    assert.equal(await daybook.printCalls(), 1);
    const printed = await daybook.printedText();
    assert.match(printed, /Daybook Report/);
    assert.match(printed, /Period: 01-04-2025 to 30-04-2025/);

    // A sale opens its entry screen; Escape comes back to the same month.
    await daybook.detailed.line('S/001').click();
    await daybook.dashboard.waitForScreen('Sales');
    await page.keyboard.press('Escape');
    await daybook.waitFor();
    await daybook.waitForLoaded();
    assert.deepEqual(await daybook.voucherNumbers(), ['S/001', 'R/001']);
  });

  it('ledger statement: a party picked and viewed, balances, hiding, counter-account and back, print, export, sending', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs } = await loggedInWithBook();
    const ledger = new LedgerReportPage(page);
    await ledger.openFromDashboard();
    await ledger.pickParty('Verma Agencies');
    // Picking does not load: the first visit shows the monthly summary, still empty.
    assert.equal(await ledger.summary.status(), 'No records found.');
    await ledger.view(YEAR.from, YEAR.to);
    assert.equal(await ledger.partyHeading(), 'Verma Agencies');
    assert.deepEqual(await ledger.detailed.column(3), ['-', 'S/001', 'R/001', 'J/001']);
    assert.deepEqual(await ledger.detailed.column(6), ['5,000.00 Dr', '15,000.00 Dr', '11,000.00 Dr', '10,500.00 Dr']);
    // The opening line's own debit counts in the totals.
    assert.deepEqual(await ledger.detailed.footer(), ['Grand Total & Closing Balance:', '₹ 15,000.00', '₹ 4,500.00', '10,500.00 Dr']);
    await keepScreenshot(page, 'ledger-statement');

    // Hiding the sale carries the balance without it.
    await page.locator('body').click({ position: { x: 5, y: 590 } });
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Control+r');
    assert.deepEqual(await ledger.detailed.column(6), ['5,000.00 Dr', '1,000.00 Dr', '500.00 Dr']);
    await page.keyboard.press('Control+u');

    // Export and print.
    const file = await ledger.exportCsv();
    assert.equal(file.name, 'Tavrello_Ledger_Verma Agencies.csv');
    const exported = csvLines(file.text);
    assert.deepEqual(exported.slice(0, 3), [
      'LEDGER STATEMENT - Verma Agencies (01-04-2025 to 31-03-2026)',
      '',
      'Date,Particulars,Vch Type,Vch No.,Debit (Rs),Credit (Rs),Balance',
    ]);
    assert.equal(exported[3], '"-","Opening Balance","-","-",5000,0,"5,000.00 Dr"');
    assert.equal(exported[4], '"05-04-2025","Sales Account","Sales","S/001",10000,0,"15,000.00 Dr"');
    assert.equal(exported.at(-2), ',,GRAND TOTAL,,15000,4500,"10,500.00 Dr"');
    await ledger.button('🖨️ Print').click();
    assert.equal(await ledger.printCalls(), 1);
    const letterhead = await ledger.printedText();
    assert.match(letterhead, new RegExp(COMPANY));
    assert.match(letterhead, /GSTIN\/UIN: -/);
    assert.match(letterhead, /01-04-2025 to 31-03-2026/);

    // The receipt's counter-account opens the cash statement; Back returns to the party.
    await ledger.detailed.line('R/001').getByRole('button', { name: 'Cash' }).click();
    await page.waitForFunction(() => document.querySelector('.report-caption-title')?.textContent === 'Cash');
    assert.deepEqual(await ledger.detailed.column(3), ['-', 'R/001', 'P/001']);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.querySelector('.report-caption-title')?.textContent === 'Verma Agencies');
    await ledger.waitForLoaded();
    assert.deepEqual(await ledger.detailed.column(3), ['-', 'S/001', 'R/001', 'J/001']);

    // WhatsApp to a party without a mobile number: asked once; the server's answer is shown.
    dialogs.answerPrompt('919876543210');
    const before = dialogs.seen.length;
    await ledger.button('📱 WA').click();
    await dialogs.waitFor(before + 3);
    assert.equal(dialogs.seen[before].message, '📱 Do you want to send the Ledger Statement to Verma Agencies on WhatsApp?');
    assert.equal(dialogs.seen[before + 1].message, "Please enter Party's Mobile Number (with country code, e.g. 919876543210):");
    assert.equal(dialogs.seen[before + 2].type, 'alert');
    // A cancelled prompt sends nothing: e-mail without an address asks and stops.
    const beforeMail = dialogs.seen.length;
    await ledger.button('📧 Email').click();
    await dialogs.waitFor(beforeMail + 1);
    assert.equal(dialogs.seen[beforeMail].message, '📧 No Email found for Verma Agencies in Ledger Master.\n\nPlease enter Email Address manually:');
    await ledger.button('📧 Email').waitFor();
    assert.equal(dialogs.seen.length, beforeMail + 1);
  });

  it('ledger statement party field: chosen by the keyboard, the heading follows the choice, a failed name is not replayed', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs } = await loggedInWithBook();
    const ledger = new LedgerReportPage(page);
    await ledger.openFromDashboard();

    // A name typed that no ledger has: View says so; it is neither shown nor opened again.
    await ledger.typeParty('verma');
    await page.keyboard.press('Tab');
    await ledger.screen.getByRole('listbox', { name: 'Parties' }).waitFor({ state: 'detached' });
    await ledger.view(YEAR.from, YEAR.to);
    await dialogs.waitFor(1);
    assert.equal(dialogs.messages().at(-1), "No ledger named 'verma' was found. Choose a party from the list.");
    assert.equal(await ledger.partyHeading(), 'PARTY NAME');

    // Arrow Down and Enter choose from the list.
    await ledger.typeParty('verma');
    await page.keyboard.press('ArrowDown');
    await ledger.screen.locator('[role="option"][aria-selected="true"]', { hasText: 'Verma Agencies' }).waitFor();
    await page.keyboard.press('Enter');
    assert.equal(await ledger.partyHeading(), 'Verma Agencies');
    assert.equal(await ledger.partyField.inputValue(), 'Verma Agencies');
    await ledger.view(YEAR.from, YEAR.to);
    assert.deepEqual(await ledger.detailed.column(3), ['-', 'S/001', 'R/001', 'J/001']);
    // The text typed before the choice is not chosen once the list has closed.
    await page.waitForTimeout(400);
    assert.equal(await ledger.partyHeading(), 'Verma Agencies');
    await keepScreenshot(page, 'ledger-party-chosen-by-keyboard');

    // Opened again from the menu: the chosen ledger comes back, not the failed text.
    const alerts = dialogs.seen.length;
    await page.keyboard.press('Escape');
    // Back on the dashboard, whose menu opens again for the next choice.
    await ledger.dashboard.menu.waitFor();
    await ledger.dashboard.chooseEntry('Ledger Statement');
    await ledger.waitFor();
    await page.waitForFunction(() => document.querySelector('.report-caption-title')?.textContent === 'Verma Agencies');
    await ledger.waitForLoaded();
    assert.equal(dialogs.seen.length, alerts, dialogs.messages().join(' | '));
  });

  it('final accounts: tabs, tree expansion, keyboard hiding, export and drill-down to a ledger', { timeout: TEST_LIMIT_MS }, async () => {
    const { page } = await loggedInWithBook();
    const accounts = new FinalAccountsPage(page);
    await accounts.openFromDashboard();
    await accounts.apply(YEAR.from, YEAR.to);
    assert.equal(await accounts.errorText(), null);

    // The trial balance: groups closed, then opened by a click and by Alt+F1.
    await accounts.openTab('Trial Balance');
    const closed = await accounts.rows();
    assert.ok(closed.length > 0 && closed.every((row) => row.startsWith('group:')), closed.join(', '));
    await accounts.row('Current Assets').click();
    assert.ok((await accounts.rows()).includes('subgroup:Sundry Debtors'));
    await page.keyboard.press('Alt+F1');
    const open = await accounts.rows();
    for (const name of ['Verma Agencies', 'Cash', 'Office Rent', 'Sales Account']) assert.ok(open.includes(`item:${name}`), `${name} in ${open.join(', ')}`);
    await keepScreenshot(page, 'final-accounts-trial-balance');

    // Keyboard: with no row focused, Down focuses the first; it is hidden (a whole group), then restored.
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('ArrowDown');
    const firstGroup = open[0];
    await page.keyboard.press('Control+r');
    await page.waitForFunction((name) => ![...document.querySelectorAll('tr[data-fa-row] .fa-name')].some((cell) => cell.textContent === name), firstGroup.slice(6));
    await page.keyboard.press('Control+u');
    await accounts.row(firstGroup.slice(6)).first().waitFor();

    // Debit and credit columns: a group nets its lines to one side (Verma
    // 10,500 Dr and Cash 2,500 Dr less Sinha's 3,000 Cr), and the foot shows
    // both totals, equal: 10,500 + 2,500 + 2,000 rent against sales 10,000,
    // Sinha 3,000 and the openings' difference 2,000.
    const trialTable = accounts.panel.getByRole('table', { name: 'Particulars' });
    assert.deepEqual(await trialTable.locator('thead th').allTextContents(), ['Particulars', 'Debit (₹)', 'Credit (₹)']);
    assert.deepEqual((await accounts.row('Current Assets').locator('td').allInnerTexts()).slice(1), ['10,000.00', '']);
    assert.deepEqual((await accounts.row('Difference in Opening Balances').first().locator('td').allInnerTexts()).slice(1), ['', '2,000.00']);
    assert.deepEqual(await accounts.footerOf('Particulars'), ['Grand Total', '₹ 15,000.00', '₹ 15,000.00']);

    const file = await accounts.exportCsv();
    assert.equal(file.name, 'Tavrello_TrialBalance.csv');
    assert.equal(csvLines(file.text)[0], 'Group,Account Name (Ledger),Debit (Rs),Credit (Rs)');
    assert.ok(csvLines(file.text).includes('"Sundry Debtors","Verma Agencies",10500,'), file.text);
    assert.ok(csvLines(file.text).includes('"Sundry Debtors","Sinha Stores",,3000'), file.text);
    assert.equal(csvLines(file.text).at(-2), '"","Grand Total",15000,15000');

    await accounts.openTab('Profit & Loss');
    await keepScreenshot(page, 'final-accounts-pnl');
    await accounts.openTab('Balance Sheet');
    await page.evaluate(() => document.documentElement.classList.add('dark'));
    await keepScreenshot(page, 'final-accounts-balance-sheet-dark');
    await page.evaluate(() => document.documentElement.classList.remove('dark'));

    // A party's line opens its statement for the same range.
    await accounts.row('Verma Agencies').click();
    const ledger = new LedgerReportPage(page);
    await ledger.waitFor();
    await page.waitForFunction(() => document.querySelector('.report-caption-title')?.textContent === 'Verma Agencies');
    await ledger.waitForLoaded();
    // The statement's first visit shows its monthly summary of the range handed over.
    assert.deepEqual(await ledger.summary.column(0), ['Apr 2025', 'Jul 2025']);
    await ledger.showView('Detailed');
    assert.deepEqual(await ledger.detailed.column(3), ['-', 'S/001', 'R/001', 'J/001']);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('erp_shared_party')), null, 'the hand-over is read once');
  });
});
