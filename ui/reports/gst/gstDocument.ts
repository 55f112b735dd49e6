// Reading the documents of the GST report as the server sends them: the
// fields under their several names, the lines in their several shapes, and
// the company's state against the party's. Pure: no requests, no rendering.

import { GSTIN_STATE_NAMES, stateCodeOfName } from '../../frame/gstState';
import { amountValue } from '../../frame/widgets/indianNumber';

export type GstDocument = Record<string, unknown>;
export type GstLine = Record<string, unknown>;

/** The figures the screen works out for each document. */
export interface CalcFields {
  calc_taxable: number;
  calc_igst: number;
  calc_cgst: number;
  calc_sgst: number;
  calc_total_tax: number;
  calc_total_amt: number;
}

export type ComputedDocument = GstDocument & CalcFields;


/** The first of the names whose value is there (not missing, not empty text). */
export function firstPresent(record: Record<string, unknown>, names: readonly string[]): unknown {
  for (const name of names) {
    const value = record[name];
    if (value !== undefined && value !== null && value !== '') return value;
  }
  return undefined;
}

export function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

/**
 * The lines of a document: a list as it is, a JSON text of a list (older
 * books stored lines as text), or one line given alone. A text that does not
 * parse gives no lines; `errorLabel` names the return in the console.
 */
export function documentLines(items: unknown, errorLabel: string): GstLine[] {
  if (items === undefined || items === null) return [];
  let value = items;
  if (typeof items === 'string') {
    try {
      value = JSON.parse(items);
    } catch (error) {
      console.error(errorLabel, error);
      return [];
    }
    if (value === null) return [];
  }
  if (Array.isArray(value)) return value.filter((line): line is GstLine => Boolean(line) && typeof line === 'object');
  return typeof value === 'object' ? [value as GstLine] : [];
}

const OUTWARD_TAXABLE_NAMES = ['total', 'amount', 'taxable_amount'];
const INWARD_TAXABLE_NAMES = ['total', 'amount', 'taxable_amount', 'taxable'];
const RATE_NAMES = ['tax_percent', 'gst_rate', 'taxRate', 'gst', 'tax'];

/** A line's taxable value: its stored amount, else quantity (1 when missing) times rate. */
export function lineTaxable(line: GstLine, inward = false): number {
  const stored = firstPresent(line, inward ? INWARD_TAXABLE_NAMES : OUTWARD_TAXABLE_NAMES);
  if (stored !== undefined) return amountValue(stored);
  const qty = firstPresent(line, ['qty']);
  return (qty === undefined ? 1 : amountValue(qty)) * amountValue(line.rate);
}

/** A line's GST rate in per cent (18, not 9 + 9). */
export function lineRate(line: GstLine): number {
  return amountValue(firstPresent(line, RATE_NAMES));
}

const UNTAXED_KINDS = new Set(['nil rate', 'nil rated', 'exempt', 'non-gst']);

/**
 * Whether the lines themselves say what tax they carry: each names its rate
 * (zero included) or is marked nil-rated, exempt or non-GST. Tax is guessed
 * only for documents whose lines do not say; a nil-rated sale whose lines say
 * 0 per cent is a nil-rated sale, not one at 18 per cent.
 */
export function linesStateTheirTax(lines: readonly GstLine[]): boolean {
  return (
    lines.length > 0 &&
    lines.every(
      (line) => firstPresent(line, RATE_NAMES) !== undefined || UNTAXED_KINDS.has(text(line.taxability).trim().toLowerCase()),
    )
  );
}

/** The document total, tax included; negative for a credit note. */
export function documentTotal(doc: GstDocument): number {
  return amountValue(firstPresent(doc, ['total_amount', 'grand_total', 'net_amount', 'total']));
}

export function documentGstin(doc: GstDocument): string {
  return text(firstPresent(doc, ['gst_number', 'gstin'])).trim();
}

export function documentNumber(doc: GstDocument): string {
  return text(firstPresent(doc, ['vch_no', 'invoice_number']));
}

export function documentDate(doc: GstDocument): string {
  return text(firstPresent(doc, ['vch_date', 'invoice_date']));
}

/** Reverse charge is marked 1, true or "true" (any case). */
export function isReverseCharge(value: unknown): boolean {
  return value === 1 || value === true || value === '1' || text(value).trim().toLowerCase() === 'true';
}

// ---- the company's state and the party's ---------------------------------

export interface GstHome {
  /** The company's GST state code ("23"). */
  code: string;
  /** Its state's name, to compare with the state of an unregistered party. */
  name: string;
}

const FALLBACK_HOME_CODE = '23';

/**
 * The company's own state as the report answer names it. Local or interstate
 * supply is decided against the company's real state (its GSTIN, else its
 * profile), as invoice entry and the server's postings do; a fixed Madhya
 * Pradesh would put every local sale of a company elsewhere under IGST.
 * Madhya Pradesh remains only for an answer that names no state.
 */
export function gstHome(homeState: unknown): GstHome {
  const raw = text(homeState).trim();
  const code = raw.length === 1 ? `0${raw}` : raw;
  const known = Object.hasOwn(GSTIN_STATE_NAMES, code) ? code : FALLBACK_HOME_CODE;
  return { code: known, name: GSTIN_STATE_NAMES[known] };
}

/** A registered party: a GSTIN of at least 15 characters that is not "URD". */
export function isRegisteredGstin(gstin: string): boolean {
  const value = gstin.trim();
  return value.length >= 15 && value.toUpperCase() !== 'URD';
}

export function supplyType(doc: GstDocument): string {
  return text(doc.supply_type).trim().toUpperCase();
}

/**
 * Inside the company's state: a registered party by its GSTIN's state code,
 * any other by its state name (no state at all is a buyer at the counter, a
 * local sale). Exports and supplies to SEZ units are interstate by law
 * whatever the party's address says, so they always carry IGST.
 */
export function isIntraState(doc: GstDocument, home: GstHome): boolean {
  const kind = supplyType(doc);
  if (kind === 'EXPORT' || kind === 'SEZ') return false;
  const gstin = documentGstin(doc);
  if (isRegisteredGstin(gstin)) return gstin.startsWith(home.code);
  const state = text(doc.state).trim().toLowerCase();
  if (state === '') return true;
  return state === home.name.toLowerCase() || stateCodeOfName(state) === home.code;
}

/** The three heads of GST on a document or line. */
export interface Heads {
  igst: number;
  cgst: number;
  sgst: number;
}

/** The taxes stated on the document itself, first present name of each head. */
export function documentTaxes(doc: GstDocument): Heads {
  return {
    igst: amountValue(firstPresent(doc, ['igst', 'igst_amount', 'total_igst'])),
    cgst: amountValue(firstPresent(doc, ['cgst', 'cgst_amount', 'total_cgst'])),
    sgst: amountValue(firstPresent(doc, ['sgst', 'sgst_amount', 'total_sgst'])),
  };
}
