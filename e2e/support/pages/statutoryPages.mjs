// Page models of the B2B inbox and the MSME overdue report.
import { ReportScreen, ReportTable } from './reportsPages.mjs';

export class B2BInboxPage extends ReportScreen {
  constructor(page) {
    super(page, 'B2BInbox');
    this.bills = new ReportTable(page, 'B2BInbox', 'Incoming invoices');
    this.review = page.getByRole('dialog', { name: '✅ Accept Purchase Bill' });
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('B2B Inbox');
    await this.waitFor();
    await this.waitForChecked();
  }

  async waitForChecked() {
    await this.screen.locator('td.report-status', { hasText: 'Checking Inbox...' }).waitFor({ state: 'detached' });
  }

  /** Chooses the file in the import field, as the file dialog would. */
  async importFile(name, text) {
    await this.screen.locator('input[type="file"]').setInputFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
  }

  async openReview(invoiceNo) {
    await this.bills.line(invoiceNo).getByRole('button', { name: 'Review' }).click();
    await this.review.waitFor();
  }
}

export class MsmePage extends ReportScreen {
  constructor(page) {
    super(page, 'MsmeReport');
    this.table = this.screen.getByRole('region', { name: 'MSME overdue bills', exact: true });
    this.bills = new ReportTable(page, 'MsmeReport', 'MSME overdue bills');
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('MSME Form 1');
    await this.waitFor();
    await this.screen.locator('td.report-status', { hasText: 'Loading MSME Data...' }).waitFor({ state: 'detached' });
  }

  /** Every drawn line's cells, the supplier total lines included. */
  async rows() {
    const rows = this.table.locator('tbody tr').filter({ has: this.page.locator('td') });
    const texts = [];
    for (let i = 0; i < (await rows.count()); i += 1) texts.push(await rows.nth(i).locator('td').allInnerTexts());
    return texts.filter((cells) => cells.length > 1);
  }
}
