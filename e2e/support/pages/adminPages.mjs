// Page models of the administration screens: Settings, the user master and the
// support console, found by their captions the way a user reads them.
const OPEN_LIMIT_MS = 10_000;

export class SettingsPage {
  constructor(page) {
    this.page = page;
    this.root = page.locator('main[aria-label="Settings"]');
  }

  async waitFor() {
    await this.root.waitFor({ timeout: OPEN_LIMIT_MS });
  }

  /** Flips a switch by its caption (the check box itself is drawn as a slider). */
  async toggle(label) {
    const row = this.root.locator('label.switch-row').filter({ has: this.page.locator('.switch-label', { hasText: label }) });
    const before = await row.locator('input').isChecked();
    await row.click();
    await this.page.waitForFunction(
      ([caption, was]) => {
        const input = document.querySelector(`main[aria-label="Settings"] input[aria-label="${caption}"]`);
        return input && input.checked !== was;
      },
      [label, before],
    );
  }

  isOn(label) {
    return this.root.locator(`input[aria-label="${label}"]`).isChecked();
  }

  section(name) {
    return this.root.getByRole('region', { name });
  }

  button(name) {
    return this.root.getByRole('button', { name, exact: true });
  }

  lockDateField() {
    return this.section('Audit Trail & Data Lock').getByLabel('Effective Lock Date');
  }
}

export class UserMasterPage {
  constructor(page) {
    this.page = page;
    this.root = page.locator('main[aria-label="UserMaster"]');
    this.form = this.root.getByRole('form', { name: 'User form' });
    this.list = this.root.getByRole('region', { name: 'Active Users Matrix' });
  }

  async waitFor() {
    await this.root.waitFor({ timeout: OPEN_LIMIT_MS });
  }

  field(label) {
    return this.form.getByLabel(label, { exact: true });
  }

  screenBox(label) {
    return this.form.getByRole('checkbox', { name: label, exact: true });
  }

  /** The list's rows as [username, role, access level]. */
  async rows() {
    return this.list.locator('tbody tr').evaluateAll((rows) =>
      rows.map((row) => Array.from(row.querySelectorAll('td')).slice(0, 3).map((cell) => cell.textContent.trim())),
    );
  }
}
