// Page models of the day book, the ledger statement and the final accounts.
// Selectors live here; the tests speak of lines, totals and tabs.
import { DashboardPage } from './dashboardPage.mjs';

const LOAD_LIMIT_MS = 15_000;

/** What every report table shares: its lines, cells and footer. */
export class ReportTable {
  constructor(page, screenName, tableLabel) {
    this.page = page;
    this.screen = page.locator(`main[aria-label="${screenName}"]`);
    this.table = this.screen.getByRole('region', { name: tableLabel, exact: true });
    this.lines = this.table.locator('tbody tr.data-row');
  }

  /** The texts of one column (0-based) of every drawn line. */
  column(index) {
    return this.lines.locator(`td:nth-child(${index + 1})`).allInnerTexts();
  }

  footer() {
    return this.table.locator('tfoot td').allInnerTexts();
  }

  status() {
    return this.table.locator('td.report-status').innerText();
  }

  line(text) {
    return this.lines.filter({ hasText: text });
  }
}

export class ReportScreen {
  constructor(page, screenName) {
    this.page = page;
    this.dashboard = new DashboardPage(page);
    this.screen = page.locator(`main[aria-label="${screenName}"]`);
    this.screenName = screenName;
  }

  async waitFor() {
    await this.dashboard.waitForScreen(this.screenName);
  }

  button(name) {
    return this.screen.getByRole('button', { name, exact: true });
  }

  async setRange(from, to) {
    const form = this.screen.getByRole('form', { name: 'Period' });
    const dates = form.locator('input[type="date"]');
    await dates.nth(0).fill(from);
    await dates.nth(1).fill(to);
  }

  async submitRange() {
    const form = this.screen.getByRole('form', { name: 'Period' });
    await form.locator('button[type="submit"]').click();
  }

  async search(text) {
    await this.screen.getByRole('searchbox', { name: 'Search' }).fill(text);
  }

  /** Replaces window.print, which would block the test, and counts the calls. */
  static async stubPrint(page) {
    await page.evaluate(() => {
      window.__printCalls = 0;
      window.print = () => {
        window.__printCalls += 1;
      };
    });
  }

  printCalls() {
    return this.page.evaluate(() => window.__printCalls);
  }

  /** Presses the export button and reads the downloaded file. */
  async exportCsv(buttonName = '📊 Export') {
    const [download] = await Promise.all([this.page.waitForEvent('download'), this.button(buttonName).click()]);
    const stream = await download.createReadStream();
    const chunks = [];
    for await (const chunk of stream) chunks.push(chunk);
    return { name: download.suggestedFilename(), text: Buffer.concat(chunks).toString('utf8') };
  }

  /** The texts the print form shows (emulating paper), for the blocks hidden on screen. */
  async printedText(selector = '.print-only') {
    await this.page.emulateMedia({ media: 'print' });
    try {
      return await this.screen.locator(selector).innerText();
    } finally {
      await this.page.emulateMedia({ media: 'screen' });
    }
  }
}

export class DaybookPage extends ReportScreen {
  constructor(page) {
    super(page, 'DaybookReport');
    this.detailed = new ReportTable(page, 'DaybookReport', 'Daybook');
    this.summary = new ReportTable(page, 'DaybookReport', 'Daybook summary');
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('Daybook');
    await this.waitFor();
  }

  /** Fetches a range and waits for its lines (or the empty line). */
  async fetch(from, to) {
    await this.setRange(from, to);
    await this.submitRange();
    await this.waitForLoaded();
  }

  async waitForLoaded() {
    await this.button('Fetch').waitFor({ timeout: LOAD_LIMIT_MS });
  }

  async showView(name) {
    await this.screen.getByRole('group', { name: 'View' }).getByRole('button', { name }).click();
  }

  async choosePeriod(period) {
    await this.screen.getByRole('combobox', { name: 'Summary period' }).selectOption(period);
  }

  voucherNumbers() {
    return this.detailed.column(1);
  }
}

export class LedgerReportPage extends ReportScreen {
  constructor(page) {
    super(page, 'LedgerReport');
    this.detailed = new ReportTable(page, 'LedgerReport', 'Ledger statement');
    this.summary = new ReportTable(page, 'LedgerReport', 'Ledger summary');
    this.partyField = this.screen.getByRole('textbox', { name: 'Party A/c' });
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('Ledger Statement');
    await this.waitFor();
  }

  async pickParty(name) {
    await this.partyField.click();
    await this.partyField.fill(name);
    await this.screen.getByRole('listbox', { name: 'Parties' }).getByRole('button', { name: new RegExp(`^${name}`) }).click();
  }

  /** Types into the party field without choosing from its list. */
  async typeParty(text) {
    await this.partyField.click();
    await this.partyField.fill(text);
    await this.screen.getByRole('listbox', { name: 'Parties' }).waitFor();
  }

  async view(from, to) {
    await this.setRange(from, to);
    await this.submitRange();
    await this.waitForLoaded();
  }

  async waitForLoaded() {
    await this.button('View').waitFor({ timeout: LOAD_LIMIT_MS });
  }

  partyHeading() {
    return this.screen.locator('.report-caption-title').innerText();
  }

  async showView(name) {
    await this.screen.getByRole('group', { name: 'View' }).getByRole('button', { name }).click();
  }
}

export class FinalAccountsPage extends ReportScreen {
  constructor(page) {
    super(page, 'FinalAccounts');
    this.tabs = this.screen.getByRole('tablist', { name: 'Final accounts' });
    this.panel = this.screen.getByRole('tabpanel');
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('Final Accounts');
    await this.waitFor();
    await this.waitForLoaded();
  }

  async waitForLoaded() {
    await this.screen.getByText('Computing Finances...').waitFor({ state: 'detached', timeout: LOAD_LIMIT_MS });
  }

  /** The error page's text, or null when the statements are shown. */
  async errorText() {
    const alert = this.screen.getByRole('alert');
    return (await alert.count()) > 0 ? alert.innerText() : null;
  }

  async openTab(label) {
    await this.tabs.getByRole('tab', { name: label }).click();
  }

  async apply(from, to) {
    await this.screen.getByLabel('From date').fill(from);
    await this.screen.getByLabel('To date').fill(to);
    await this.button('Apply').click();
    await this.waitForLoaded();
  }

  /** The rows of the shown tab's trees as "kind:name" in page order. */
  async rows(sideHeading) {
    const scope = sideHeading ? this.panel.getByRole('table', { name: sideHeading }) : this.panel;
    return scope.locator('tr[data-fa-row]').evaluateAll((rows) =>
      rows.map((row) => `${row.className.match(/fa-(group|subgroup|item)/)?.[1]}:${row.querySelector('.fa-name')?.textContent}`),
    );
  }

  row(name) {
    return this.panel.locator('tr[data-fa-row]').filter({ has: this.page.locator('.fa-name', { hasText: new RegExp(`^${escapeRegExp(name)}$`) }) });
  }

  async footerOf(sideHeading) {
    return this.panel.getByRole('table', { name: sideHeading }).locator('tfoot td').allInnerTexts();
  }
}

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}
