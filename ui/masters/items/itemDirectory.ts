// The stock item directory: every loaded item (whatever the search), as a CSV
// file and as a print-out.

import { csvDownload, csvRaw, type CsvCell } from '../../frame/widgets/csvDownload';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { escapeHtml, html, openPrintWindow, printPageHtml } from '../../frame/widgets/printWindow';
import type { ItemRow } from './itemSearch';

export const ITEM_CSV_NAME = 'Item_Master_Directory.csv';
export const ITEM_CSV_HEADER = 'Item Name,Group,Category,Size,Unit,Purchase Rate (Rs),Selling Rate (Rs),GST %';

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const rateOrZero = (value: unknown) => (value === null || value === undefined || value === '' ? '0' : String(value));

/** Five quoted texts, then the two rates and the GST rate as written figures. */
export function itemCsvRow(item: ItemRow): CsvCell[] {
  return [
    text(item.item_name),
    text(item.item_group),
    text(item.item_category),
    text(item.item_size) || '-',
    text(item.unit),
    csvRaw(rateOrZero(item.purchase_price)),
    csvRaw(rateOrZero(item.opening_value)),
    csvRaw(`${text(item.gst_rate)}%`),
  ];
}

export function exportItemDirectory(items: readonly ItemRow[]): void {
  csvDownload(ITEM_CSV_NAME, ITEM_CSV_HEADER, items.map(itemCsvRow));
}

export function itemDirectoryPage(items: readonly ItemRow[]): string {
  return printPageHtml({
    title: 'Item Master Directory',
    heading: 'Stock Item Directory',
    subline: `Total Items: ${items.length}`,
    headers: ['Item Name', 'Group / Category', 'Size', 'Unit', 'Purchase Rate', 'Selling Rate', 'GST %'],
    numericColumns: [4, 5, 6],
    rows: items.map((item) => [
      html(`<b>${escapeHtml(item.item_name)}</b>`),
      html(`${escapeHtml(item.item_group)}<br><span class="small">${escapeHtml(item.item_category)}</span>`),
      text(item.item_size) || '-',
      text(item.unit),
      formatIndianAmount(item.purchase_price),
      html(`<b>${escapeHtml(formatIndianAmount(item.opening_value))}</b>`),
      `${text(item.gst_rate)}%`,
    ]),
  });
}

export function printItemDirectory(items: readonly ItemRow[]): boolean {
  return openPrintWindow(itemDirectoryPage(items));
}
