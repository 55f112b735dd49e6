// The B2B inbox and the MSME overdue report in Chromium against the real
// accounting server: an e-invoice file imported, reviewed and posted, then
// found in the purchase register; a micro supplier's bill past 45 days.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { browserSuite } from './support/suite.mjs';
import { RegistersPage } from './support/pages/cashBankPages.mjs';
import { B2BInboxPage, MsmePage } from './support/pages/statutoryPages.mjs';

const TEST_LIMIT_MS = 120_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = 'Sharma Traders Indore';
// Valid GSTINs (state code and check character): the company in Madhya
// Pradesh, its supplier in Maharashtra.
const OWN_GSTIN = '23AAACS1234A1ZA';
const SUPPLIER_GSTIN = '27AABCK5678B1ZJ';

function eInvoice() {
  return {
    Version: '1.1',
    TranDtls: { TaxSch: 'GST', SupTyp: 'B2B' },
    DocDtls: { Typ: 'INV', No: 'KF/25/101', Dt: '12/06/2025' },
    SellerDtls: { Gstin: SUPPLIER_GSTIN, LglNm: 'Kaveri Foods Private Limited', TrdNm: 'Kaveri Foods', Loc: 'Nagpur', Pin: 440016, Stcd: '27' },
    BuyerDtls: { Gstin: OWN_GSTIN, LglNm: 'Sharma Traders', Pos: '23', Loc: 'Indore', Pin: 452001, Stcd: '23' },
    ItemList: [
      {
        SlNo: '1', PrdDesc: 'Basmati Rice 25kg', IsServc: 'N', HsnCd: '1006', Qty: 10, Unit: 'BAG', UnitPrice: 1000,
        TotAmt: 10000, AssAmt: 10000, GstRt: 5, IgstAmt: 500, TotItemVal: 10500,
      },
    ],
    ValDtls: { AssVal: 10000, IgstVal: 500, TotInvVal: 10500 },
  };
}

function isoDaysAgo(days) {
  const day = new Date();
  day.setDate(day.getDate() - days);
  return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
}

describe('statutory registers and the B2B inbox', { timeout: TEST_LIMIT_MS * 3 }, () => {
  const suite = browserSuite();

  async function ownerOfCompany() {
    const server = await startAccountingServer();
    suite.cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: COMPANY,
      gstin: OWN_GSTIN,
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    return { companyId, token };
  }

  it('an e-invoice file is imported, reviewed and posted, and the purchase is in the register', { timeout: TEST_LIMIT_MS }, async () => {
    const { companyId, token } = await ownerOfCompany();
    await api.send('POST', '/api/items', token, { company_id: companyId, item_name: 'Basmati Rice 25kg', gst_rate: 5, unit: 'BAG', hsn_code: '1006' });
    const { page, dialogs } = await suite.loggedInPage(COMPANY, OWNER);

    const inbox = new B2BInboxPage(page);
    await inbox.openFromDashboard();
    assert.equal(await inbox.bills.status(), 'Inbox is empty! No pending bills. 🎉');

    await inbox.importFile('kaveri.json', JSON.stringify(eInvoice()));
    assert.equal(await dialogs.waitFor(1), '✅ Bill KF/25/101 of Kaveri Foods is in the B2B inbox.');
    await inbox.bills.line('KF/25/101').waitFor();
    assert.deepEqual(await inbox.bills.line('KF/25/101').locator('td').allInnerTexts(), [
      '12-06-2025',
      `Kaveri Foods\n${SUPPLIER_GSTIN}`,
      'E-Invoice File',
      'KF/25/101',
      '₹10,500.00',
      'Review',
    ]);
    assert.equal(await inbox.screen.getByTestId('pending-count').innerText(), '1 Pending');

    await inbox.openReview('KF/25/101');
    await inbox.review.getByLabel('Physical Bill Received?').check();
    await inbox.review.getByRole('button', { name: 'Post to Purchase' }).click();
    assert.equal(await dialogs.waitFor(2), '✅ B2B Bill Successfully Saved to Purchase Register!');
    await inbox.review.waitFor({ state: 'detached' });
    await inbox.waitForChecked();
    assert.equal(await inbox.bills.status(), 'Inbox is empty! No pending bills. 🎉');

    // The purchase register, on a fresh page of the same company.
    const { page: registerPage } = await suite.loggedInPage(COMPANY, OWNER);
    const register = new RegistersPage(registerPage);
    await register.openFromDashboard();
    await register.fetchBy(() => register.tabs.getByRole('tab', { name: 'Purchase', exact: true }).click());
    await register.fetch('2025-06-01', '2025-06-30');
    await register.showView('Detailed');
    assert.deepEqual(await register.voucherNumbers(), ['KF/25/101']);
    assert.deepEqual(dialogs.messages().slice(2), []);
  });

  it('the MSME report lists a micro supplier\'s bill unpaid past 45 days under its supplier', { timeout: TEST_LIMIT_MS }, async () => {
    const { companyId, token } = await ownerOfCompany();
    const settings = (await api.settings(companyId, token)).data;
    await api.saveSettings({ ...settings, company_id: companyId, enableMsmeTracking: true }, token);
    const supplier = await api.send('POST', '/api/ledgers', token, {
      company_id: companyId,
      ledger_name: 'Kiran Micro Works',
      group_name: 'Sundry Creditors',
      is_msme: true,
      msme_type: 'Micro',
      udyam_no: 'UDYAM-MP-23-0012345',
      pan_no: 'ABCDE1234F',
      credit_days: 60,
    });
    // Sixty days ago with sixty days' credit: the law allowed 45, so 15 days late.
    await api.send('POST', '/api/vouchers/sales', token, {
      company_id: companyId,
      vch_type: 'Purchase',
      vch_no: 'P-1',
      ledger_id: supplier.ledger_id,
      voucher_date: isoDaysAgo(60),
      total_amount: 10000,
      narration: '',
      items: [{ item_name: 'Purchase Account', unit: 'L/S', rate: 10000, tax_percent: 0 }],
    });
    const { page, dialogs } = await suite.loggedInPage(COMPANY, OWNER);

    const msme = new MsmePage(page);
    await msme.openFromDashboard();
    const dateShown = isoDaysAgo(60).split('-').reverse().join('-');
    assert.deepEqual(await msme.rows(), [
      ['Kiran Micro Works', 'ABCDE1234F', 'UDYAM-MP-23-0012345', 'Party Total:', '10,000.00', ''],
      ['', '', '', `P-1\n${dateShown}`, '60 Days', '10,000.00', 'Agreed credit of 60 days exceeds the 45 days the law allows'],
    ]);
    assert.deepEqual(dialogs.seen, []);
  });
});
