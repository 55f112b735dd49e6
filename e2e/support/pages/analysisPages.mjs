// Page models of the stock aging, batch expiry, item-wise sales and MIS
// screens. Selectors live here; the tests speak of items, batches and years.
import { DashboardPage } from './dashboardPage.mjs';

const LOAD_LIMIT_MS = 15_000;

async function rowTexts(rows) {
  return Promise.all((await rows.all()).map((row) => row.locator('td').allInnerTexts()));
}

class ReportScreen {
  constructor(page, name) {
    this.page = page;
    this.dashboard = new DashboardPage(page);
    this.screen = page.locator(`main[aria-label="${name}"]`);
    this.name = name;
  }

  /** From the dashboard, through its menu (which a Back from a report may have left open). */
  async open(menuLabel) {
    if (!(await this.dashboard.menu.isVisible())) await this.dashboard.openMenu();
    await this.dashboard.chooseEntry(menuLabel);
    await this.dashboard.waitForScreen(this.name);
  }

  title() {
    return this.screen.locator('h1.screen-title').innerText();
  }
}

export class StockAgingPage extends ReportScreen {
  constructor(page) {
    super(page, 'StockAgingReport');
    this.table = this.screen.getByRole('region', { name: 'Stock aging', exact: true });
    this.ledger = this.screen.getByRole('region', { name: 'Item ledger', exact: true });
  }

  async columns() {
    return (await this.table.locator('thead th').allTextContents()).map((text) => text.trim());
  }

  /** The cells of the item's line once the table shows it with `stock` in its Total Qty. */
  async lineOf(item, stock) {
    const row = this.table.locator('tbody tr.data-row').filter({ hasText: item }).filter({ hasText: stock }).first();
    await row.waitFor({ timeout: LOAD_LIMIT_MS });
    return row.locator('td').allInnerTexts();
  }

  async setDays(a, b, c) {
    for (const [index, value] of [a, b, c].entries()) {
      await this.screen.getByLabel(`Aging limit ${index + 1}`, { exact: true }).fill(String(value));
    }
  }

  valuation() {
    return this.screen.locator('.aging-total').innerText();
  }

  async openItem(item) {
    await this.table.locator('tbody tr.data-row').filter({ hasText: item }).first().click();
    await this.ledger.locator('tbody tr.data-row').first().waitFor({ timeout: LOAD_LIMIT_MS });
    return rowTexts(this.ledger.locator('tbody tr.data-row'));
  }
}

export class ExpiryPage extends ReportScreen {
  constructor(page) {
    super(page, 'ExpiryReport');
    this.table = this.screen.getByRole('region', { name: 'Batches', exact: true });
  }

  async rows() {
    await this.table.locator('tbody tr.data-row').first().waitFor({ timeout: LOAD_LIMIT_MS });
    return rowTexts(this.table.locator('tbody tr.data-row'));
  }

  rowOf(batch) {
    return this.table.locator('tbody tr.data-row').filter({ hasText: batch }).first();
  }

  async filter(name) {
    await this.screen.getByRole('group', { name: 'Status' }).getByRole('button', { name, exact: true }).click();
  }
}

export class ItemWiseSalesPage extends ReportScreen {
  constructor(page) {
    super(page, 'ItemWiseSalesReport');
    this.table = this.screen.getByRole('region', { name: 'Item-wise sales', exact: true });
  }

  async setRange(from, to) {
    await this.screen.getByLabel('From date', { exact: true }).fill(from);
    await this.screen.getByLabel('To date', { exact: true }).fill(to);
  }

  rowOf(billNo, item) {
    return this.table.locator('tbody tr.data-row').filter({ hasText: billNo }).filter({ hasText: item }).first();
  }

  async cellsOf(billNo, item) {
    const row = this.rowOf(billNo, item);
    await row.waitFor({ timeout: LOAD_LIMIT_MS });
    return row.locator('td').allInnerTexts();
  }

  async correctQuantity(billNo, item, qty) {
    await this.rowOf(billNo, item).getByRole('button', { name: '✍️ Edit' }).click();
    const editing = this.table.locator('tbody tr.is-editing');
    await editing.getByLabel('Qty', { exact: true }).fill(String(qty));
    await editing.getByRole('button', { name: 'Save line' }).click();
  }

  async openBill(billNo) {
    await this.table.getByRole('button', { name: billNo, exact: true }).first().click();
  }
}

export class MisPage extends ReportScreen {
  constructor(page) {
    super(page, 'ComparativeMIS');
  }

  async waitForTable() {
    await this.screen.locator('table.report-table').waitFor({ timeout: LOAD_LIMIT_MS });
  }

  async showYears(label) {
    await this.screen.locator('select').first().selectOption({ label });
  }

  async yearColumns() {
    return (await this.screen.locator('table.report-table thead th').allTextContents()).map((text) => text.trim());
  }

  async rowOf(label) {
    return this.screen.locator('table.report-table tbody tr').filter({ hasText: label }).first().locator('td').allInnerTexts();
  }

  chart() {
    return this.screen.getByRole('figure');
  }

  chartLegend() {
    return this.chart().locator('.grouped-bars-key').allInnerTexts();
  }

  /** The bars' labels ("Sales FY 2024-25: ₹1,00,000.00") of one group. */
  barLabels(group) {
    return this.chart()
      .locator(`.grouped-bars-column[data-group="${group}"] .grouped-bars-bar`)
      .evaluateAll((bars) => bars.map((bar) => bar.getAttribute('aria-label')));
  }

  async barHeights(group) {
    return this.chart()
      .locator(`.grouped-bars-column[data-group="${group}"] .grouped-bars-bar`)
      .evaluateAll((bars) => bars.map((bar) => Number.parseFloat(bar.style.height)));
  }
}
