// The bill and bank statement scanners in Chromium against the real
// accounting server: a bill rendered to a picture here is uploaded, read
// offline, one field corrected, saved as a purchase, and found in the day
// book; a CSV statement is read, one line's ledger changed, and posted.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api } from './support/api.mjs';
import { keepScreenshot } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { DaybookPage } from './support/pages/reportsPages.mjs';
import { BankScannerPage, BillScannerPage } from './support/pages/scannerPages.mjs';

const TEST_LIMIT_MS = 180_000;
const OWNER = { username: 'owner', password: 'Owner-pass-1' };
const COMPANY = 'Mehta Hardware Bhopal';
// A supplier in Maharashtra, so the bill charges IGST.
const SUPPLIER_GSTIN = '27AAPFU0939F1ZV';

const BILL = [
  'TAX INVOICE',
  'Shree Ganesh Hardware',
  '12 MG Road, Pune',
  `GSTIN: ${SUPPLIER_GSTIN}`,
  'Invoice No: SGH-2026-501   Invoice Date: 05/11/2026',
  'Sr  Description       HSN    Qty     Rate     Amount',
  '1   Steel Bolts M8    7318   100    12.50   1,250.00',
  '2   Hex Nuts M8       7318   200     3.75     750.00',
  'Taxable Value                              2,000.00',
  'IGST @ 18%                                   360.00',
  'Grand Total                                2,360.00',
];

/** The bill as a greyscale A4 picture, drawn by ImageMagick from the lines above. */
function renderBill(folder) {
  const path = join(folder, 'bill.png');
  const result = spawnSync('convert', [
    '-size', '1654x2339', 'xc:white',
    '-font', '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf', '-pointsize', '30', '-fill', 'black',
    '-annotate', '+90+140', BILL.join('\n').replaceAll('%', '%%'),
    '-colorspace', 'Gray', '-depth', '8', path,
  ]);
  assert.equal(result.status, 0, String(result.stderr));
  return path;
}

describe('scanners', { timeout: TEST_LIMIT_MS }, () => {
  const suite = browserSuite();

  it('a rendered bill is read, corrected, saved as a purchase and found in the day book', { timeout: TEST_LIMIT_MS }, async () => {
    const folder = mkdtempSync(join(tmpdir(), 'tavrello-scan-'));
    suite.cleanups.push(async () => rmSync(folder, { recursive: true, force: true }));
    const server = await startAccountingServer();
    suite.cleanups.push(() => server.stop());
    await api.createCompany({
      company_name: COMPANY,
      books_begin_from: '2026-04-01',
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const { page, dialogs } = await suite.loggedInPage(COMPANY, OWNER);

    const scanner = new BillScannerPage(page);
    await scanner.openFromDashboard();
    await scanner.upload(renderBill(folder));
    await scanner.waitForReview();
    assert.equal(await scanner.fieldValue('gstin'), SUPPLIER_GSTIN);
    assert.equal(await scanner.fieldValue('date'), '5/11/2026');
    assert.equal(await scanner.fieldValue('total_amount'), '2360');
    await keepScreenshot(page, 'bill-scanner-review');

    // The reviewer names the supplier as the books should know it.
    await scanner.correct('supplier_name', 'Ganesh Hardware Pune');
    const seen = dialogs.seen.length;
    await scanner.post();
    const message = await dialogs.waitFor(seen + 1);
    assert.match(message, /^✅ Data posted to Purchase Register!\nSupplier: Ganesh Hardware Pune\nAmount: ₹2360\n/);
    await scanner.dashboard.waitForScreen('Registers');

    // Back through the scanner to the dashboard, then the day book of the bill's month.
    await page.keyboard.press('Escape');
    await scanner.dashboard.waitForScreen('AiScanner');
    await page.keyboard.press('Escape');
    await scanner.dashboard.waitFor();
    const daybook = new DaybookPage(page);
    // Back from a screen opened from the menu, the dashboard shows the menu again.
    if (!(await scanner.dashboard.menu.isVisible())) await scanner.dashboard.openMenu();
    await scanner.dashboard.chooseEntry('Daybook');
    await daybook.waitFor();
    await daybook.fetch('2026-11-01', '2026-11-30');
    const line = daybook.detailed.line('Ganesh Hardware Pune');
    await line.first().waitFor();
    assert.match(await line.first().innerText(), /Purchase/);
    assert.match(await line.first().innerText(), /2,360\.00/);
  });

  it('a CSV statement is read for the chosen bank, one ledger changed, and its lines posted', { timeout: TEST_LIMIT_MS }, async () => {
    const folder = mkdtempSync(join(tmpdir(), 'tavrello-scan-'));
    suite.cleanups.push(async () => rmSync(folder, { recursive: true, force: true }));
    const server = await startAccountingServer();
    suite.cleanups.push(() => server.stop());
    const { companyId } = await api.createCompany({
      company_name: COMPANY,
      books_begin_from: '2026-04-01',
      admin_username: OWNER.username,
      admin_password: OWNER.password,
    });
    const token = await api.login(OWNER.username, OWNER.password, companyId);
    const ledger = (ledger_name, group_name, opening_balance = 0) =>
      api.send('POST', '/api/ledgers', token, { company_id: companyId, ledger_name, group_name, opening_balance, balance_type: 'Dr' });
    await ledger('HDFC Current', 'Bank Accounts', 10000);
    await ledger('Sharma Traders', 'Sundry Creditors');
    await ledger('Shop Rent', 'Indirect Expenses');
    const csv = join(folder, 'statement.csv');
    writeFileSync(csv, [
      'Date,Narration,Chq./Ref.No.,Value Dt,Withdrawal Amt.,Deposit Amt.,Closing Balance',
      '03/04/26,NEFT-SHARMA TRADERS,N0987,03/04/26,2500.00,,7500.00',
      '05/04/26,IMPS-GUPTA ESTATES APRIL,I555,05/04/26,4000.00,,3500.00',
      '',
    ].join('\n'));

    const { page, dialogs } = await suite.loggedInPage(COMPANY, OWNER);
    const scanner = new BankScannerPage(page);
    await scanner.openFromDashboard();
    assert.match(await scanner.bankChoice().evaluate((element) => element.selectedOptions[0].textContent), /^HDFC Current\u00a0—\u00a0Bank Accounts \| ₹ 10,000\.00 Dr$/);
    await scanner.upload(csv);
    await scanner.waitForReview();
    assert.equal(await scanner.heading(), '✅ AI Extraction Completed (2 Entries)');
    assert.equal(await scanner.ledgerOf(1), 'Sharma Traders');
    assert.equal(await scanner.ledgerOf(2), 'Suspense A/c');
    await scanner.chooseLedger(2, 'Shop Rent');
    await keepScreenshot(page, 'bank-scanner-review');

    const seen = dialogs.seen.length;
    await scanner.post();
    const message = await dialogs.waitFor(seen + 1);
    assert.match(message, /^✅ Total 2 entries successfully posted to Ledger!\n\n\(Unknown parties went to Suspense A\/c\)\n/);
    await scanner.dashboard.waitForScreen('Registers');
    const balances = Object.fromEntries(
      (await api.send('GET', `/api/ledgers/all/${companyId}`, token)).map((entry) => [entry.ledger_name, entry.opening_balance]),
    );
    assert.equal(balances['HDFC Current'], 3500);
    assert.equal(balances['Shop Rent'], 4000);
  });
});
