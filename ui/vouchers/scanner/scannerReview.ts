// What the two scanner screens do with the server's readings before the
// save: dates in the Indian day/month/year form, amounts as the tables show
// them, and the reviewed bill and statement lines as the save calls take them.

import { indianAmount } from '../../frame/reports/reportFormat';
import { amountValue } from '../../frame/widgets/indianNumber';

/** How sure the reading of a field is, as the server marks it. */
export type FieldState = 'found' | 'guessed' | 'missing';

export interface ScannedBillItem {
  item_name?: string;
  hsn_code?: string;
  qty?: number;
  rate?: number;
  total?: number;
  arithmetic_ok?: boolean;
}

export interface BillCheck {
  name: string;
  ok: boolean;
  message: string;
}

/** `parsedData` of the bill scan. */
export interface ScannedBill {
  supplier_name?: string | null;
  gstin?: string | null;
  invoice_no?: string | null;
  date?: string | null;
  items?: ScannedBillItem[];
  taxable_amount?: number | null;
  cgst_amount?: number | null;
  sgst_amount?: number | null;
  igst_amount?: number | null;
  total_amount?: number | null;
  gst_rate?: number | null;
  fields?: Record<string, FieldState>;
  checks?: BillCheck[];
  checks_passed?: boolean;
  source?: string;
}

/** The reviewer's copy of the bill: every field as typed text. */
export interface BillForm {
  supplier_name: string;
  gstin: string;
  invoice_no: string;
  date: string; // d/m/yyyy
  taxable_amount: string;
  cgst_amount: string;
  sgst_amount: string;
  igst_amount: string;
  total_amount: string;
}

const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})/;
const DAY_MONTH_YEAR = /^\s*(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})\s*$/;

/** "5/11/2026" for 2026-11-05; "-" when there is no date. */
export function billDateText(iso: unknown): string {
  const match = typeof iso === 'string' ? ISO_DAY.exec(iso) : null;
  if (!match) return '-';
  return `${Number(match[3])}/${Number(match[2])}/${match[1]}`;
}

/** The ISO date of a typed d/m/yyyy day; null when it is not a real day. */
export function isoOfDayMonthYear(text: string): string | null {
  const match = DAY_MONTH_YEAR.exec(text);
  if (!match) return null;
  const [day, month, year] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const probe = new Date(Date.UTC(year, month - 1, day));
  if (probe.getUTCFullYear() !== year || probe.getUTCMonth() !== month - 1 || probe.getUTCDate() !== day) return null;
  return `${year}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

const figureText = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export function billFormOf(bill: ScannedBill): BillForm {
  return {
    supplier_name: bill.supplier_name ?? '',
    gstin: bill.gstin ?? '',
    invoice_no: bill.invoice_no ?? '',
    date: bill.date ? billDateText(bill.date) : '',
    taxable_amount: figureText(bill.taxable_amount),
    cgst_amount: figureText(bill.cgst_amount),
    sgst_amount: figureText(bill.sgst_amount),
    igst_amount: figureText(bill.igst_amount),
    total_amount: figureText(bill.total_amount),
  };
}

/** The body of the save call; a date that is not a day goes as typed for the server to refuse. */
export function reviewedBillBody(form: BillForm, items: ScannedBillItem[], companyId: string | number, hubId?: unknown) {
  const body: Record<string, unknown> = {
    company_id: companyId,
    supplier_name: form.supplier_name.trim(),
    gstin: form.gstin.trim().toUpperCase(),
    invoice_no: form.invoice_no.trim(),
    date: isoOfDayMonthYear(form.date) ?? form.date.trim(),
    taxable_amount: amountValue(form.taxable_amount),
    cgst_amount: amountValue(form.cgst_amount),
    sgst_amount: amountValue(form.sgst_amount),
    igst_amount: amountValue(form.igst_amount),
    total_amount: amountValue(form.total_amount),
    items,
  };
  if (hubId !== undefined && hubId !== null && hubId !== 'ALL') body.hub_id = hubId;
  return body;
}

/** "₹ 2,360.00". */
export function rupeeText(value: unknown): string {
  return `₹ ${indianAmount(Math.abs(amountValue(value)))}`;
}

// --- the bank statement ---------------------------------------------------------

export interface BankLedgerRecord {
  ledger_id?: unknown;
  ledger_name?: unknown;
  group_name?: unknown;
  opening_balance?: unknown;
  balance_type?: unknown;
}

/** "HDFC Current — Bank Accounts | ₹ 10,000.00 Dr" with non-breaking blanks around the dash. */
export function bankOptionLabel(bank: BankLedgerRecord): string {
  return `${String(bank.ledger_name ?? '')}\u00a0—\u00a0${String(bank.group_name ?? '')} | ₹ ${indianAmount(
    Math.abs(amountValue(bank.opening_balance)),
  )} ${String(bank.balance_type ?? '')}`;
}

/** One scanned line of the statement, as the server answers it. */
export interface ScannedBankEntry {
  date?: string;
  narration?: string;
  reference?: string;
  withdrawal?: number;
  deposit?: number;
  balance?: number | null;
  balance_ok?: boolean;
  suggested_party?: string;
  suggested_ledger_id?: number | null;
}

/** A withdrawal or deposit cell: "-" for nothing, else Indian grouping with two decimals. */
export function statementAmountText(value: unknown): string {
  const amount = amountValue(value);
  return amount === 0 ? '-' : indianAmount(Math.abs(amount));
}

/**
 * The lines to post, each with the ledger the reviewer left or chose (by
 * index); none means the suspense account.
 */
export function reviewedEntries(entries: ScannedBankEntry[], chosen: Record<number, string>) {
  return entries.map((entry, index) => {
    const choice = index in chosen ? chosen[index] : String(entry.suggested_ledger_id ?? '');
    return {
      date: entry.date ?? '',
      narration: entry.narration ?? '',
      reference: entry.reference ?? '',
      withdrawal: amountValue(entry.withdrawal),
      deposit: amountValue(entry.deposit),
      ledger_id: /^\d+$/.test(choice) ? Number(choice) : null,
    };
  });
}
