// Page model of the stock summary and its item ledger. Selectors live here;
// the test speaks of items, rows and balances.
import { DashboardPage } from './dashboardPage.mjs';

const LOAD_LIMIT_MS = 15_000;

export class StockSummaryPage {
  constructor(page) {
    this.page = page;
    this.dashboard = new DashboardPage(page);
    this.screen = page.locator('main[aria-label="StockSummary"]');
    this.summary = this.screen.getByRole('region', { name: 'Stock summary', exact: true });
    this.ledger = this.screen.getByRole('region', { name: 'Item ledger', exact: true });
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('Stock Summary');
    await this.dashboard.waitForScreen('StockSummary');
  }

  button(name) {
    return this.screen.getByRole('button', { name, exact: true });
  }

  title() {
    return this.screen.locator('h1.screen-title').innerText();
  }

  /** Fetches a range and waits until the table shows lines or its empty line. */
  async fetch(from, to) {
    const form = this.screen.getByRole('form', { name: 'Period' });
    const dates = form.locator('input[type="date"]');
    await dates.nth(0).fill(from);
    await dates.nth(1).fill(to);
    await form.locator('button[type="submit"]').click();
    await this.button('Fetch').waitFor({ timeout: LOAD_LIMIT_MS });
  }

  async showView(name) {
    await this.screen.getByRole('group', { name: 'View' }).getByRole('button', { name, exact: true }).click();
  }

  /** Each drawn row of the summary as its cell texts. */
  async summaryRows() {
    const rows = this.summary.locator('tbody tr.data-row');
    await rows.first().waitFor({ timeout: LOAD_LIMIT_MS });
    return Promise.all((await rows.all()).map((row) => row.locator('td').allInnerTexts()));
  }

  footer(table = this.summary) {
    return table.locator('tfoot td').allInnerTexts();
  }

  async openItem(name) {
    await this.summary.locator('tbody tr.data-row').filter({ hasText: name }).first().click();
    await this.ledger.locator('tbody tr.data-row').first().waitFor({ timeout: LOAD_LIMIT_MS });
  }

  async ledgerRows() {
    return Promise.all((await this.ledger.locator('tbody tr.data-row').all()).map((row) => row.locator('td').allInnerTexts()));
  }

  async openMovement(vchNo) {
    await this.ledger.locator('tbody tr.data-row').filter({ has: this.page.locator('td:nth-child(4)', { hasText: vchNo }) }).first().click();
  }
}
