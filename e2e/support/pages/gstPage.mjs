// Page model of the GST returns screen: the period form, the return tabs, the
// GSTR-1 section rows with their document lists, and the portal file download.
import { DashboardPage } from './dashboardPage.mjs';

const LOAD_LIMIT_MS = 15_000;

export class GstReportsPage {
  constructor(page) {
    this.page = page;
    this.dashboard = new DashboardPage(page);
    this.screen = page.locator('main[aria-label="GstReports"]');
  }

  async waitFor() {
    await this.dashboard.waitForScreen('GstReports');
  }

  /** From the dashboard by its key (G). */
  async openByKey() {
    await this.dashboard.press('g');
    await this.waitFor();
  }

  button(name) {
    return this.screen.getByRole('button', { name, exact: true });
  }

  /** Sets the return period and presses Search; waits for the answer. */
  async search(from, to) {
    const form = this.screen.getByRole('form', { name: 'Period' });
    await form.getByLabel('From Date').fill(from);
    await form.getByLabel('To Date').fill(to);
    const answered = this.page.waitForResponse((response) => response.url().endsWith('/api/reports/gst'), { timeout: LOAD_LIMIT_MS });
    await form.getByRole('button', { name: 'Search' }).click();
    await answered;
  }

  range() {
    const form = this.screen.getByRole('form', { name: 'Period' });
    return Promise.all([form.getByLabel('From Date').inputValue(), form.getByLabel('To Date').inputValue()]);
  }

  async chooseTab(name) {
    await this.screen.getByRole('tab', { name, exact: true }).click();
  }

  heading() {
    return this.screen.locator('.gst-heading h2').innerText();
  }

  sectionRow(id) {
    return this.screen.locator(`tr.gst-section-row[data-section="${id}"]`);
  }

  /** The cells of a section row after its name: count, taxable, IGST, CGST, SGST, tax, invoice. */
  async sectionFigures(id) {
    const cells = await this.sectionRow(id).locator('td').allInnerTexts();
    return cells.slice(1);
  }

  async isOpen(id) {
    return (await this.sectionRow(id).getAttribute('aria-expanded')) === 'true';
  }

  async openSection(id) {
    if (!(await this.isOpen(id))) await this.sectionRow(id).click();
  }

  documentRows() {
    return this.screen.locator('tr.gst-doc-row');
  }

  /** Invoice numbers of the open section's listed documents. */
  documentNumbers() {
    return this.documentRows().locator('td:nth-child(2)').allInnerTexts();
  }

  documentRow(number) {
    return this.documentRows().filter({ has: this.page.locator('td:nth-child(2)', { hasText: number }) });
  }

  netPayable() {
    return this.screen.locator('table[aria-label="GSTR-3B"] .gst-net-row td').allInnerTexts();
  }

  /** A row of the set-off table: "igst", "cgst", "sgst", "total" or "left". */
  setOffRow(head) {
    return this.screen.locator(`table[aria-label="GSTR-3B set-off"] tr[data-head="${head}"] td`).allInnerTexts();
  }

  /** Presses a download button and reads the saved file. */
  async download(buttonName) {
    const [download] = await Promise.all([this.page.waitForEvent('download', { timeout: LOAD_LIMIT_MS }), this.button(buttonName).click()]);
    const stream = await download.createReadStream();
    const chunks = [];
    for await (const chunk of stream) chunks.push(chunk);
    return { name: download.suggestedFilename(), text: Buffer.concat(chunks).toString('utf8') };
  }
}
