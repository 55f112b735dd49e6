// Page model of the invoice entry screen (Sales, Purchase, the notes and the
// rejections): fields found by their captions, the totals panel read as
// caption/value pairs, and keyboard helpers for entering a voucher the way an
// accountant does it, field after field with Enter.

const OPEN_LIMIT_MS = 15_000;
const MAX_ENTER_PRESSES = 30;

export class InvoicePage {
  constructor(page, screen = 'Sales') {
    this.page = page;
    this.screen = screen;
    this.root = page.locator(`main[aria-label="${screen}"]`).first();
  }

  /** Waits for the screen and its proposed (or loaded) voucher number. */
  async waitFor() {
    await this.root.waitFor({ timeout: OPEN_LIMIT_MS });
    await this.page.waitForFunction(
      (screen) => {
        const input = document.querySelector(`main[aria-label="${screen}"] input[aria-label="Voucher No."]`);
        const opening = document.querySelector(`main[aria-label="${screen}"] .inv-opening`);
        return input && input.value !== '' && !opening;
      },
      this.screen,
      { timeout: OPEN_LIMIT_MS },
    );
  }

  voucherNo() {
    return this.root.getByLabel('Voucher No.', { exact: true }).inputValue();
  }

  /** Waits until the number differs from `previous` (after a save), and answers it. */
  async nextVoucherNo(previous) {
    await this.page.waitForFunction(
      ([screen, old]) => {
        const input = document.querySelector(`main[aria-label="${screen}"] input[aria-label="Voucher No."]`);
        return input && input.value !== '' && input.value !== old;
      },
      [this.screen, previous],
      { timeout: OPEN_LIMIT_MS },
    );
    return this.voucherNo();
  }

  field(label, nth = 0) {
    return this.root.locator(`[aria-label="${label}"]`).nth(nth);
  }

  partyField() {
    return this.field('Party A/c Name');
  }

  /** The aria-label of the focused control: where the next keys go. */
  focusedLabel() {
    return this.page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? '');
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async enter() {
    await this.page.keyboard.press('Enter');
  }

  /** Enter until the focus reaches the control labelled `label` (the navigator moves it). */
  async enterUntil(label) {
    for (let press = 0; press < MAX_ENTER_PRESSES; press += 1) {
      if ((await this.focusedLabel()) === label) return;
      await this.enter();
    }
    throw new Error(`Enter never reached "${label}"; the focus is on "${await this.focusedLabel()}"`);
  }

  /** Types into the focused field, picks the only (or first) suggestion with Enter. */
  async typeAndChoose(text) {
    await this.type(text);
    await this.page.locator('.inv-suggest-row').first().waitFor();
    await this.enter();
  }

  async saveByKeyboard() {
    await this.page.keyboard.press('Control+Enter');
  }

  /** The totals panel as { 'Taxable Value:': '₹ 990.00', ... }. */
  async totals() {
    const rows = await this.root.locator('.inv-total-row').evaluateAll((elements) =>
      elements.map((row) => Array.from(row.children).map((cell) => cell.textContent.trim())),
    );
    return Object.fromEntries(rows);
  }

  async lineNames() {
    return this.root.locator('input[aria-label="Item Name"]').evaluateAll((inputs) => inputs.map((input) => input.value));
  }

  button(name) {
    return this.root.getByRole('button', { name, exact: true });
  }
}

/** The day book screen, enough to open a voucher from it. */
export class DaybookPage {
  constructor(page) {
    this.page = page;
    this.root = page.locator('main[aria-label="DaybookReport"]').first();
  }

  /** Opens the voucher numbered `vchNo`; `vchType`, when given, tells apart vouchers of other types under the same number. */
  async openVoucher(vchNo, vchType) {
    await this.root.waitFor({ timeout: OPEN_LIMIT_MS });
    // The cell that holds exactly the number: "001" must not find "1,001.00".
    const exactly = (text) => new RegExp(`^\\s*${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\s*$`);
    let row = this.root.locator('tr').filter({ has: this.page.locator('td', { hasText: exactly(vchNo) }) });
    if (vchType) row = row.filter({ has: this.page.locator('td', { hasText: exactly(vchType) }) });
    row = row.first();
    await row.waitFor({ timeout: OPEN_LIMIT_MS });
    await row.click();
  }
}
