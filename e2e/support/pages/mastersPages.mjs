// Page models of the master screens: ledgers, stock items and voucher types.
// The screens are opened the way a user does, with the dashboard's letter keys
// (L, I, V); tests speak in the user's words and the selectors live here.

const OPEN_LIMIT_MS = 10_000;

const exactly = (text) => new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);

/**
 * The control under a caption within `scope`. Found through the caption's own
 * text: a label that wraps a list also carries the chosen entry's text in its
 * accessible name, so `getByLabel` would miss it.
 */
function captioned(scope, caption) {
  return scope
    .locator('label')
    .filter({ has: scope.page().locator('.field-label', { hasText: exactly(caption) }) })
    .locator('input, select, textarea')
    .first();
}

/** What the list, search, form and delete of every master share. */
class MasterPage {
  constructor(page, { screen, key, listName, formName, createButton }) {
    this.page = page;
    this.key = key;
    this.screen = page.getByRole('main', { name: screen });
    this.list = this.screen.getByRole('region', { name: listName });
    this.form = this.screen.getByRole('form', { name: formName });
    this.createButton = createButton;
  }

  /** From the dashboard: its letter key opens the screen. */
  async openFromDashboard() {
    await this.page.keyboard.press(this.key);
    try {
      await this.list.waitFor({ timeout: OPEN_LIMIT_MS });
    } catch (error) {
      const shown = await this.page.locator('main[aria-label]').first().getAttribute('aria-label').catch(() => null);
      throw new Error(`the dashboard key ${this.key} did not open the list; the window shows ${shown}`, { cause: error });
    }
  }

  async waitForRows() {
    await this.list.locator('tbody tr').first().waitFor();
  }

  searchBox() {
    return this.list.getByRole('searchbox');
  }

  async search(text) {
    await this.searchBox().fill(text);
  }

  /** The first cell of each shown row that names the record. */
  async shownNames() {
    return this.list.locator('tbody tr .cell-main').allTextContents();
  }

  heading() {
    return this.list.locator('.toolbar-title').textContent();
  }

  row(name) {
    return this.list.locator('tbody tr').filter({ has: this.page.locator('.cell-main', { hasText: exactly(name) }) });
  }

  async startCreating() {
    await this.screen.getByRole('button', { name: this.createButton }).click();
    await this.form.waitFor();
  }

  async openRecord(name) {
    await this.row(name).getByRole('button', { name: /Edit/ }).click();
    await this.form.waitFor();
  }

  field(caption) {
    return captioned(this.form, caption);
  }

  fieldIn(sectionTitle, caption) {
    return captioned(this.section(sectionTitle), caption);
  }

  section(title) {
    return this.form.getByRole('region', { name: title });
  }

  async save(buttonName) {
    await this.form.getByRole('button', { name: buttonName }).click();
  }

  /** After a successful save the screen goes back to its list. */
  async waitForList() {
    await this.list.waitFor();
  }

  async delete(name) {
    await this.row(name).getByRole('button', { name: /Del/ }).click();
  }

  async back() {
    await this.screen.getByRole('button', { name: /← Back/ }).click();
  }
}

export class LedgerMasterPage extends MasterPage {
  constructor(page) {
    super(page, {
      screen: 'LedgerMaster',
      key: 'KeyL',
      listName: 'Ledger list',
      formName: 'Ledger form',
      createButton: '+ Create Ledger',
    });
  }

  nameField() {
    return this.field('Ledger Name *');
  }

  /** The party's own GSTIN (the consignee block has one too). */
  partyGstin() {
    return this.fieldIn('Tax & Statutory Details', 'GSTIN / UIN');
  }

  async chooseGroup(group) {
    await this.field('Under Group').selectOption(group);
  }

  async saveLedger() {
    await this.save('💾 Save Ledger');
    await this.waitForList();
  }
}

export class ItemMasterPage extends MasterPage {
  constructor(page) {
    super(page, {
      screen: 'ItemMaster',
      key: 'KeyI',
      listName: 'Item list',
      formName: 'Item form',
      createButton: '+ Create Item',
    });
  }

  nameField() {
    return this.field('Stock Item Name *');
  }

  async saveItem() {
    await this.save('💾 Save Item');
    await this.waitForList();
  }
}

export class VoucherTypeMasterPage extends MasterPage {
  constructor(page) {
    super(page, {
      screen: 'VoucherTypeMaster',
      key: 'KeyV',
      listName: 'Voucher type list',
      formName: 'Voucher type form',
      createButton: '+ Create Type',
    });
  }

  nameField() {
    return this.field('Voucher Name *');
  }

  ruleInput(column, rule) {
    return this.form.getByLabel(`${column}, rule ${rule}`, { exact: true });
  }

  async addRule() {
    await this.form.getByRole('button', { name: '+ Add Rule' }).click();
  }

  async fillRule(rule, { from, start, prefix, suffix }) {
    if (from !== undefined) await this.ruleInput('Applicable From', rule).fill(from);
    if (start !== undefined) await this.ruleInput('Start No.', rule).fill(String(start));
    if (prefix !== undefined) await this.ruleInput('Prefix', rule).fill(prefix);
    if (suffix !== undefined) await this.ruleInput('Suffix', rule).fill(suffix);
  }

  async saveType() {
    await this.save('💾 Save Voucher Type');
  }
}
