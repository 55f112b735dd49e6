// How a new voucher gets its number. Every entry screen follows the same
// contract, so it lives here once: choose the numbering rule of the voucher
// type for the voucher's date, write a number with that rule's prefix and
// suffix, and find the next free number either from the day book of the
// numbering period (all branches: numbers are unique across them) or from the
// server's own counter.
//
// The first half is pure (rules, formats, day-book arithmetic); the second
// half makes the two server calls and never fails: numbering must not block an
// entry screen, so every failure falls back to the rule's starting number.

import { datePart, toIsoDate } from './dates';
import { apiFetch } from './request';

/** One dated numbering rule of a voucher type. */
export interface NumberingRule {
  applicable_from?: string;
  /** The form keeps the typed text; readers take its integer value. */
  starting_number?: number | string;
  prefix?: string;
  suffix?: string;
}

export const NUMBERING_METHODS = ['Automatic', 'Automatic (Manual Override)', 'Manual', 'None'] as const;
export const AUTOMATIC = 'Automatic';
export const MANUAL = 'Manual';
export const NO_NUMBERING = 'None';

/** The fields of a voucher type record that numbering reads; the rest rides along. */
export interface NumberedVoucherType {
  name?: string;
  parent_type?: string;
  numbering_method?: string;
  /** A list, or the JSON text of one, as the server may send it. */
  numbering_rules?: NumberingRule[] | string | null;
  /** "Yearly" (the default) or "Continuous": when the series starts again. */
  numbering_period?: string;
  default_terms?: string;
  [field: string]: unknown;
}

/** The rule that applies to one voucher: texts around the number and where counting starts. */
export interface PickedRule {
  prefix: string;
  suffix: string;
  start: number;
}

/** A day book line as the numbering reads it. */
export interface DaybookEntry {
  vch_type?: unknown;
  vch_no?: unknown;
  [field: string]: unknown;
}

/** The rules of a type: parsed from JSON text when text; anything unreadable counts as none. */
export function readNumberingRules(value: unknown): NumberingRule[] {
  let rules = value;
  if (typeof rules === 'string') {
    try {
      rules = JSON.parse(rules);
    } catch {
      return [];
    }
  }
  if (!Array.isArray(rules)) return [];
  return rules.filter((rule): rule is NumberingRule => rule !== null && typeof rule === 'object');
}

/** The integer value of a typed starting number; 1 when missing, zero, negative or not a number. */
export function startingNumberOf(value: unknown): number {
  const parsed = Number.parseInt(String(value ?? ''), 10);
  return Number.isFinite(parsed) && parsed > 0 ? parsed : 1;
}

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value);
}

/**
 * The rule for a voucher dated `date` (today when none): the latest rule that
 * applies on or before that day, or the earliest rule when all lie later, so a
 * voucher dated before the first rule still gets a sensible prefix.
 */
export function pickNumberingRule(voucherType: NumberedVoucherType | null | undefined, date?: string | null): PickedRule {
  const rules = readNumberingRules(voucherType?.numbering_rules);
  if (rules.length === 0) return { prefix: '', suffix: '', start: 1 };
  const day = date ? datePart(date) : toIsoDate(new Date());
  // Dates are YYYY-MM-DD texts, so text order is date order. A rule without a
  // date sorts last, as the earliest: it applies whenever no dated rule does.
  const latestFirst = [...rules].sort((a, b) =>
    datePart(textOf(b.applicable_from)).localeCompare(datePart(textOf(a.applicable_from))),
  );
  const rule =
    latestFirst.find((candidate) => datePart(textOf(candidate.applicable_from)) <= day) ??
    latestFirst[latestFirst.length - 1];
  return { prefix: textOf(rule.prefix), suffix: textOf(rule.suffix), start: startingNumberOf(rule.starting_number) };
}

/** Prefix, the number with at least three digits, suffix: TAV/ 7 /2025-26 gives TAV/007/2025-26. */
export function formatVoucherNumber(rule: { prefix?: string; suffix?: string }, number: number): string {
  return `${rule.prefix ?? ''}${String(number).padStart(3, '0')}${rule.suffix ?? ''}`;
}

/** The financial year (1 April to 31 March) that holds a YYYY-MM-DD date. */
export function financialYearOf(date: string): { from: string; to: string } {
  const [year, month] = datePart(date).split('-').map((part) => Number.parseInt(part, 10));
  const startYear = month >= 4 ? year : year - 1;
  return { from: `${startYear}-04-01`, to: `${startYear + 1}-03-31` };
}

/**
 * The dates whose vouchers share one series with a voucher dated `date`, as
 * the server's uniqueness rule counts them: the financial year, or every date
 * (empty bounds) when the type's numbering never restarts ("Continuous").
 */
export function numberingPeriodOf(
  voucherType: NumberedVoucherType | null | undefined,
  date: string,
): { from: string; to: string } {
  return voucherType?.numbering_period === 'Continuous' ? { from: '', to: '' } : financialYearOf(date);
}

/**
 * Whether a day book line belongs to the numbering of a type. A user's "Cash
 * Sales" shares one series with the plain Sales invoices (and a purchase type
 * with Purchase), so both kinds of lines count.
 */
export function countsTowardType(entryType: unknown, typeName: string): boolean {
  if (entryType === typeName) return true;
  if (typeName.includes('Sales') && entryType === 'Sales') return true;
  if (typeName.includes('Purchase') && entryType === 'Purchase') return true;
  return false;
}

function stripPrefix(text: string, prefix: string): string {
  return prefix && text.toLowerCase().startsWith(prefix.toLowerCase()) ? text.slice(prefix.length) : text;
}

function stripSuffix(text: string, suffix: string): string {
  return suffix && text.toLowerCase().endsWith(suffix.toLowerCase()) ? text.slice(0, text.length - suffix.length) : text;
}

/**
 * The running number inside a voucher number written with `rule`: prefix and
 * suffix taken off (ignoring case), then the first run of digits. Null when no
 * digits are left, so hand-typed numbers such as "CASH" do not count.
 */
export function runningNumberOf(vchNo: unknown, rule: { prefix: string; suffix: string }): number | null {
  const core = stripSuffix(stripPrefix(textOf(vchNo), rule.prefix), rule.suffix);
  const digits = /\d+/.exec(core);
  return digits ? Number.parseInt(digits[0], 10) : null;
}

/**
 * The number proposed for a new voucher from the day book of its financial
 * year. `entries` is null when the day book could not be read; the proposal is
 * then the rule's start. With the method "Manual" the user types the number,
 * so the proposal is empty.
 */
export function nextVoucherNumber({
  voucherType,
  date,
  entries,
}: {
  voucherType: NumberedVoucherType | null | undefined;
  date?: string | null;
  entries: readonly DaybookEntry[] | null;
}): string {
  const method = voucherType?.numbering_method || AUTOMATIC;
  if (method === MANUAL) return '';
  const rule = pickNumberingRule(voucherType, date);
  const typeName = textOf(voucherType?.name);
  const kept = (entries ?? []).filter((entry) => countsTowardType(entry?.vch_type, typeName));
  if (kept.length === 0) return formatVoucherNumber(rule, rule.start);
  let highest = rule.start - 1;
  for (const entry of kept) {
    const running = runningNumberOf(entry.vch_no, rule);
    if (running !== null && running > highest) highest = running;
  }
  return formatVoucherNumber(rule, highest + 1);
}

/**
 * Whether the number field of an entry screen is locked: only for a type
 * record whose method is exactly "Automatic". A kind without a record of its
 * own has no method and so stays editable.
 */
export function isVoucherNumberReadOnly(voucherType: NumberedVoucherType | null | undefined): boolean {
  return voucherType?.numbering_method === AUTOMATIC;
}

/**
 * The types an entry screen offers for its kind: the records under that parent
 * type or of that name; when there are none, the kind itself as a bare type.
 */
export function voucherTypesForKind<T extends NumberedVoucherType>(records: readonly T[], kind: string): NumberedVoucherType[] {
  const matching = records.filter((record) => record.parent_type === kind || record.name === kind);
  return matching.length > 0 ? matching : [{ name: kind, parent_type: kind }];
}

/**
 * The types of several kinds together (the accounting voucher offers six):
 * every record of those kinds, then each kind that has no record of its own
 * name as a bare type.
 */
export function voucherTypesForKinds<T extends NumberedVoucherType>(
  records: readonly T[],
  kinds: readonly string[],
): NumberedVoucherType[] {
  const offered: NumberedVoucherType[] = records.filter(
    (record) => kinds.includes(textOf(record.parent_type)) || kinds.includes(textOf(record.name)),
  );
  for (const kind of kinds) {
    if (!offered.some((record) => record.name === kind)) offered.push({ name: kind, parent_type: kind });
  }
  return offered;
}

// ---- the server calls ------------------------------------------------------

const SERVER = 'http://127.0.0.1:5000';

/**
 * The day book that numbering reads: every branch's vouchers of the period.
 * A number is unique within its type and period whatever the branch (the
 * server refuses a number used at another hub), so a proposal read from one
 * branch's vouchers alone would collide with the others'.
 */
export function daybookAddress(
  companyId: number | string,
  period: { from: string; to: string },
  now: number = Date.now(),
): string {
  // `t` makes every question new, so no cached day book hides a voucher saved a moment ago.
  return (
    `${SERVER}/api/reports/daybook?company_id=${encodeURIComponent(String(companyId))}` +
    `&from=${period.from}&to=${period.to}&t=${now}`
  );
}

async function readJson(response: Response): Promise<Record<string, unknown> | null> {
  const body: unknown = await response.json();
  return body && typeof body === 'object' ? (body as Record<string, unknown>) : null;
}

/**
 * The proposal for a new voucher of an invoice or accounting entry screen: the
 * day book of the voucher's numbering period (all branches), read afresh, and
 * `nextVoucherNumber` over it. Resolves to the rule's start (empty for
 * "Manual") when the day book cannot be read.
 */
export async function proposeVoucherNumber({
  voucherType,
  date,
  companyId,
}: {
  voucherType: NumberedVoucherType | null | undefined;
  date: string;
  companyId: number | string;
}): Promise<string> {
  if ((voucherType?.numbering_method || AUTOMATIC) === MANUAL) return '';
  let entries: DaybookEntry[] | null = null;
  try {
    const body = await readJson(await apiFetch(daybookAddress(companyId, numberingPeriodOf(voucherType, date))));
    if (body?.success === true && Array.isArray(body.entries)) entries = body.entries as DaybookEntry[];
  } catch (error) {
    console.warn('the day book for numbering could not be read', error);
  }
  return nextVoucherNumber({ voucherType, date, entries });
}

function nextNumberAddress(vchType: string, companyId: number | string, dateKey: 'date' | 'from_date', date: string) {
  return (
    `${SERVER}/api/vouchers/next-number?vch_type=${encodeURIComponent(vchType)}` +
    `&company_id=${encodeURIComponent(String(companyId))}&${dateKey}=${encodeURIComponent(date)}`
  );
}

function givenNumber(body: Record<string, unknown> | null): string | null {
  if (body?.success !== true) return null;
  const number = body.next_vch_no;
  if (number === undefined || number === null || String(number) === '') return null;
  return String(number);
}

/**
 * The server's next number for a document of a type on a date (quotations,
 * proforma invoices, orders). "Manual" and "None" make no call and give empty
 * text; a failed or empty answer gives the rule's start.
 */
export async function serverNumberForDate({
  voucherType,
  date,
  companyId,
}: {
  voucherType: NumberedVoucherType;
  date: string;
  companyId: number | string;
}): Promise<string> {
  const rule = pickNumberingRule(voucherType, date);
  const method = voucherType.numbering_method || AUTOMATIC;
  if (method === MANUAL || method === NO_NUMBERING) return '';
  try {
    const body = await readJson(
      await apiFetch(nextNumberAddress(textOf(voucherType.name), companyId, 'date', date)),
    );
    return givenNumber(body) ?? formatVoucherNumber(rule, rule.start);
  } catch (error) {
    console.warn('the next number could not be fetched', error);
    return formatVoucherNumber(rule, rule.start);
  }
}

/** The number that screens with a fixed type show when the server gives none. */
export const FIXED_TYPE_FIRST_NUMBERS: Readonly<Record<string, string>> = Object.freeze({
  'Stock Journal': 'SJ-001',
  'Physical Stock': 'PHY-001',
  'Delivery Note': 'DN-001',
  'Receipt Note': 'RN-001',
});

export interface FixedTypeNumber {
  vchNo: string;
  /** An automatic number is read-only (hint "Auto"); otherwise the user may type one. */
  isAuto: boolean;
}

/**
 * The server's next number for a screen whose type is fixed (stock journal,
 * physical stock, delivery and receipt notes), asked with the voucher date.
 * Without an answer the table's fixed first number stands, counted automatic.
 */
export async function serverNumberFromDate({
  vchType,
  date,
  companyId,
}: {
  vchType: string;
  date: string;
  companyId: number | string;
}): Promise<FixedTypeNumber> {
  const fallback: FixedTypeNumber = { vchNo: FIXED_TYPE_FIRST_NUMBERS[vchType] ?? '001', isAuto: true };
  try {
    const body = await readJson(await apiFetch(nextNumberAddress(vchType, companyId, 'from_date', date)));
    const number = givenNumber(body);
    if (number === null) return fallback;
    return { vchNo: number, isAuto: body?.isAuto === true || body?.isAuto === 1 || body?.isAuto === 'true' };
  } catch (error) {
    console.error('Vch No Fetch Error:', error);
    return fallback;
  }
}
