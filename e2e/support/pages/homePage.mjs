// Page model of the home screen shown after login, and of the screens it leads to.
export class HomePage {
  constructor(page) {
    this.page = page;
    this.home = page.getByRole('region', { name: 'Home' });
  }

  async waitFor() {
    await this.home.waitFor({ timeout: 20_000 });
  }

  companyName() {
    return this.home.locator('.home-company-name').textContent();
  }

  role() {
    return this.home.locator('.role-tag').textContent();
  }

  /** The screen the navigator shows now (every screen labels its main region by its name). */
  currentScreen() {
    return this.page.locator('main[aria-label]').first().getAttribute('aria-label');
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  async openCompanySelection() {
    await this.home.getByRole('button', { name: 'Select Company' }).click();
    await this.page.getByRole('region', { name: 'List of Companies' }).locator('.list-row-button').first().waitFor();
  }

  /** On the company selection: switch to another company (no login asked). */
  async switchTo(companyName) {
    const list = this.page.getByRole('region', { name: 'List of Companies' });
    await list.locator('.list-row-button').filter({ hasText: companyName }).click();
    await this.waitFor();
  }

  async logout() {
    await this.home.getByRole('button', { name: 'Logout' }).click();
  }
}
