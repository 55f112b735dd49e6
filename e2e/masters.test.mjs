// The master screens in Chromium against the real accounting server: ledgers,
// stock items and voucher types, created, found, altered and deleted the way a
// user does it, and the numbering that a voucher type's dated rules propose.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { ItemMasterPage, LedgerMasterPage, VoucherTypeMasterPage } from './support/pages/mastersPages.mjs';
import { SERVER_PORT } from './support/paths.mjs';

const TEST_LIMIT_MS = 120_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };

/** A call to the server from the test itself, with the page's session token. */
async function serverCall(path, token) {
  const response = await fetch(`http://127.0.0.1:${SERVER_PORT}${path}`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return response.json();
}

describe('masters', { timeout: TEST_LIMIT_MS * 5 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  /**
   * A fresh server and company, and the owner logged in on the dashboard.
   * `settings` are switched on in the company's settings record first.
   */
  async function loggedIn(companyName, settings = {}, profile = {}) {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: companyName,
      admin_username: OWNER.username,
      admin_password: OWNER.password,
      ...profile,
    });
    if (Object.keys(settings).length > 0) {
      const adminToken = await api.login(OWNER.username, OWNER.password, companyId);
      const record = (await api.settings(companyId, adminToken)).data;
      const saved = await api.saveSettings({ ...record, ...settings, company_id: companyId }, adminToken);
      assert.equal(saved.success, true, saved.message);
    }
    const { context, page, pageErrors } = await newPage(suite.browser);
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    const dialogs = watchDialogs(page);
    const login = new LoginPage(page);
    await login.open();
    await login.login(companyName, OWNER.username, OWNER.password);
    await new HomePage(page).waitFor();
    const token = await page.evaluate(() => localStorage.getItem('erp_token'));
    return { page, dialogs, companyId, token };
  }

  it('ledgers: a party with its GSTIN, a bank, found by search, altered, an unused one deleted', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, companyId, token } = await loggedIn('Sharma Traders Indore');
    const ledgers = new LedgerMasterPage(page);
    await ledgers.openFromDashboard();
    await ledgers.waitForRows();
    const builtIn = (await ledgers.shownNames()).length;
    assert.ok(builtIn > 0, 'a new company starts with its standard ledgers');

    // A party: the GSTIN fills the PAN as it is typed.
    await ledgers.startCreating();
    assert.ok(await ledgers.form.getByText('✨ Create New Ledger Account').isVisible());
    await ledgers.nameField().fill('Verma Agencies');
    await ledgers.partyGstin().fill('23AABCV1234K1ZL');
    assert.equal(await ledgers.field('PAN Number').inputValue(), 'AABCV1234K');
    await ledgers.field('Mobile No.').fill('9876543210');
    await ledgers.field('City').selectOption('Indore');
    await ledgers.field('Opening Bal.').fill('5000');
    await keepScreenshot(page, 'ledger-form-party');
    await ledgers.saveLedger();

    // A bank: the IFSC lookup has no internet here and leaves the form as typed.
    await ledgers.startCreating();
    await ledgers.nameField().fill('HDFC Bank Current A/c');
    await ledgers.chooseGroup('Bank Accounts');
    const bank = (caption) => ledgers.fieldIn('🏦 Bank Account Details', caption);
    await bank('A/c Number').fill('50100012345678');
    await bank('IFSC Code').fill('HDFC0000001');
    await bank('Bank Name').fill('HDFC Bank');
    await keepScreenshot(page, 'ledger-form-bank');
    await ledgers.saveLedger();
    assert.deepEqual(dialogs.seen, [], 'saving and the offline IFSC lookup said nothing');

    // Found by search: name, mobile number, a balance comparison.
    assert.equal(await ledgers.heading(), `Ledgers: ${builtIn + 2}/ ${builtIn + 2}`);
    for (const [search, expected] of [
      ['verma', ['Verma Agencies']],
      ['98765', ['Verma Agencies']],
      ['>= 5000', ['Verma Agencies']],
      ['hdfc', ['HDFC Bank Current A/c']],
      ['aabcv1234k', ['Verma Agencies']],
    ]) {
      await ledgers.search(search);
      assert.deepEqual(await ledgers.shownNames(), expected, `search ${search}`);
    }
    await ledgers.search('verma');
    await keepScreenshot(page, 'ledger-list-search');

    // Altered: a new mobile number, kept by the server with the PAN.
    await ledgers.openRecord('Verma Agencies');
    assert.ok(await ledgers.form.getByText('✏️ Alter Ledger Account').isVisible());
    assert.equal(await ledgers.field('Opening Bal.').inputValue(), '5000');
    await ledgers.field('Mobile No.').fill('9123456780');
    await ledgers.saveLedger();
    await ledgers.search('91234');
    assert.deepEqual(await ledgers.shownNames(), ['Verma Agencies']);
    const stored = (await serverCall(`/api/ledgers/all/${companyId}`, token)).data.find(
      (ledger) => ledger.ledger_name === 'Verma Agencies',
    );
    assert.equal(stored.mobile_no, '9123456780');
    assert.equal(stored.pan_no, 'AABCV1234K');
    assert.equal(stored.gstin, '23AABCV1234K1ZL');

    // Deleted: the unused bank goes after the question; a built-in ledger stays, with the server's reason.
    await ledgers.search('');
    await ledgers.delete('HDFC Bank Current A/c');
    await ledgers.row('HDFC Bank Current A/c').waitFor({ state: 'detached' });
    assert.equal(dialogs.seen[0].message, "Delete Ledger 'HDFC Bank Current A/c'?");
    await ledgers.delete('Cash');
    const refusal = await dialogs.waitFor(3);
    assert.ok(refusal.length > 0, 'the refusal carries the server\'s message');
    assert.equal(await ledgers.row('Cash').count(), 1);
    await keepScreenshot(page, 'ledger-list');
  });

  it('items: an item with its HSN and 18 percent, found, altered and deleted', { timeout: TEST_LIMIT_MS }, async () => {
    // In the dark palette, with sizes and batches on, so the pictures show those too.
    const { page, dialogs, companyId, token } = await loggedIn('Gupta Furniture', {
      darkMode: true,
      enableSizeAndCategory: true,
      enableBatchAndExpiry: true,
    });
    const items = new ItemMasterPage(page);
    await items.openFromDashboard();
    await page.waitForFunction(() => document.documentElement.classList.contains('dark'));

    await items.startCreating();
    assert.ok(await items.form.getByText('✨ Stock Item Creation').isVisible());
    await items.nameField().fill('Steel Almirah');
    await items.field('HSN Code').fill('9403');
    await items.field('Description').fill('Metal furniture');
    assert.equal(await items.field('GST Rate %').inputValue(), '18');
    await items.field('Purchase Rate (Cost) ₹').fill('7200');
    await items.field('Standard Selling Rate ₹').fill('9500');
    await items.field('Item Size').fill('6.5 ft');
    await keepScreenshot(page, 'item-form-dark');
    await items.saveItem();

    await items.startCreating();
    await items.nameField().fill('Plastic Chair');
    await items.field('Purchase Rate (Cost) ₹').fill('350');
    await items.saveItem();

    for (const [search, expected] of [
      ['9403', ['Steel Almirah']],
      ['> 9000', ['Steel Almirah']],
      ['<= 350', ['Plastic Chair']],
      ['chair', ['Plastic Chair']],
    ]) {
      await items.search(search);
      assert.deepEqual(await items.shownNames(), expected, `search ${search}`);
    }
    await items.search('');
    await keepScreenshot(page, 'item-list-dark');

    await items.openRecord('Steel Almirah');
    assert.ok(await items.form.getByText('✏️ Alter Item').isVisible());
    await items.field('Standard Selling Rate ₹').fill('9900');
    await items.saveItem();
    const stored = (await serverCall(`/api/items/all/${companyId}`, token)).data.find((item) => item.item_name === 'Steel Almirah');
    assert.equal(Number(stored.opening_value), 9900);
    assert.equal(Number(stored.gst_rate), 18);
    assert.equal(stored.hsn_code, '9403');

    await items.delete('Plastic Chair');
    await items.row('Plastic Chair').waitFor({ state: 'detached' });
    assert.deepEqual(dialogs.messages(), ["Delete Item 'Plastic Chair'?"]);
    assert.deepEqual(await items.shownNames(), ['Steel Almirah']);
  });

  it('a GST-registered company: each master form shows why the server refuses a code or a numbering rule', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, companyId, token } = await loggedIn('Bhopal Registered Traders', {}, { gstin: '23AABCS1234K1ZO' });
    const registered = 'of a GST-registered company needs its code (digits only, at least 4) for its invoices and GST returns.';

    // A taxable item without its HSN code stays in the form with the server's reason.
    const items = new ItemMasterPage(page);
    await items.openFromDashboard();
    await items.startCreating();
    await items.nameField().fill('Plastic Chair');
    await items.save('💾 Save Item');
    assert.equal(await dialogs.waitFor(1), `❌ Error: The HSN/SAC code of item 'Plastic Chair' is missing. A taxable item ${registered}`);
    await items.field('HSN Code').fill('94 01');
    await items.save('💾 Save Item');
    assert.equal(await dialogs.waitFor(2), `❌ Error: The HSN/SAC code of item 'Plastic Chair' must hold digits only. A taxable item ${registered}`);
    await items.field('HSN Code').fill('9401');
    await items.saveItem();
    await items.back();

    // A taxed service ledger needs its SAC.
    const ledgers = new LedgerMasterPage(page);
    await ledgers.openFromDashboard();
    await ledgers.startCreating();
    await ledgers.nameField().fill('Packing Charges');
    await ledgers.chooseGroup('Indirect Incomes');
    await ledgers.field('GST Rate (%)').selectOption('18');
    await ledgers.save('💾 Save Ledger');
    assert.equal(await dialogs.waitFor(3), `❌ Error: The HSN/SAC code of ledger 'Packing Charges' is missing. A taxable ledger ${registered}`);
    await ledgers.field('HSN / SAC Code').fill('998540');
    await ledgers.saveLedger();
    await ledgers.back();

    // A sales numbering rule that writes a space into its numbers.
    const types = new VoucherTypeMasterPage(page);
    await types.openFromDashboard();
    await types.startCreating();
    await types.nameField().fill('Counter Sales');
    await types.fillRule(1, { from: '2025-04-01', start: 1, prefix: 'CS 25/', suffix: '' });
    await types.saveType();
    assert.equal(
      await dialogs.waitFor(4),
      "❌ Error: The numbering rule from 2025-04-01 of 'Counter Sales' cannot be used for tax invoice numbers: its prefix " +
        '"CS 25/" holds a space; an invoice number may have only letters, digits, "-" and "/".',
    );
    await types.fillRule(1, { prefix: 'CS/25/' });
    await types.saveType();
    await dialogs.waitFor(5);
    await types.waitForList();
    await types.row('Counter Sales').waitFor();

    const stored = async (path, key, name) => (await serverCall(path, token)).data.find((record) => record[key] === name);
    assert.equal((await stored(`/api/items/all/${companyId}`, 'item_name', 'Plastic Chair')).hsn_code, '9401');
    assert.equal((await stored(`/api/ledgers/all/${companyId}`, 'ledger_name', 'Packing Charges')).hsn_code, '998540');
  });

  it('voucher types: a type with two dated rules proposes the right prefixes', { timeout: TEST_LIMIT_MS }, async () => {
    const { page, dialogs, companyId, token } = await loggedIn('Verma Exports');
    const types = new VoucherTypeMasterPage(page);
    await types.openFromDashboard();

    await types.startCreating();
    await types.nameField().fill('Export Sales');
    await types.fillRule(1, { from: '2025-04-01', start: 1, prefix: 'B/', suffix: '' });
    await types.addRule();
    await types.fillRule(2, { from: '2024-04-01', start: 1, prefix: 'A/', suffix: '' });
    await keepScreenshot(page, 'voucher-type-form');
    await types.saveType();
    await dialogs.waitFor(1);
    await types.waitForList();
    await types.row('Export Sales').waitFor();
    await keepScreenshot(page, 'voucher-type-list');

    // The saved rules come back as two rows.
    await types.openRecord('Export Sales');
    assert.equal(await types.ruleInput('Prefix', 1).inputValue(), 'B/');
    assert.equal(await types.ruleInput('Prefix', 2).inputValue(), 'A/');

    const proposal = async (date) =>
      serverCall(`/api/vouchers/next-number?vch_type=${encodeURIComponent('Export Sales')}&company_id=${companyId}&date=${date}`, token);
    for (const [date, prefix] of [
      ['2025-06-01', 'B/'],
      ['2024-12-01', 'A/'],
      ['2023-05-01', 'A/'],
    ]) {
      const answer = await proposal(date);
      assert.equal(answer.success, true, `next number for ${date}: ${answer.message}`);
      assert.ok(String(answer.next_vch_no).startsWith(prefix), `${date} gives ${answer.next_vch_no}`);
    }
  });
});
