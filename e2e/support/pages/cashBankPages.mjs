// Page models of the bank reconciliation, the cash and bank book and the
// voucher registers. Selectors live here; the tests speak of rows, bank
// dates, balances, views and tabs.
import { ReportScreen, ReportTable } from './reportsPages.mjs';

const LOAD_LIMIT_MS = 15_000;

/** Runs `action` and waits for the answer of the call to `path` it makes, then for the screen to settle. */
async function answered(screen, path, action) {
  await Promise.all([
    screen.page.waitForResponse((response) => new URL(response.url()).pathname === path, { timeout: LOAD_LIMIT_MS }),
    action(),
  ]);
  await screen.waitForLoaded();
}

export class BankReconciliationPage extends ReportScreen {
  constructor(page) {
    super(page, 'BankReconciliation');
    this.table = new ReportTable(page, 'BankReconciliation', 'Reconciliation');
    this.statement = this.screen.getByRole('region', { name: 'Reconciliation statement' });
  }

  /** Opens the screen from the menu and waits for its first fetch (the bank and range kept in the session). */
  async openFromDashboard() {
    await answered(this, '/api/reports/cash-bank-book', async () => {
      await this.dashboard.openMenu();
      await this.dashboard.chooseEntry('Bank Reconciliation');
      await this.waitFor();
    });
  }

  async fetch(from, to) {
    await this.setRange(from, to);
    await answered(this, '/api/reports/cash-bank-book', () => this.submitRange());
  }

  async waitForLoaded() {
    await this.button('Fetch').waitFor({ timeout: LOAD_LIMIT_MS });
  }

  instrumentNumbers() {
    return this.table.column(2);
  }

  async setBankDate(instrument, date) {
    await this.screen.getByLabel(`Bank date of ${instrument}`, { exact: true }).fill(date);
  }

  /** "Balance as per Bank Statement" in paise, read from its "₹ 1,23,456.00" text. */
  async bankBalancePaise() {
    const text = await this.statement.getByTestId('bank-balance').innerText();
    const negative = text.trim().endsWith('Cr');
    const paise = Math.round(Number(text.replace(/[^\d.]/g, '')) * 100);
    return negative ? -paise : paise;
  }

  /** Saves and waits for the fetch that follows a successful save. */
  async save() {
    await answered(this, '/api/reports/cash-bank-book', () => this.button('💾 Save Reco').click());
  }
}

export class RegistersPage extends ReportScreen {
  constructor(page) {
    super(page, 'Registers');
    this.detailed = new ReportTable(page, 'Registers', 'Register');
    this.summary = new ReportTable(page, 'Registers', 'Register summary');
    this.tabs = this.screen.getByRole('tablist', { name: 'Voucher type' });
  }

  /** Opens the screen from the menu and waits for its first fetch. */
  async openFromDashboard() {
    await answered(this, '/api/reports/daybook', async () => {
      await this.dashboard.openMenu();
      await this.dashboard.chooseEntry('All Registers');
      await this.waitFor();
    });
  }

  async fetch(from, to) {
    await this.setRange(from, to);
    await answered(this, '/api/reports/daybook', () => this.submitRange());
  }

  async waitForLoaded() {
    await this.button('Fetch').waitFor({ timeout: LOAD_LIMIT_MS });
  }

  /** Does what makes the register fetch (a summary line, a tab) and waits for the entries. */
  async fetchBy(action) {
    await answered(this, '/api/reports/daybook', action);
  }

  async showView(name) {
    await this.screen.getByRole('group', { name: 'View' }).getByRole('button', { name }).click();
  }

  title() {
    return this.screen.locator('.screen-title').innerText();
  }

  voucherNumbers() {
    return this.detailed.column(1);
  }
}
