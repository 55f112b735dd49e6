// The bill scanner and the bank statement scanner as a test drives them: the
// upload's file input, the review fields and the post buttons.
import { DashboardPage } from './dashboardPage.mjs';

const SCAN_LIMIT_MS = 60_000;

class ScannerPage {
  constructor(page, screenName, menuLabel) {
    this.page = page;
    this.dashboard = new DashboardPage(page);
    this.screen = page.locator(`main[aria-label="${screenName}"]`);
    this.screenName = screenName;
    this.menuLabel = menuLabel;
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry(this.menuLabel);
    await this.dashboard.waitForScreen(this.screenName);
  }

  async upload(path) {
    await this.screen.getByTestId('scan-file').setInputFiles(path);
  }
}

export class BillScannerPage extends ScannerPage {
  constructor(page) {
    super(page, 'AiScanner', '📸 Purchase Scanner');
  }

  async waitForReview() {
    await this.screen.getByRole('heading', { name: '✅ AI Extraction Successful' }).waitFor({ timeout: SCAN_LIMIT_MS });
  }

  field(label) {
    return this.screen.getByLabel(label, { exact: false }).first();
  }

  fieldValue(id) {
    return this.screen.locator(`#scan-${id}`).inputValue();
  }

  async correct(id, value) {
    await this.screen.locator(`#scan-${id}`).fill(value);
  }

  async post() {
    await this.screen.getByRole('button', { name: 'Post to Purchase Register' }).click();
  }
}

export class BankScannerPage extends ScannerPage {
  constructor(page) {
    super(page, 'BankScanner', '🏦 Bank Scanner');
  }

  bankChoice() {
    return this.screen.getByRole('combobox', { name: 'Select Bank Account' });
  }

  async waitForReview() {
    await this.screen.getByRole('heading', { name: /^✅ AI Extraction Completed/ }).waitFor({ timeout: SCAN_LIMIT_MS });
  }

  heading() {
    return this.screen.getByRole('heading', { name: /^✅ AI Extraction Completed/ }).innerText();
  }

  /** The ledger chosen for a line (1-based), as its option's text. */
  async ledgerOf(line) {
    const select = this.screen.getByRole('combobox', { name: `Ledger of line ${line}` });
    return select.evaluate((element) => element.selectedOptions[0]?.textContent ?? '');
  }

  async chooseLedger(line, name) {
    await this.screen.getByRole('combobox', { name: `Ledger of line ${line}` }).selectOption({ label: name });
  }

  async post() {
    await this.screen.getByRole('button', { name: '💾 Post Entries to Ledger' }).click();
  }
}
