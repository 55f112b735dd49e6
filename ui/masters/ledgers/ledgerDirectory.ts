// The party directory: the ledgers that pass the search, as a CSV file and as
// a print-out.

import { csvDownload, type CsvCell } from '../../frame/widgets/csvDownload';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { html, escapeHtml, openPrintWindow, printPageHtml } from '../../frame/widgets/printWindow';
import { shownBalance, shownSide, type LedgerRow } from './ledgerSearch';

export const PARTY_CSV_NAME = 'Party_Directory.csv';
export const PARTY_CSV_HEADER =
  'Ledger Name,Group,Mobile No,Email,Address,City,State,Country,GSTIN,PAN No,Reg Type,Bank A/c,IFSC,Bank Name,Branch,TDS,TCS,Opening Balance,Dr/Cr';

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const yesNo = (value: unknown) => (value === true || value === 1 || value === '1' ? 'Yes' : 'No');

/** One line of the file: 19 quoted values; the address flattened to one line. */
export function partyCsvRow(ledger: LedgerRow): CsvCell[] {
  return [
    text(ledger.ledger_name),
    text(ledger.group_name),
    text(ledger.mobile_no),
    text(ledger.email),
    text(ledger.address).replace(/[,\r\n]/g, ' '),
    text(ledger.city),
    text(ledger.state),
    text(ledger.country),
    text(ledger.gstin),
    text(ledger.pan_no),
    text(ledger.registration_type),
    text(ledger.bank_account),
    text(ledger.bank_ifsc),
    text(ledger.bank_name),
    text(ledger.branch_name),
    yesNo(ledger.is_tds_deductible),
    yesNo(ledger.is_tcs_applicable),
    text(shownBalance(ledger)),
    text(shownSide(ledger)),
  ];
}

export function exportPartyDirectory(ledgers: readonly LedgerRow[]): void {
  csvDownload(PARTY_CSV_NAME, PARTY_CSV_HEADER, ledgers.map(partyCsvRow));
}

const orDash = (value: unknown) => text(value) || '-';

export function partyDirectoryPage(ledgers: readonly LedgerRow[]): string {
  return printPageHtml({
    title: 'Party Directory',
    heading: 'Party / Ledger Directory',
    headers: ['Party Name', 'Group', 'Mobile / Email', 'City / State', 'GSTIN / PAN', 'Balance'],
    numericColumns: [5],
    rows: ledgers.map((ledger) => [
      html(`<b>${escapeHtml(ledger.ledger_name)}</b>`),
      text(ledger.group_name),
      html(`${escapeHtml(orDash(ledger.mobile_no))}<br>${escapeHtml(ledger.email)}`),
      `${orDash(ledger.city)}, ${orDash(ledger.state)}`,
      html(`${escapeHtml(orDash(ledger.gstin))}<br>${escapeHtml(ledger.pan_no)}`),
      html(`<b>${escapeHtml(`${formatIndianAmount(shownBalance(ledger))} ${shownSide(ledger)}`)}</b>`),
    ]),
  });
}

export function printPartyDirectory(ledgers: readonly LedgerRow[]): boolean {
  return openPrintWindow(partyDirectoryPage(ledgers));
}
