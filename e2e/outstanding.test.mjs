// The outstanding and interest screens in Chromium against the real
// accounting server: a customer with a 30-day credit period and 18 % interest,
// one invoice part paid by a receipt set against it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { browserSuite } from './support/suite.mjs';
import { InterestPage, OutstandingPage } from './support/pages/outstandingPages.mjs';
import { LedgerReportPage } from './support/pages/reportsPages.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 120_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = 'Agarwal Outstanding Indore';
// As on 31 May 2025 the bill of 1 April, due 1 May, is 30 days overdue.
const RANGE = { from: '2025-04-01', to: '2025-05-31' };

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

async function writeBook(companyId, token) {
  const ledger = (record) => serverCall('POST', '/api/ledgers', token, { company_id: companyId, ...record });
  const party = await ledger({
    ledger_name: 'Agarwal Kirana',
    group_name: 'Sundry Debtors',
    credit_days: 30,
    credit_limit: 50000,
    activate_interest: 'Yes',
    interest_rate: 18,
  });
  const bank = await ledger({ ledger_name: 'HDFC Current', group_name: 'Bank Accounts' });
  await serverCall('POST', '/api/vouchers/sales', token, {
    company_id: companyId,
    vch_type: 'Sales',
    vch_no: 'S-1',
    ledger_id: party.ledger_id,
    voucher_date: '2025-04-01',
    total_amount: 10000,
    narration: '',
    items: [{ item_name: 'Sales Account', unit: 'L/S', rate: 10000, tax_percent: 0 }],
  });
  await serverCall('POST', '/api/voucher/universal', token, {
    company_id: companyId,
    voucher_date: '2025-05-20',
    voucher_type: 'Receipt',
    vch_no: '',
    debit_ledger_id: String(bank.ledger_id),
    credit_ledger_id: String(party.ledger_id),
    amount: 4000,
    taxable_amount: 4000,
    narration: '',
    bill_references: [{ type: 'Agst Ref', ref_no: 'S-1', amount: 4000 }],
    is_optional: false,
    is_post_dated: false,
  });
}

describe('outstanding', { timeout: TEST_LIMIT_MS * 3 }, () => {
  const suite = browserSuite();

  async function loggedInWithBook() {
    const server = await startAccountingServer();
    suite.cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: COMPANY,
      books_begin_from: '2025-04-01',
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    await writeBook(companyId, await api.login(OWNER.username, OWNER.password, companyId));
    return suite.loggedInPage(COMPANY, OWNER);
  }

  it('receivables show the part-paid bill with its overdue days, and Enter on the party opens its statement', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs } = await loggedInWithBook();
    const outstanding = new OutstandingPage(page);
    await outstanding.openFromDashboard();
    await outstanding.view(RANGE.from, RANGE.to);

    await outstanding.chooseView('Detailed');
    const bill = outstanding.bills.line('S-1');
    assert.deepEqual(await bill.locator('td').allInnerTexts(), [
      '1',
      '01-04-2025',
      'S-1',
      'Agarwal Kirana',
      '01-05-2025',
      '30 Days',
      '6,000.00',
    ]);
    assert.match(await bill.locator('td:nth-child(6)').getAttribute('class'), /overdue-amber/);

    await outstanding.chooseView('Party');
    assert.deepEqual(await outstanding.parties.column(1), ['Agarwal Kirana']);
    // The arrows and Enter work from the search field, which keeps the focus.
    await outstanding.search('agarwal');
    await page.keyboard.press('ArrowDown');
    assert.equal(await outstanding.parties.lines.first().getAttribute('aria-selected'), 'true');
    await page.keyboard.press('Enter');
    const ledger = new LedgerReportPage(page);
    await ledger.waitFor();
    assert.equal(await ledger.partyField.inputValue(), 'Agarwal Kirana');
    assert.deepEqual(dialogs.seen, []);
  });

  it('the interest screen lists the overdue bill with its interest to the paisa', { timeout: TEST_LIMIT_MS }, async () => {
    const { page } = await loggedInWithBook();
    const interest = new InterestPage(page);
    await interest.openFromDashboard();
    await interest.calculate(RANGE.from, RANGE.to);
    // 6,000 x 18 % x 30 / 365 = 88.767...
    assert.deepEqual(await interest.lines.line('S-1').locator('td').allInnerTexts(), [
      '1',
      '01-04-2025',
      'Agarwal Kirana\nSundry Debtors',
      'S-1',
      '18%',
      '30 D',
      '6,000.00',
      '88.77',
    ]);
    assert.deepEqual(await interest.lines.footer(), ['Grand Total:', '₹ 6,000.00', '₹ 88.77']);
  });
});
