// Page model of the invoice print (InvoicePrint): the A4 invoice read as rows
// and caption/value lines, the QR drawing, the web view's print call watched
// without opening a dialog, and the picture the WhatsApp send carries.

const OPEN_LIMIT_MS = 15_000;

export class PrintPage {
  constructor(page) {
    this.page = page;
    this.root = page.locator('main[aria-label="InvoicePrint"]').first();
    this.sheet = this.root.locator('[data-testid="invoice-sheet"]');
  }

  async waitFor() {
    await this.root.waitFor({ timeout: OPEN_LIMIT_MS });
  }

  /** Waits until the seller block shows the company profile the view asked for. */
  async waitForSeller(companyName) {
    await this.sheet.locator('.ip-seller .ip-company', { hasText: companyName }).waitFor({ timeout: OPEN_LIMIT_MS });
  }

  /** Back to the top-left of the paper, for a picture of the whole heading. */
  async scrollToTop() {
    await this.page.evaluate(() => {
      window.scrollTo(0, 0);
      document.querySelector('.ip-stage')?.scrollTo(0, 0);
    });
  }

  button(name) {
    return this.root.getByRole('button', { name, exact: true });
  }

  text(testId) {
    return this.root.locator(`[data-testid="${testId}"]`).first().innerText();
  }

  title() {
    return this.sheet.locator('.ip-title').innerText();
  }

  /** The totals box as [caption, value] pairs, in order. */
  totals() {
    return this.sheet.locator('.ip-total-line').evaluateAll((lines) =>
      lines.map((line) => Array.from(line.children).map((cell) => cell.textContent.trim())),
    );
  }

  /** The goods table, one list of cell texts per row. */
  itemRows() {
    return this.sheet.locator('.ip-item-row').evaluateAll((rows) =>
      rows.map((row) => Array.from(row.querySelectorAll('td')).map((cell) => cell.innerText.replace(/\s+/g, ' ').trim())),
    );
  }

  /** The QR drawing's size and path, or null when none is drawn. */
  qr() {
    return this.root.evaluate((root) => {
      const svg = root.querySelector('svg.ip-qr');
      if (!svg) return null;
      return { width: svg.getAttribute('width'), viewBox: svg.getAttribute('viewBox'), path: svg.querySelector('path')?.getAttribute('d') };
    });
  }

  /**
   * Replaces the web view's print call by one that writes down the page rules
   * in force when it is made, so a test sees what the dialog would get.
   */
  async watchPrintCalls() {
    await this.page.evaluate(() => {
      window.__printCalls = [];
      window.print = () => {
        const rules = [];
        for (const sheet of Array.from(document.styleSheets)) {
          for (const rule of Array.from(sheet.cssRules)) if (rule instanceof CSSPageRule) rules.push(rule.cssText);
        }
        window.__printCalls.push(rules);
      };
    });
  }

  printCalls() {
    return this.page.evaluate(() => window.__printCalls);
  }

  /** Whether the selector is drawn under print media (the caller switches the media). */
  shownInPrint(selector) {
    return this.page.evaluate((css) => {
      const element = document.querySelector(css);
      return element !== null && getComputedStyle(element).display !== 'none';
    }, selector);
  }

  /** The invoice area's width in CSS pixels, as the capture sees it. */
  sheetWidth() {
    return this.sheet.evaluate((sheet) => sheet.getBoundingClientRect().width);
  }
}

/** Width and height of a baseline or progressive JPEG, from its frame header. */
export function jpegSize(bytes) {
  let at = 2;
  while (at < bytes.length) {
    if (bytes[at] !== 0xff) throw new Error('not a JPEG marker');
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xc3) return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    at += 2 + length;
  }
  throw new Error('no frame header in the JPEG');
}
