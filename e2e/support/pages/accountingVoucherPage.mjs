// The accounting voucher screen as a test drives it: two ledger fields with
// their lists, the amount, the bill-wise dialog and the action buttons.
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

  button(name) {
    return this.page.getByRole('button', { name });
  }
}
