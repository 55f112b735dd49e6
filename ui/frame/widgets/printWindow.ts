// Directory print-outs: a new window with a plain page (title, heading and a
// table), printed by the web view's own print dialog. Values are escaped here,
// so a party called "<b>Sharma & Sons</b>" prints as typed.

export function escapeHtml(value: unknown): string {
  const text = value === null || value === undefined ? '' : String(value);
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;');
}

/** Markup built only from escaped parts; `html` marks text that is already safe. */
export interface SafeHtml {
  html: string;
}

export function html(markup: string): SafeHtml {
  return { html: markup };
}

/** A cell's markup: safe markup as is, anything else escaped. */
export function cellHtml(cell: SafeHtml | unknown): string {
  if (cell && typeof cell === 'object' && 'html' in (cell as SafeHtml)) return (cell as SafeHtml).html;
  return escapeHtml(cell);
}

const PRINT_CSS = `
  body { font-family: 'Segoe UI', 'Noto Sans', 'DejaVu Sans', sans-serif; color: #111; margin: 24px; }
  h1 { text-align: center; font-size: 20px; margin: 0 0 6px; }
  .sub { text-align: center; font-size: 13px; color: #444; margin: 0 0 14px; }
  table { width: 100%; border-collapse: collapse; font-size: 12px; }
  th, td { border: 1px solid #999; padding: 5px 7px; text-align: left; vertical-align: top; }
  th { background: #eee; }
  .num { text-align: right; white-space: nowrap; }
  .small { font-size: 11px; color: #555; }
  @page { margin: 12mm; }
`;

export interface PrintTable {
  /** The window's title. */
  title: string;
  /** The centred heading on the page. */
  heading: string;
  /** A line under the heading (for instance the count). */
  subline?: string;
  headers: readonly string[];
  rows: readonly (readonly unknown[])[];
  /** Columns (by index) drawn right-aligned, for amounts. */
  numericColumns?: readonly number[];
}

/** The whole printable page for a table. */
export function printPageHtml(table: PrintTable): string {
  const numeric = new Set(table.numericColumns ?? []);
  const cellClass = (index: number) => (numeric.has(index) ? ' class="num"' : '');
  const head = table.headers.map((header, index) => `<th${cellClass(index)}>${escapeHtml(header)}</th>`).join('');
  const body = table.rows
    .map((row) => `<tr>${row.map((cell, index) => `<td${cellClass(index)}>${cellHtml(cell)}</td>`).join('')}</tr>`)
    .join('');
  const subline = table.subline ? `<p class="sub">${escapeHtml(table.subline)}</p>` : '';
  return (
    `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(table.title)}</title>` +
    `<style>${PRINT_CSS}</style></head><body><h1>${escapeHtml(table.heading)}</h1>${subline}` +
    `<table><thead><tr>${head}</tr></thead><tbody>${body}</tbody></table></body></html>`
  );
}

/**
 * Opens the page in a new window and starts printing. False when the window
 * could not be opened (a blocked pop-up), so the caller may say so.
 */
export function openPrintWindow(pageHtml: string): boolean {
  const printWindow = window.open('', '_blank');
  if (!printWindow) return false;
  printWindow.document.open();
  printWindow.document.write(pageHtml);
  printWindow.document.close();
  printWindow.focus();
  printWindow.print();
  return true;
}
