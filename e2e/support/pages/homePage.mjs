// Page model of the dashboard, the home screen after login: its top bar, the
// main menu ("Gateway of Tavrello") and the screens they lead to. Company and
// role are read from the menu's "Role: ... | Company: ..." line.
export class HomePage {
  constructor(page) {
    this.page = page;
    this.home = page.getByRole('main', { name: 'Dashboard' });
    this.menu = page.getByRole('dialog', { name: 'Main Menu' });
  }

  async waitFor() {
    await this.home.waitFor({ timeout: 20_000 });
    await this.home.getByText('Financial Overview').waitFor({ timeout: 20_000 });
  }

  /** The menu's line "Role: {role} | Company: {name}", split. */
  async menuLine() {
    const wasOpen = await this.menu.isVisible();
    if (!wasOpen) await this.openMenu();
    const text = await this.menu.getByText(/^Role: .* \| Company: /).textContent();
    if (!wasOpen) await this.closeMenu();
    const [, role, company] = /^Role: (.*) \| Company: (.*)$/.exec(text.trim());
    return { role, company };
  }

  async companyName() {
    return (await this.menuLine()).company;
  }

  async role() {
    return (await this.menuLine()).role;
  }

  /** The screen the navigator shows now (every screen labels its main region by its name). */
  currentScreen() {
    return this.page.locator('main[aria-label]').first().getAttribute('aria-label');
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  async openMenu() {
    await this.home.getByRole('button', { name: 'Show Menu' }).click();
    await this.menu.waitFor();
  }

  async closeMenu() {
    await this.menu.getByRole('button', { name: 'Close Menu' }).click();
    await this.menu.waitFor({ state: 'hidden' });
  }

  async openCompanySelection() {
    if (!(await this.menu.isVisible())) await this.openMenu();
    await this.menu.getByRole('button', { name: '🔄 Switch Company (Alt+F3)' }).click();
    await this.page.getByRole('region', { name: 'List of Companies' }).locator('.list-row-button').first().waitFor();
  }

  /** On the company selection: switch to another company (no login asked). */
  async switchTo(companyName) {
    const list = this.page.getByRole('region', { name: 'List of Companies' });
    await list.locator('.list-row-button').filter({ hasText: companyName }).click();
    await this.waitFor();
  }

  async logout() {
    await this.home.getByRole('button', { name: '🚪 Quit' }).click();
  }
}
