// The arithmetic of the GST returns screen. The server sends the sales-side
// and purchase-side documents of the period; this module works out each
// document's taxable value and taxes (deriving them when a document carries
// none), puts every outward document into its GSTR-1 section, and sums what
// GSTR-3B and GSTR-9 show. Pure: no requests, no storage, no rendering.

import { isoOf, parseReportDate } from '../../frame/reports/reportFormat';
import { amountValue } from '../../frame/widgets/indianNumber';
import {
  documentDate,
  documentGstin,
  documentLines,
  documentNumber,
  documentTaxes,
  documentTotal,
  isIntraState,
  isRegisteredGstin,
  isReverseCharge,
  lineRate,
  lineTaxable,
  linesStateTheirTax,
  supplyType,
  text,
  type ComputedDocument,
  type GstDocument,
  type GstHome,
  type Heads,
} from './gstDocument';
import { GSTR1_SECTIONS, REGISTERED_KIND, type SectionId } from './gstSections';
import { headsTotal, setOffCredit, type CreditSetOff } from './gstSetOff';

export type { ComputedDocument, GstDocument } from './gstDocument';

const NO_TAX: Heads = { igst: 0, cgst: 0, sgst: 0 };

function addHeads(a: Heads, b: Heads): Heads {
  return { igst: a.igst + b.igst, cgst: a.cgst + b.cgst, sgst: a.sgst + b.sgst };
}

function taxOf(heads: Heads): number {
  return heads.igst + heads.cgst + heads.sgst;
}

/** A tax amount as the heads of the supply: halves of CGST and SGST inside the state, else IGST. */
function splitTax(tax: number, intraState: boolean): Heads {
  return intraState ? { igst: 0, cgst: tax / 2, sgst: tax / 2 } : { igst: tax, cgst: 0, sgst: 0 };
}

// ---- outward documents (GSTR-1) ------------------------------------------

/**
 * The invoice value above which an interstate sale to an unregistered buyer
 * is reported invoice by invoice (B2C large). The limit came down from
 * 2,50,000 to 1,00,000 for invoices from 1 August 2024; a return for an older
 * period must still use the limit of its own time. A value exactly at the
 * limit is small.
 */
const LAST_DAY_OF_OLD_LIMIT = '2024-07-31';

export function b2clLimit(invoiceDate: string): number {
  const day = parseReportDate(invoiceDate);
  // An unreadable date gets the limit in force now.
  return day && isoOf(day) <= LAST_DAY_OF_OLD_LIMIT ? 250000 : 100000;
}

function isCreditNote(doc: GstDocument, total: number): boolean {
  return total < 0 || text(doc.vch_type).trim().toLowerCase() === 'credit note';
}

/** Differences up to this are the paise of rounding, not tax. */
const ROUNDING_SLACK = 0.1;
/** The rate assumed when a document carries a total and nothing else. */
const ASSUMED_RATE_FACTOR = 1.18;

export interface OutwardResult {
  doc: ComputedDocument;
  section: SectionId;
}

export function computeOutward(source: GstDocument, home: GstHome): OutwardResult {
  const total = documentTotal(source);
  const intraState = isIntraState(source, home);
  const lines = documentLines(source.items, 'GSTR-1 JSON Parse Error:');

  let taxable = total;
  let heads = NO_TAX;
  if (lines.length > 0) {
    taxable = 0;
    for (const line of lines) {
      const value = lineTaxable(line);
      taxable += value;
      heads = addHeads(heads, splitTax((lineRate(line) / 100) * value, intraState));
    }
  }
  if (taxOf(heads) === 0) {
    heads = documentTaxes(source);
    if (taxOf(heads) === 0 && total > 0 && !linesStateTheirTax(lines)) {
      if (taxable > 0 && total - taxable > ROUNDING_SLACK) {
        heads = splitTax(total - taxable, intraState);
      } else if (taxable === 0 || Math.abs(total - taxable) <= ROUNDING_SLACK) {
        taxable = total / ASSUMED_RATE_FACTOR;
        heads = splitTax(total - taxable, intraState);
      }
    }
  }

  const doc: ComputedDocument = {
    ...source,
    calc_taxable: taxable,
    calc_igst: heads.igst,
    calc_cgst: heads.cgst,
    calc_sgst: heads.sgst,
    calc_total_tax: taxOf(heads),
    calc_total_amt: total,
  };
  return { doc, section: outwardSection(source, doc, intraState) };
}

/** A supply the law treats as one to a registered person even without a GSTIN on the party. */
function isRegisteredSupply(doc: GstDocument): boolean {
  const kind = supplyType(doc);
  return isRegisteredGstin(documentGstin(doc)) || kind === 'SEZ' || kind === 'DEEMED';
}

function outwardSection(source: GstDocument, doc: ComputedDocument, intraState: boolean): SectionId {
  const total = doc.calc_total_amt;
  const registered = isRegisteredSupply(source);
  if (isCreditNote(source, total)) return registered ? 'CDNR' : 'CDNUR';
  // Exports are zero-rated supplies with a table of their own (6A); left
  // among B2C sales they would also count as taxable supplies in GSTR-3B.
  if (supplyType(source) === 'EXPORT') return 'EXP';
  if (registered) return 'B2B';
  if (doc.calc_taxable > 0 && doc.calc_total_tax === 0) return 'NIL';
  if (!intraState && total > b2clLimit(documentDate(source))) return 'B2CL';
  return 'B2CS';
}

// ---- inward documents (GSTR-2A/2B) ---------------------------------------

export interface InwardResult {
  doc: ComputedDocument;
  reverseCharge: boolean;
  ordinary: Heads;
  rcm: Heads;
}

export function computeInward(source: GstDocument, home: GstHome): InwardResult {
  const total = documentTotal(source);
  const intraState = isIntraState(source, home);
  const markedRcm = isReverseCharge(source.is_rcm);
  const lines = documentLines(source.items, 'Item Parse Error GSTR2');

  let taxable = total;
  let ordinary = NO_TAX;
  let rcm = NO_TAX;
  let reverseCharge = markedRcm;
  if (lines.length > 0) {
    taxable = 0;
    for (const line of lines) {
      const value = lineTaxable(line, true);
      taxable += value;
      const heads = splitTax((lineRate(line) / 100) * value, intraState);
      if (isReverseCharge(line.is_rcm)) {
        rcm = addHeads(rcm, heads);
        reverseCharge = true;
      } else {
        ordinary = addHeads(ordinary, heads);
      }
    }
  }
  if (taxOf(ordinary) === 0 && taxOf(rcm) === 0) {
    let heads = documentTaxes(source);
    if (taxOf(heads) === 0 && isRegisteredGstin(documentGstin(source)) && total > 0 && !linesStateTheirTax(lines)) {
      taxable = total / ASSUMED_RATE_FACTOR;
      heads = splitTax(total - taxable, intraState);
    }
    if (markedRcm) rcm = heads;
    else ordinary = heads;
  }

  const all = addHeads(ordinary, rcm);
  const doc: ComputedDocument = {
    ...source,
    calc_taxable: taxable,
    calc_igst: all.igst,
    calc_cgst: all.cgst,
    calc_sgst: all.sgst,
    calc_total_tax: taxOf(all),
    calc_total_amt: total,
  };
  return { doc, reverseCharge, ordinary, rcm };
}

// ---- totals ----------------------------------------------------------------

export interface SectionSummary {
  id: SectionId;
  name: string;
  count: number;
  taxable: number;
  igst: number;
  cgst: number;
  sgst: number;
  /** The three taxes. */
  tax: number;
  /** Document totals. */
  invoice: number;
  docs: ComputedDocument[];
}

/** The running totals of the screen. */
export interface GstTotals {
  regTaxable: number;
  regIgst: number;
  regCgst: number;
  regSgst: number;
  otherTaxable: number;
  otherIgst: number;
  otherCgst: number;
  otherSgst: number;
  inTaxable: number;
  itcIgst: number;
  itcCgst: number;
  itcSgst: number;
  inTotal: number;
  rcmTaxable: number;
  rcmIgst: number;
  rcmCgst: number;
  rcmSgst: number;
  netIgst: number;
  netCgst: number;
  netSgst: number;
  netTotal: number;
}

export interface HsnTotals {
  count: number;
  taxable: number;
  igst: number;
  cgst: number;
  sgst: number;
  tax: number;
}

export interface GstSummary {
  sections: SectionSummary[];
  inward: ComputedDocument[];
  totals: GstTotals;
  hsn: HsnTotals;
}

function emptySection(id: SectionId, name: string): SectionSummary {
  return { id, name, count: 0, taxable: 0, igst: 0, cgst: 0, sgst: 0, tax: 0, invoice: 0, docs: [] };
}

function emptyTotals(): GstTotals {
  return {
    regTaxable: 0, regIgst: 0, regCgst: 0, regSgst: 0,
    otherTaxable: 0, otherIgst: 0, otherCgst: 0, otherSgst: 0,
    inTaxable: 0, itcIgst: 0, itcCgst: 0, itcSgst: 0, inTotal: 0,
    rcmTaxable: 0, rcmIgst: 0, rcmCgst: 0, rcmSgst: 0,
    netIgst: 0, netCgst: 0, netSgst: 0, netTotal: 0,
  };
}

/** The credit of the period set off against the tax owed (outward supplies and reverse charge), per head. */
export function creditSetOff(totals: GstTotals): CreditSetOff {
  return setOffCredit(
    { igst: totals.regIgst + totals.otherIgst + totals.rcmIgst, cgst: totals.regCgst + totals.otherCgst + totals.rcmCgst, sgst: totals.regSgst + totals.otherSgst + totals.rcmSgst },
    { igst: totals.itcIgst, cgst: totals.itcCgst, sgst: totals.itcSgst },
  );
}

/** Net tax payable per head: what is left to pay in cash once the credit is set off in the order of the law. */
export function netPayable(totals: GstTotals): Pick<GstTotals, 'netIgst' | 'netCgst' | 'netSgst' | 'netTotal'> {
  const { cash } = creditSetOff(totals);
  return { netIgst: cash.igst, netCgst: cash.cgst, netSgst: cash.sgst, netTotal: headsTotal(cash) };
}

export function hsnTotals(lines: readonly Record<string, unknown>[]): HsnTotals {
  const sum = (name: string) => lines.reduce((acc, line) => acc + amountValue(line?.[name]), 0);
  const igst = sum('igst');
  const cgst = sum('cgst');
  const sgst = sum('sgst');
  return { count: lines.length, taxable: sum('taxable_value'), igst, cgst, sgst, tax: igst + cgst + sgst };
}

/** Every figure of the screen from the three lists of the answer. */
export function summarize(
  gstr1: readonly GstDocument[],
  gstr2: readonly GstDocument[],
  hsnSummary: readonly Record<string, unknown>[],
  home: GstHome,
): GstSummary {
  const sections = GSTR1_SECTIONS.map(({ id, name }) => emptySection(id, name));
  const byId = new Map(sections.map((section) => [section.id, section]));
  const totals = emptyTotals();

  for (const source of gstr1) {
    let result: OutwardResult;
    try {
      result = computeOutward(source, home);
    } catch (error) {
      console.error('Row Calc Error', error);
      continue;
    }
    const { doc, section: id } = result;
    const section = byId.get(id)!;
    section.count += 1;
    section.taxable += doc.calc_taxable;
    section.igst += doc.calc_igst;
    section.cgst += doc.calc_cgst;
    section.sgst += doc.calc_sgst;
    section.tax += doc.calc_total_tax;
    section.invoice += doc.calc_total_amt;
    section.docs.push(doc);
    if (REGISTERED_KIND.has(id)) {
      totals.regTaxable += doc.calc_taxable;
      totals.regIgst += doc.calc_igst;
      totals.regCgst += doc.calc_cgst;
      totals.regSgst += doc.calc_sgst;
    } else {
      totals.otherTaxable += doc.calc_taxable;
      totals.otherIgst += doc.calc_igst;
      totals.otherCgst += doc.calc_cgst;
      totals.otherSgst += doc.calc_sgst;
    }
  }

  const inward: ComputedDocument[] = [];
  for (const source of gstr2) {
    let result: InwardResult;
    try {
      result = computeInward(source, home);
    } catch (error) {
      console.error('GSTR-2 Row Calc Error', error);
      continue;
    }
    const { doc, reverseCharge, ordinary, rcm } = result;
    inward.push(doc);
    totals.inTaxable += doc.calc_taxable;
    totals.inTotal += doc.calc_total_amt;
    totals.itcIgst += ordinary.igst;
    totals.itcCgst += ordinary.cgst;
    totals.itcSgst += ordinary.sgst;
    if (reverseCharge) {
      // Tax paid under reverse charge is owed and, once paid, taken back as credit.
      totals.rcmTaxable += doc.calc_taxable;
      totals.rcmIgst += rcm.igst;
      totals.rcmCgst += rcm.cgst;
      totals.rcmSgst += rcm.sgst;
      totals.itcIgst += rcm.igst;
      totals.itcCgst += rcm.cgst;
      totals.itcSgst += rcm.sgst;
    }
  }

  Object.assign(totals, netPayable(totals));
  return { sections, inward, totals, hsn: hsnTotals(hsnSummary) };
}

// ---- GSTR-3B table 3.1 -----------------------------------------------------

export interface ReturnRow {
  taxable: number;
  igst: number;
  cgst: number;
  sgst: number;
  tax: number;
}

function row(taxable: number, igst: number, cgst: number, sgst: number): ReturnRow {
  return { taxable, igst, cgst, sgst, tax: igst + cgst + sgst };
}

function sectionRow(section: SectionSummary | undefined): ReturnRow {
  return section ? row(section.taxable, section.igst, section.cgst, section.sgst) : row(0, 0, 0, 0);
}

export interface Table31 {
  total: ReturnRow;
  outwardTaxable: ReturnRow;
  zeroRated: ReturnRow;
  nilExempt: ReturnRow;
  reverseCharge: ReturnRow;
}

/**
 * The rows of table 3.1. Row (a) is, as its own label says, taxable outward
 * supplies other than zero-rated and nil-rated ones, so the export and nil
 * sections are taken out of it and shown in rows (b) and (c) instead; the
 * total row still covers all outward supplies and reverse charge.
 */
export function table31(summary: Pick<GstSummary, 'sections' | 'totals'>): Table31 {
  const t = summary.totals;
  const find = (id: SectionId) => summary.sections.find((section) => section.id === id);
  const exports = sectionRow(find('EXP'));
  const amendedExports = sectionRow(find('AM_EXP'));
  const zeroRated = row(
    exports.taxable + amendedExports.taxable,
    exports.igst + amendedExports.igst,
    exports.cgst + amendedExports.cgst,
    exports.sgst + amendedExports.sgst,
  );
  const nilExempt = sectionRow(find('NIL'));
  const outward = row(t.regTaxable + t.otherTaxable, t.regIgst + t.otherIgst, t.regCgst + t.otherCgst, t.regSgst + t.otherSgst);
  return {
    total: row(
      outward.taxable + t.rcmTaxable,
      outward.igst + t.rcmIgst,
      outward.cgst + t.rcmCgst,
      outward.sgst + t.rcmSgst,
    ),
    outwardTaxable: row(
      outward.taxable - zeroRated.taxable - nilExempt.taxable,
      outward.igst - zeroRated.igst - nilExempt.igst,
      outward.cgst - zeroRated.cgst - nilExempt.cgst,
      outward.sgst - zeroRated.sgst - nilExempt.sgst,
    ),
    zeroRated,
    nilExempt,
    reverseCharge: row(t.rcmTaxable, t.rcmIgst, t.rcmCgst, t.rcmSgst),
  };
}

// ---- labels ---------------------------------------------------------------

/** "2024-25" for any first date from April 2024 to March 2025; empty for no date. */
export function financialYearLabel(firstDate: string): string {
  const day = parseReportDate(firstDate);
  if (!day) return '';
  const start = day.month <= 3 ? day.year - 1 : day.year;
  return `${start}-${String(start + 1).slice(-2)}`;
}

/** What a GSTIN / POS cell shows: the GSTIN unless missing or "URD", else the state, else "-". */
export function gstinOrPlace(doc: GstDocument): string {
  const gstin = documentGstin(doc);
  if (gstin !== '' && gstin.toUpperCase() !== 'URD') return gstin;
  const state = text(doc.state).trim();
  return state !== '' ? state : '-';
}

/** The search and e-way bill filters of a section's document list (case-insensitive; empty passes all). */
export function matchesFilters(doc: GstDocument, search: string, ewayBill: string): boolean {
  const eway = ewayBill.toLowerCase();
  if (eway !== '' && !text(doc.eway_bill_no).toLowerCase().includes(eway)) return false;
  const wanted = search.toLowerCase();
  if (wanted === '') return true;
  return documentNumber(doc).toLowerCase().includes(wanted) || text(doc.party_name).toLowerCase().includes(wanted);
}

/** The entry screen a GSTR-1 document opens: credit notes their own, everything else the sales invoice. */
export function outwardScreen(doc: ComputedDocument): 'CreditNote' | 'Sales' {
  return isCreditNote(doc, doc.calc_total_amt) ? 'CreditNote' : 'Sales';
}
