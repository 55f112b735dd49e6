// Page model of the login page: company table, login dialog with its recovery
// form, restore and data path. Selectors live here; tests speak the user's words.
import { UI_ORIGIN } from '../paths.mjs';

const START_LIMIT_MS = 30_000;

export class LoginPage {
  constructor(page) {
    this.page = page;
    this.companies = page.getByRole('region', { name: 'Companies' });
    this.dialog = page.getByRole('dialog', { name: 'Login' });
    this.loginError = this.dialog.getByRole('alert');
  }

  async open() {
    await this.page.goto(`${UI_ORIGIN}/`);
    await this.waitForList();
  }

  /** The table has left "Loading Companies..." (the start-up probe may run first). */
  async waitForList() {
    try {
      await this.companies.waitFor({ timeout: START_LIMIT_MS });
      await this.companies.locator('.empty-state, .company-row').filter({ hasNotText: 'Loading' }).first().waitFor();
    } catch (error) {
      throw new Error(`company table not shown; the page shows:\n${await this.screenText()}`, { cause: error });
    }
  }

  row(companyName) {
    return this.companies.locator('.company-row').filter({ hasText: companyName });
  }

  async companyNames() {
    return this.companies.locator('.company-row .list-row-title').allTextContents();
  }

  async choose(companyName) {
    try {
      await this.row(companyName).click({ timeout: 15_000 });
    } catch (error) {
      throw new Error(`no row "${companyName}"; the page shows:\n${await this.screenText()}`, { cause: error });
    }
    await this.dialog.waitFor();
  }

  /** What the page shows, for failure messages. */
  screenText() {
    return this.page.locator('#root').innerText().catch(() => '(no page)');
  }

  field(label) {
    return this.dialog.getByLabel(label, { exact: true });
  }

  async login(companyName, username, password) {
    await this.choose(companyName);
    await this.field('Username').fill(username);
    await this.field('Password').fill(password);
    await this.dialog.getByRole('button', { name: 'Login' }).click();
  }

  async recover({ username, pin, newPassword }) {
    await this.dialog.getByRole('button', { name: 'Forgot Password?' }).click();
    await this.field('Username').fill(username);
    await this.field('System ID (PIN)').fill(pin);
    await this.field('New Password').fill(newPassword);
    await this.dialog.getByRole('button', { name: 'Recover Account' }).click();
  }

  async startCreatingCompany() {
    await this.page.getByRole('button', { name: 'Create Company' }).click();
  }

  /** Chooses a file in the restore chooser (the button opens the same hidden input). */
  async restoreBackup(filePath) {
    await this.page.getByTestId('backup-file').setInputFiles(filePath);
  }
}
