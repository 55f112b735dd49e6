// Page model of the company profile, in creation and alteration mode.
export class CompanyProfilePage {
  constructor(page) {
    this.page = page;
    this.screen = page.getByRole('main', { name: 'CompanyProfile' });
    this.form = page.getByRole('form', { name: 'Company profile' });
  }

  async waitForForm() {
    await this.form.waitFor();
  }

  /**
   * The control under a caption. Found through the caption's own text: a label
   * that wraps a list also carries the chosen entry's text in its name.
   */
  field(caption) {
    const exact = new RegExp(`^${caption.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
    return this.form
      .locator('label')
      .filter({ has: this.page.locator('.field-label', { hasText: exact }) })
      .locator('input, select, textarea')
      .first();
  }

  async fillNewCompany({ name, type = 'Trading', state = 'Madhya Pradesh', adminUser, adminPassword }) {
    await this.waitForForm();
    await this.form.getByPlaceholder('e.g. admin').fill(adminUser);
    await this.form.getByPlaceholder('••••••••').fill(adminPassword);
    await this.field('Company Name').fill(name);
    await this.field('Company Nature (Type)').selectOption(type);
    await this.field('State').selectOption(state);
  }

  async save() {
    await this.form.getByRole('button', { name: '💾 Save Company Details' }).click();
  }

  async back() {
    await this.screen.getByRole('button', { name: /← Back/ }).click();
  }
}
