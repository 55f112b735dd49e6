// The voucher types as a CSV file and as a print-out.

import { csvDownload, type CsvCell } from '../../frame/widgets/csvDownload';
import { escapeHtml, html, openPrintWindow, printPageHtml } from '../../frame/widgets/printWindow';

export const VOUCHER_TYPES_CSV_NAME = 'Voucher_Types_Directory.csv';
export const VOUCHER_TYPES_CSV_HEADER = 'Voucher Name,Alias,Parent Type,Numbering Method,Print After Save,WA After Save';

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export function voucherTypeCsvRow(record: Record<string, unknown>): CsvCell[] {
  return [
    text(record.name),
    text(record.alias),
    text(record.parent_type),
    text(record.numbering_method),
    text(record.print_after_save),
    text(record.whatsapp_after_save),
  ];
}

export function exportVoucherTypes(records: readonly Record<string, unknown>[]): void {
  csvDownload(VOUCHER_TYPES_CSV_NAME, VOUCHER_TYPES_CSV_HEADER, records.map(voucherTypeCsvRow));
}

export function voucherTypesPage(records: readonly Record<string, unknown>[]): string {
  return printPageHtml({
    title: 'Voucher Types Directory',
    heading: 'Voucher Types Directory',
    headers: ['Voucher Name', 'Parent Type', 'Numbering', 'Print & WA'],
    rows: records.map((record) => [
      html(`<b>${escapeHtml(record.name)}</b><br><span class="small">${escapeHtml(record.alias)}</span>`),
      text(record.parent_type),
      text(record.numbering_method),
      `Print: ${text(record.print_after_save)} | WA: ${text(record.whatsapp_after_save)}`,
    ]),
  });
}

export function printVoucherTypes(records: readonly Record<string, unknown>[]): boolean {
  return openPrintWindow(voucherTypesPage(records));
}
