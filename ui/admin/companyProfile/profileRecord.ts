// The company profile record: what the form edits and the save call sends.

import { datePart, financialYearContaining } from '../../frame/dates';
import { INDIA } from './regions';

export const COMPANY_TYPES = [
  { value: 'Trading', label: '🛒 Trading (Buy & Sell)' },
  { value: 'Manufacturing', label: '🏭 Manufacturing (Production & BOM)' },
  { value: 'Non-Trading', label: '🏛️ Non-Trading (NGO, Trust, Services)' },
] as const;

export interface CompanyProfileRecord {
  company_name: string;
  company_type: string;
  books_begin_from: string;
  address: string;
  country: string;
  state: string;
  pincode: string;
  gstin: string;
  email: string;
  whatsapp_no: string;
  bank_name: string;
  account_no: string;
  ifsc_code: string;
  company_id?: number;
  /** Fields the server keeps that this form does not show go back unchanged. */
  [field: string]: unknown;
}

export const GSTIN_LENGTH = 15;

export function newCompanyProfile(today: Date = new Date()): CompanyProfileRecord {
  return {
    company_name: '',
    company_type: 'Trading',
    books_begin_from: financialYearContaining(today).from,
    address: '',
    country: INDIA,
    state: '',
    pincode: '',
    gstin: '',
    email: '',
    whatsapp_no: '',
    bank_name: '',
    account_no: '',
    ifsc_code: '',
  };
}

/**
 * A record as the server sent it, made ready for the form: India when no
 * country is set, the books date without its time part (or this year's first
 * of April when missing). Every other field stays as it came.
 */
export function profileFromServer(data: Record<string, unknown>, today: Date = new Date()): CompanyProfileRecord {
  const blank = newCompanyProfile(today);
  const record = { ...blank, ...data } as CompanyProfileRecord;
  // An empty column comes as null, which an input cannot show: the blank value instead.
  for (const key of Object.keys(blank)) if (record[key] === null || record[key] === undefined) record[key] = blank[key];
  record.country = typeof data.country === 'string' && data.country !== '' ? data.country : INDIA;
  const books = data.books_begin_from;
  record.books_begin_from = typeof books === 'string' && books !== '' ? datePart(books) : blank.books_begin_from;
  return record;
}

export interface AdminLogin {
  username: string;
  password: string;
}

/** The body of the save call: the record, the admin login (empty when altering), and the id when altering. */
export function saveBody(record: CompanyProfileRecord, admin: AdminLogin, companyId: number | null) {
  const body: Record<string, unknown> = {
    ...record,
    admin_username: companyId === null ? admin.username : '',
    admin_password: companyId === null ? admin.password : '',
  };
  if (companyId === null) delete body.company_id;
  else body.company_id = companyId;
  return body;
}

/** The check before saving; the text to alert, or null when the record may go. */
export function missingRequired(record: CompanyProfileRecord): string | null {
  if (!record.company_name) return 'Company Name is required!';
  if (!record.books_begin_from) return 'Books Beginning Date is required!';
  return null;
}

export function deleteConfirmText(companyName: string): string {
  return (
    `⚠️ WARNING!\n\nYou are about to delete '${companyName}' and ALL its data (Ledgers, Items, Vouchers).\n` +
    'This cannot be undone!\n\nAre you sure?'
  );
}
