// The accounting voucher screen as a test drives it: two ledger fields with
// their lists, the amount, the bill-wise dialog and the action buttons.
import { DashboardPage } from './dashboardPage.mjs';
import { DaybookPage } from './invoicePage.mjs';

export class AccountingVoucherPage {
  constructor(page) {
    this.page = page;
    this.title = page.getByRole('heading', { name: '📝 Accounting Voucher' });
    this.number = page.locator('#acc-no');
    this.amount = page.locator('#acc-amount');
    this.narration = page.locator('#acc-narration');
    this.billDialog = page.getByRole('dialog', { name: 'Bill-wise Allocation' });
  }

  async waitFor() {
    await this.title.waitFor();
  }

  firstAccount() {
    return this.page.getByTestId('acc-first');
  }

  secondAccount() {
    return this.page.getByTestId('acc-second');
  }

  /** Types into a ledger field and takes the single match with Enter. */
  async choose(field, text) {
    await field.fill(text);
    await this.page.getByRole('option', { name: new RegExp(text) }).first().waitFor();
    await field.press('Enter');
  }

  async enterAmount(value) {
    await this.amount.fill(String(value));
    await this.amount.press('Enter');
  }

  /** Picks a pending bill in the dialog's first row. */
  async allocateAgainst(billText) {
    const bill = this.billDialog.getByRole('combobox', { name: 'Name / Bill No.' }).first();
    const label = await bill.locator('option', { hasText: billText }).first().textContent();
    await bill.selectOption({ label });
  }

  /** Sets the allocated amount of the dialog's row `row` (0 first). */
  async allocateAmount(value, row = 0) {
    await this.billDialog.getByRole('textbox', { name: 'Amount (₹)' }).nth(row).fill(String(value));
  }

  button(name) {
    return this.page.getByRole('button', { name });
  }

  /**
   * From this screen (or any other that Escape leaves for the dashboard):
   * the day book from the main menu, then the voucher numbered `vchNo`,
   * which opens here for altering.
   */
  async openFromDaybook(vchNo) {
    await this.page.keyboard.press('Escape');
    const dashboard = new DashboardPage(this.page);
    await dashboard.waitFor();
    if (!(await dashboard.menu.isVisible())) await dashboard.openMenu();
    await dashboard.chooseEntry('📅 Daybook');
    await new DaybookPage(this.page).openVoucher(vchNo);
    await this.button('💾 Update').waitFor();
    await this.waitUntilOpened();
  }

  /** An opened voucher has arrived: the overlay is gone and both accounts carry their names. */
  async waitUntilOpened() {
    await this.page.getByRole('status').filter({ hasText: 'Opening Voucher...' }).waitFor({ state: 'hidden' });
    await this.page.waitForFunction(() =>
      ['acc-first', 'acc-second'].every((id) => document.querySelector(`[data-testid="${id}"]`)?.value !== ''),
    );
  }
}
