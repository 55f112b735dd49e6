// Login page, company creation, recovery, company switch, restore and dark
// mode, in Chromium against the real accounting server.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { api, recoveryPinIn } from './support/api.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { watchDialogs } from './support/dialogs.mjs';
import { CompanyProfilePage } from './support/pages/companyProfilePage.mjs';
import { HomePage } from './support/pages/homePage.mjs';
import { LoginPage } from './support/pages/loginPage.mjs';
import { UI_ORIGIN } from './support/paths.mjs';

const TEST_LIMIT_MS = 90_000;
const RESTORED = '✅ Data Restored! Please refresh the page to see your company.';

describe('login and companies', { timeout: TEST_LIMIT_MS * 10 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  async function runServer() {
    const server = await startAccountingServer();
    cleanups.push(() => server.stop());
    return server;
  }

  async function openBrowserPage() {
    const { context, page, pageErrors } = await newPage(suite.browser);
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    const dialogs = watchDialogs(page);
    return { page, dialogs, login: new LoginPage(page), home: new HomePage(page), profile: new CompanyProfilePage(page) };
  }

  const stored = (page, key) => page.evaluate((name) => localStorage.getItem(name), key);

  it('creates a company from the login page, then logs in to it', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const { page, dialogs, login, home, profile } = await openBrowserPage();
    await login.open();
    assert.ok(await login.companies.getByText('No companies found in this location! Create one.').isVisible());

    await login.startCreatingCompany();
    await profile.fillNewCompany({
      name: 'Sharma Traders',
      adminUser: 'owner',
      adminPassword: 'Owner-pass-1',
      state: 'Madhya Pradesh',
    });
    assert.ok(await page.getByText('✨ Create New Company').isVisible());
    await keepScreenshot(page, 'company-profile-create');
    await profile.save();

    // The recovery PIN stays in its dialog until the user says it is noted:
    // neither Escape nor a click beside it closes it.
    const pinDialog = page.getByRole('dialog', { name: 'Recovery PIN' });
    await pinDialog.waitFor();
    const pin = (await pinDialog.getByLabel('PIN').textContent()).trim();
    assert.match(pin, /^\d{6}$/);
    assert.match(await pinDialog.innerText(), /shown only once/);
    await keepScreenshot(page, 'recovery-pin');
    await page.keyboard.press('Escape');
    await page.mouse.click(4, 4);
    assert.ok(await pinDialog.isVisible(), 'the PIN dialog stays open');
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: UI_ORIGIN });
    await pinDialog.getByRole('button', { name: '📋 Copy PIN' }).click();
    await pinDialog.getByRole('button', { name: '✓ Copied' }).waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), pin);
    await pinDialog.getByRole('button', { name: 'I have noted it' }).click();
    await login.waitForList();
    assert.deepEqual(await login.companyNames(), ['Sharma Traders']);
    await keepScreenshot(page, 'login-page');

    await login.choose('Sharma Traders');
    assert.ok(await login.dialog.getByText('Authorized Login').isVisible());
    await keepScreenshot(page, 'login-dialog');
    await login.field('Username').fill('owner');
    await login.field('Password').fill('Owner-pass-1');
    await login.dialog.getByRole('button', { name: 'Login' }).click();

    await home.waitFor();
    assert.equal(await home.companyName(), 'Sharma Traders');
    assert.equal(await home.role(), 'Admin');
    assert.ok((await stored(page, 'erp_token'))?.split('.').length === 3, 'a token is stored');
    const [company] = (await api.companies()).data;
    assert.equal(await stored(page, 'active_company_id'), String(company.company_id));
    await keepScreenshot(page, 'home');
    assert.equal(dialogs.seen.length, 0, 'no passing alert carried the PIN');
  });

  it('a wrong password shows the server\'s message in the dialog', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const { companyId } = await api.createCompany({ company_name: 'Gupta Steels', admin_username: 'owner' });
    const refusal = await fetch('http://127.0.0.1:5000/api/login', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ username: 'owner', password: 'not-it', company_id: companyId }),
    }).then((response) => response.json());
    assert.equal(refusal.success, false);

    const { page, dialogs, login } = await openBrowserPage();
    await login.open();
    await login.login('Gupta Steels', 'owner', 'not-it');

    await login.loginError.waitFor();
    assert.equal(await login.loginError.textContent(), refusal.message);
    assert.ok(await login.dialog.isVisible());
    assert.equal(await stored(page, 'erp_token'), null);
    await keepScreenshot(page, 'login-dialog-refused');
    assert.deepEqual(dialogs.seen, []);
  });

  it('recovers the account with the PIN, then logs in with the new password', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const { companyId, message } = await api.createCompany({ company_name: 'Verma Agencies', admin_username: 'owner', admin_password: 'Old-pass-1' });
    const pin = recoveryPinIn(message);

    const { page, dialogs, login, home } = await openBrowserPage();
    await login.open();
    await login.choose('Verma Agencies');
    await login.recover({ username: 'owner', pin, newPassword: 'New-pass-2' });

    const answer = await dialogs.waitFor(1);
    assert.ok(answer.length > 0, 'the server\'s message is shown');
    await login.dialog.getByRole('button', { name: 'Forgot Password?' }).waitFor();
    assert.equal(await login.field('Username').inputValue(), 'owner');
    assert.equal(await login.field('Password').inputValue(), '');

    await login.field('Password').fill('New-pass-2');
    await login.dialog.getByRole('button', { name: 'Login' }).click();
    await home.waitFor();
    assert.equal(await home.companyName(), 'Verma Agencies');
    assert.equal(await stored(page, 'active_company_id'), String(companyId));
  });

  it('a wrong PIN is refused in the recovery form and the old password still works', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const { message } = await api.createCompany({ company_name: 'Verma Agencies', admin_username: 'owner', admin_password: 'Old-pass-1' });
    const pin = recoveryPinIn(message);
    const wrongPin = pin.replace(/.$/, (last) => (last === '0' ? '1' : '0'));

    const { dialogs, login, home } = await openBrowserPage();
    await login.open();
    await login.choose('Verma Agencies');
    await login.recover({ username: 'owner', pin: wrongPin, newPassword: 'New-pass-2' });
    await login.dialog.getByRole('alert').waitFor();
    assert.ok((await login.dialog.getByRole('alert').textContent()).length > 0);
    assert.deepEqual(dialogs.seen, []);

    await login.dialog.getByRole('button', { name: '← Back to Login' }).click();
    await login.field('Password').fill('Old-pass-1');
    await login.dialog.getByRole('button', { name: 'Login' }).click();
    await home.waitFor();
  });

  it('switches company on SelectCompany without a new login', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const first = await api.createCompany({ company_name: 'Alpha Traders', admin_username: 'owner', admin_password: 'Alpha-pass-1' });
    const second = await api.createCompany({ company_name: 'Beta Exports', admin_username: 'owner', admin_password: 'Beta-pass-1' });

    const { page, login, home } = await openBrowserPage();
    await login.open();
    await login.login('Alpha Traders', 'owner', 'Alpha-pass-1');
    await home.waitFor();
    const token = await stored(page, 'erp_token');

    const settingsAnswer = page.waitForResponse((response) =>
      response.url().endsWith(`/api/settings/${second.companyId}`),
    );
    await home.openCompanySelection();
    assert.ok(await page.getByText('SELECT COMPANY TO CONTINUE').isVisible());
    await keepScreenshot(page, 'select-company');
    await home.switchTo('Beta Exports');

    assert.equal(await home.companyName(), 'Beta Exports');
    assert.equal(await stored(page, 'active_company_id'), String(second.companyId));
    assert.equal(await stored(page, 'erp_token'), token, 'no new login took place');
    // The token names the user of Alpha; Beta has a user of that name, so its
    // records are served under that user's role.
    const settings = await (await settingsAnswer).json();
    assert.equal(settings.success, true);
    assert.notEqual(first.companyId, second.companyId);
  });

  it('restores a backup from the login page of another installation', { timeout: TEST_LIMIT_MS }, async () => {
    const folder = await mkdtemp(join(tmpdir(), 'tavrello-backup-'));
    cleanups.push(() => rm(folder, { recursive: true, force: true }));
    const backupPath = join(folder, 'Kapoor_Books.tav');
    const refusedPath = join(folder, 'Kapoor_Books.TAV');

    // The old computer: a company, exported with its Admin's token.
    const oldComputer = await startAccountingServer();
    try {
      const { companyId } = await api.createCompany({ company_name: 'Kapoor & Sons', admin_username: 'owner', admin_password: 'Kapoor-pass-1' });
      const token = await api.login('owner', 'Kapoor-pass-1', companyId);
      const bytes = await api.exportBackup(companyId, token);
      await writeFile(backupPath, bytes);
      await writeFile(refusedPath, bytes);
    } finally {
      await oldComputer.stop();
    }

    // The new computer starts empty.
    await runServer();
    const { page, dialogs, login, home } = await openBrowserPage();
    await login.open();

    await login.restoreBackup(refusedPath);
    assert.equal(await dialogs.waitFor(1), '❌ Only Tavrello Backup (.tav) files are allowed!');

    await page.evaluate(() => {
      window.__beforeRestore = true;
    });
    await login.restoreBackup(backupPath);
    assert.equal(await dialogs.waitFor(2), RESTORED);
    await login.row('Kapoor & Sons').waitFor();
    assert.equal(await page.evaluate(() => window.__beforeRestore), undefined, 'the page reloaded');
    assert.deepEqual(await login.companyNames(), ['Kapoor & Sons']);

    await login.login('Kapoor & Sons', 'owner', 'Kapoor-pass-1');
    await home.waitFor();
    assert.equal(await home.companyName(), 'Kapoor & Sons');
  });

  it('dark mode follows the settings record', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const { companyId } = await api.createCompany({ company_name: 'Night Owl Traders', admin_username: 'owner', admin_password: 'Owl-pass-1' });
    // Before login the page asks for the record of company 1 (no company is active yet).
    assert.equal(companyId, 1);
    const token = await api.login('owner', 'Owl-pass-1', companyId);
    const isDark = (page) => page.evaluate(() => document.documentElement.classList.contains('dark'));

    const { page, login, home } = await openBrowserPage();
    await login.open();
    assert.equal(await isDark(page), false);

    const record = (await api.settings(companyId, token)).data;
    const saved = await api.saveSettings({ ...record, darkMode: true, company_id: companyId }, token);
    assert.equal(saved.success, true, saved.message);

    await page.reload();
    await login.waitForList();
    await page.waitForFunction(() => document.documentElement.classList.contains('dark'));
    await keepScreenshot(page, 'login-page-dark');

    await login.login('Night Owl Traders', 'owner', 'Owl-pass-1');
    await home.waitFor();
    assert.equal(await isDark(page), true);
    await keepScreenshot(page, 'home-dark');

    // Back to light on the server; logging out loads the record again and the
    // class, present until then, must go.
    await api.saveSettings({ ...record, darkMode: false, company_id: companyId }, token);
    await home.logout();
    await login.waitForList();
    await page.waitForFunction(() => !document.documentElement.classList.contains('dark'));
  });

  it('F11 alters the company: a new nature works at once (Ctrl+M), Escape goes back', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    await api.createCompany({ company_name: 'Mehta Foods', admin_username: 'owner', admin_password: 'Mehta-pass-1' });

    const { page, dialogs, login, home, profile } = await openBrowserPage();
    await login.open();
    await login.login('Mehta Foods', 'owner', 'Mehta-pass-1');
    await home.waitFor();

    await home.press('Control+m');
    assert.equal(await home.currentScreen(), 'Dashboard', 'a trading company has no manufacturing');

    await home.press('F11');
    await profile.waitForForm();
    assert.ok(await page.getByText('Company Alteration (F11)').isVisible());
    assert.equal(await profile.field('Company Name').inputValue(), 'Mehta Foods');
    await keepScreenshot(page, 'company-profile-alter');

    // Enter moves on to the next control instead of submitting.
    await profile.field('Company Name').focus();
    await page.keyboard.press('Enter');
    assert.ok(
      await profile.field('Company Nature (Type)').evaluate((select) => select === document.activeElement),
      'Enter moved the focus to the nature',
    );

    await profile.field('Company Nature (Type)').selectOption('Manufacturing');
    await profile.save();
    assert.match(await dialogs.waitFor(1), /^✅ /);
    await home.waitFor();

    await home.press('Control+m');
    await page.getByRole('main', { name: 'Manufacturing' }).waitFor();
    await home.press('Escape');
    await home.waitFor();
    assert.equal(await home.currentScreen(), 'Dashboard');
  });
});
