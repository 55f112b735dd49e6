// Page model of the dashboard's own parts beyond the home basics: the menu's
// entries, the period card and dialog, the sales tabs and full screen.
import { HomePage } from './homePage.mjs';

const OPEN_LIMIT_MS = 10_000;

export class DashboardPage extends HomePage {
  constructor(page) {
    super(page);
    this.periodDialog = page.getByRole('dialog', { name: 'Change Period' });
    this.tabStrip = page.getByRole('tablist', { name: 'Sales tabs' });
  }

  /** Labels of every entry the open menu offers, in menu order. */
  menuEntries() {
    return this.menu.locator('.menu-entry .menu-entry-label').allTextContents();
  }

  async chooseEntry(label) {
    await this.menu.locator('.menu-entry').filter({ has: this.page.locator('.menu-entry-label', { hasText: label }) }).first().click();
    await this.menu.waitFor({ state: 'hidden' });
  }

  /** Waits until the navigator shows `screen` (its main region carries the name). */
  async waitForScreen(screen) {
    try {
      await this.page.locator(`main[aria-label="${screen}"]`).first().waitFor({ timeout: OPEN_LIMIT_MS });
    } catch (error) {
      throw new Error(`${screen} did not open; the window shows ${await this.currentScreen()}`, { cause: error });
    }
  }

  periodText() {
    return this.home.getByRole('button', { name: 'Current Period' }).locator('.dash-period').textContent();
  }

  async openPeriodDialog() {
    await this.press('Alt+F2');
    await this.periodDialog.waitFor();
  }

  periodField(caption) {
    return this.periodDialog.getByLabel(caption, { exact: true });
  }

  async applyPeriod() {
    await this.periodDialog.getByRole('button', { name: 'Apply Period' }).click();
    await this.periodDialog.waitFor({ state: 'hidden' });
  }

  tabTitles() {
    return this.tabStrip.getByRole('tab').allTextContents();
  }

  activeTab() {
    return this.tabStrip.locator('[role="tab"][aria-selected="true"]').textContent();
  }

  async addTab() {
    await this.tabStrip.getByRole('button', { name: '+ New' }).click();
  }

  async activateTab(title) {
    await this.tabStrip.getByRole('tab', { name: title }).click();
  }

  async closeTab(title) {
    await this.tabStrip.getByRole('button', { name: `Close ${title}` }).click();
  }

  /** The panel of the visible sales entry. */
  visibleTabPanel() {
    return this.page.locator('[role="tabpanel"]:not([hidden])');
  }

  session(key) {
    return this.page.evaluate((name) => sessionStorage.getItem(name), key);
  }
}
