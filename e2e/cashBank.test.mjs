// The bank reconciliation and the voucher registers in Chromium against the
// real accounting server: bank dates typed, saved and read back after a
// reload; one month's sales register in both views, a voucher opened from it
// and the way back.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { InvoicePage } from './support/pages/invoicePage.mjs';
import { BankReconciliationPage, RegistersPage } from './support/pages/cashBankPages.mjs';

// Cheques and deposits are posted through the test-only voucher call.
process.env.TAVRELLO_TEST_ROUTES = '1';

const TEST_LIMIT_MS = 120_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = 'Agarwal Cash Bank Indore';
const MAY = { from: '2025-05-01', to: '2025-05-31' };

/** The bank's month: a deposit and three cheques, none cleared yet. */
const BANK_LINES = [
  { type: 'Receipt', vch_no: 'D-1', date: '2025-05-08', other: 'Agarwal Kirana', bank: 20000 },
  { type: 'Payment', vch_no: 'CH-101', date: '2025-05-05', other: 'Shop Rent', bank: -8000 },
  { type: 'Payment', vch_no: 'CH-102', date: '2025-05-12', other: 'Sharma Suppliers', bank: -12500 },
  { type: 'Payment', vch_no: 'CH-103', date: '2025-05-20', other: 'Sharma Suppliers', bank: -3000 },
];

/** Two sales in May and one in June, saved as the invoice screen saves them. */
const SALES = [
  { vch_no: 'S-1', date: '2025-05-09', rate: 1000 },
  { vch_no: 'S-2', date: '2025-05-21', rate: 2000 },
  { vch_no: 'S-3', date: '2025-06-02', rate: 500 },
];

async function writeBook(companyId, token) {
  const ledger = (ledger_name, group_name, opening_balance = 0) =>
    api.send('POST', '/api/ledgers', token, { company_id: companyId, ledger_name, group_name, opening_balance, balance_type: 'Dr' });
  await ledger('SBI Current', 'Bank Accounts', 50000);
  await ledger('Agarwal Kirana', 'Sundry Debtors');
  await ledger('Shop Rent', 'Indirect Expenses');
  await ledger('Sharma Suppliers', 'Sundry Creditors');
  const ids = Object.fromEntries(
    (await api.send('GET', `/api/ledgers/all/${companyId}`, token)).map((entry) => [entry.ledger_name, entry.ledger_id]),
  );
  for (const line of BANK_LINES) {
    await api.send('POST', '/api/test/post-voucher', token, {
      company_id: companyId,
      voucher_type: line.type,
      vch_no: line.vch_no,
      date: line.date,
      postings: [
        { ledger_id: ids['SBI Current'], amount: line.bank },
        { ledger_id: ids[line.other], amount: -line.bank },
      ],
    });
  }
  for (const sale of SALES) {
    await api.send('POST', '/api/vouchers/sales', token, {
      company_id: companyId,
      hub_id: 1,
      vch_type: 'Sales',
      vch_no: sale.vch_no,
      ledger_id: ids['Agarwal Kirana'],
      voucher_date: sale.date,
      total_amount: sale.rate * 1.18,
      narration: '',
      items: [{ item_name: 'Sales Account', unit: 'L/S', qty: 1, rate: sale.rate, tax_percent: 18 }],
    });
  }
}

describe('cash and bank', { timeout: TEST_LIMIT_MS * 3 }, () => {
  const suite = browserSuite();

  async function ownerWithBook() {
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

  it('bank reconciliation: two cheques cleared, saved and read back after a reload', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, login } = await ownerWithBook();
    const reco = new BankReconciliationPage(page);
    await reco.openFromDashboard();
    await reco.fetch(MAY.from, MAY.to);
    assert.deepEqual(await reco.instrumentNumbers(), ['CH-101', 'D-1', 'CH-102', 'CH-103']);
    // Nothing cleared: the bank still shows the opening.
    const before = await reco.bankBalancePaise();
    assert.equal(before, 5000000);

    await reco.setBankDate('CH-101', '2025-05-10');
    await reco.setBankDate('CH-102', '2025-05-20');
    const cleared = 800000 + 1250000;
    assert.equal(await reco.bankBalancePaise(), before - cleared, 'the statement follows the typed dates at once');
    await keepScreenshot(page, 'bank-reconciliation-typed');

    const seen = dialogs.seen.length;
    await reco.save();
    assert.equal(await dialogs.waitFor(seen + 1), '✅ Success! 2 transactions updated.');
    assert.deepEqual(await reco.instrumentNumbers(), ['D-1', 'CH-103']);

    // A reload ends the login but keeps the session's bank, range and rows.
    await page.reload();
    await login.waitForList();
    await login.login(COMPANY, OWNER.username, OWNER.password);
    await new HomePage(page).waitFor();
    const again = new BankReconciliationPage(page);
    await again.openFromDashboard();
    assert.deepEqual(await again.instrumentNumbers(), ['D-1', 'CH-103']);
    assert.equal(await again.bankBalancePaise(), before - cleared, 'the saved dates moved the bank balance by exactly the two cheques');
  });

  it('sales register: one month in summary and detail, a voucher opened and the way back', { timeout: TEST_LIMIT_MS }, async () => {
    const { page } = await ownerWithBook();
    const register = new RegistersPage(page);
    await register.openFromDashboard();
    assert.equal(await register.title(), 'SALES REGISTER');
    await register.fetch(MAY.from, MAY.to);

    assert.deepEqual(await register.summary.column(0), ['May 2025']);
    assert.deepEqual(await register.summary.column(1), ['2']);
    // The day book answers a credit sale as the party's debit, which the register shows as such.
    assert.deepEqual(await register.summary.column(2), ['3,540.00']);
    assert.deepEqual(await register.summary.column(3), ['-']);

    await register.showView('Detailed');
    assert.deepEqual(await register.voucherNumbers(), ['S-1', 'S-2']);
    assert.deepEqual(await register.detailed.footer(), ['Grand Total:', '₹ 3,540.00', '₹ 0.00', '']);
    await register.showView('Summary');
    assert.deepEqual(await register.summary.column(0), ['May 2025']);

    // Into the month, onto the first sale, and back to the same lines.
    await register.fetchBy(() => register.summary.line('May 2025').click());
    assert.deepEqual(await register.voucherNumbers(), ['S-1', 'S-2']);
    await register.detailed.line('S-1').click();
    const invoice = new InvoicePage(page, 'Sales');
    await invoice.waitFor();
    assert.equal(await invoice.voucherNo(), 'S-1');
    await register.fetchBy(() => page.locator('main[aria-label="Sales"]').getByRole('button', { name: '← Back' }).click());
    assert.deepEqual(await register.voucherNumbers(), ['S-1', 'S-2']);
    await keepScreenshot(page, 'sales-register-back');
  });
});
