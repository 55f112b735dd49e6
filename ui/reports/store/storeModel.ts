// The store material screen's search and its CSV export.

import { csvRaw, csvText, type CsvCell } from '../../frame/widgets/csvDownload';

/** One store item's line as the server answers it (quantities as received). */
export interface StoreLine {
  item_id?: unknown;
  item_name?: unknown;
  opening?: unknown;
  purchase?: unknown;
  challan_out?: unknown;
  closing?: unknown;
}

export const STORE_CSV_NAME = 'Store_Report.csv';
const STORE_CSV_COLUMNS = 'Item Name,Opening Stock,Purchased (Inward),Issued via Challan (Outward),Closing Stock';

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** Lines whose item name contains the search text (any case); all when it is empty. */
export function filterStoreLines(lines: readonly StoreLine[], search: string): StoreLine[] {
  const wanted = search.trim().toLowerCase();
  return wanted === '' ? [...lines] : lines.filter((line) => text(line.item_name).toLowerCase().includes(wanted));
}

/** A quantity as received; nothing becomes 0. */
function quantityCell(value: unknown): CsvCell {
  return csvRaw(text(value) === '' ? '0' : text(value));
}

/** The export: a title line with the range, an empty line, the columns, then a line per line shown. */
export function storeCsv(lines: readonly StoreLine[], range: { from: string; to: string }): string {
  const header = `STORE REPORT (${range.from} to ${range.to})\n\n${STORE_CSV_COLUMNS}`;
  return csvText(
    header,
    lines.map((line) => [
      text(line.item_name),
      quantityCell(line.opening),
      quantityCell(line.purchase),
      quantityCell(line.challan_out),
      quantityCell(line.closing),
    ]),
  );
}
