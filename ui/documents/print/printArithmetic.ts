// The figures of a printed invoice, worked out from its saved lines alone (the
// entry screen's totals are not trusted to match the paper): each goods line's
// net, the untaxed charges spread over the goods, tax per rate split into
// CGST and SGST or IGST, and a total always rounded to a whole rupee.

/** One saved line as the print endpoints return it; "L/S" in `unit` marks a lump-sum ledger line. */
export type PrintItem = Record<string, unknown>;

export const LUMP_SUM_UNIT = 'L/S';
export const DEFAULT_HOME_STATE = 'Madhya Pradesh';

export interface GoodsRow {
  item: PrintItem;
  /** Quantity as the arithmetic counts it: 1 when missing or 0. */
  quantity: number;
  rate: number;
  taxPercent: number;
  /** Net after discount, before any share of the charges. */
  net: number;
  /** Tax on the net alone, as the item table prints it. */
  tax: number;
  total: number;
}

export interface LumpSumRow {
  name: string;
  amount: number;
}

export interface RateSummaryRow {
  rate: number;
  taxable: number;
  tax: number;
}

export interface InvoiceFigures {
  local: boolean;
  goodsRows: GoodsRow[];
  lumpSumRows: LumpSumRow[];
  totalTaxable: number;
  cgst: number;
  sgst: number;
  igst: number;
  /** Rates above 0, lowest first. */
  rateSummary: RateSummaryRow[];
  exactTotal: number;
  roundedTotal: number;
  roundOff: number;
}

/** A field read as a number; missing, empty and unreadable values give `fallback`. */
export function numberOf(value: unknown, fallback = 0): number {
  if (value === null || value === undefined || value === '') return fallback;
  const number = Number(value);
  return Number.isFinite(number) ? number : fallback;
}

export function isLumpSum(item: PrintItem): boolean {
  return item.unit === LUMP_SUM_UNIT;
}

/** A lump-sum line's amount: `amount`, else `total`. */
export function lumpSumAmount(item: PrintItem): number {
  const present = item.amount !== undefined && item.amount !== null && item.amount !== '';
  return numberOf(present ? item.amount : item.total);
}

/** The company's own state: the profile's, else Madhya Pradesh. */
export function homeState(profileState: unknown): string {
  return typeof profileState === 'string' && profileState.trim() !== '' ? profileState : DEFAULT_HOME_STATE;
}

/** Local supply when the buyer has no state or the company's own, in any case. */
export function isLocalSupply(buyerState: unknown, companyState: string): boolean {
  const buyer = typeof buyerState === 'string' ? buyerState.trim().toLowerCase() : '';
  return buyer === '' || buyer === companyState.trim().toLowerCase();
}

/**
 * Whether the sheet prints CGST and SGST. A saved voucher's print data says
 * how the books took it (`is_local`), which knows that exports and SEZ units
 * are interstate whatever the states; a document without that flag (an order,
 * an estimate) goes by the state names.
 */
export function printsLocal(savedLocal: unknown, buyerState: unknown, companyState: string): boolean {
  return typeof savedLocal === 'boolean' ? savedLocal : isLocalSupply(buyerState, companyState);
}

/** Quantity × rate less the discount percent of it. */
export function goodsRow(item: PrintItem): GoodsRow {
  const counted = numberOf(item.qty);
  const quantity = counted === 0 ? 1 : counted;
  const rate = numberOf(item.rate);
  const discount = numberOf(item.discount);
  const gross = quantity * rate;
  const net = gross - (discount / 100) * gross;
  const taxPercent = numberOf(item.tax_percent);
  const tax = (taxPercent / 100) * net;
  return { item, quantity, rate, taxPercent, net, tax, total: net + tax };
}

/**
 * Whole rupees, halves upward. The exact sum is first cut to a millionth of a
 * rupee: sums of binary fractions land just under a half (1863.4999999...)
 * where the figures on paper are exactly half a rupee.
 */
export function roundToRupee(amount: number): number {
  return Math.round(Number(amount.toFixed(6)));
}

/** The round-off as printed ("+0.30", "-0.20"); empty when it shows as nothing. */
export function roundOffText(roundOff: number): string {
  const text = roundOff.toFixed(2);
  if (Number(text) === 0) return '';
  return roundOff > 0 ? `+${text}` : text;
}

/** Half a GST rate as printed beside CGST and SGST: 5 gives "2.5", 18 gives "9". */
export function halfRateText(rate: number): string {
  return String(Number((rate / 2).toFixed(4)));
}

export function computePrintFigures(
  items: readonly PrintItem[],
  buyerState: unknown,
  companyState: string,
  savedLocal?: unknown,
): InvoiceFigures {
  const local = printsLocal(savedLocal, buyerState, companyState);
  const goods = items.filter((item) => !isLumpSum(item));
  const lumpSums = items.filter(isLumpSum);
  const goodsRows = goods.map(goodsRow);
  const goodsBase = goodsRows.reduce((sum, row) => sum + row.net, 0);
  const spreadCharges = lumpSums
    .filter((item) => numberOf(item.tax_percent) === 0)
    .reduce((sum, item) => sum + lumpSumAmount(item), 0);

  let totalTaxable = 0;
  let cgst = 0;
  let sgst = 0;
  let igst = 0;
  const byRate = new Map<number, RateSummaryRow>();

  const addTax = (rate: number, taxable: number, tax: number) => {
    if (local) {
      cgst += tax / 2;
      sgst += tax / 2;
    } else {
      igst += tax;
    }
    if (rate > 0) {
      const row = byRate.get(rate) ?? { rate, taxable: 0, tax: 0 };
      row.taxable += taxable;
      row.tax += tax;
      byRate.set(rate, row);
    }
  };

  // Untaxed charges (freight, packing) take the tax of the goods they carry:
  // each line's share is in proportion to its net.
  for (const row of goodsRows) {
    const lineTaxable = row.net + (goodsBase > 0 ? (row.net / goodsBase) * spreadCharges : 0);
    totalTaxable += lineTaxable;
    addTax(row.taxPercent, lineTaxable, (row.taxPercent / 100) * lineTaxable);
  }
  // With no goods to carry them (or goods worth nothing) the charges stand untaxed.
  if (!(goodsBase > 0)) totalTaxable += spreadCharges;

  for (const item of lumpSums) {
    const rate = numberOf(item.tax_percent);
    if (rate === 0) continue;
    const amount = lumpSumAmount(item);
    totalTaxable += amount;
    const tax = (rate / 100) * Math.abs(amount) * (amount < 0 ? -1 : 1);
    addTax(rate, amount, tax);
  }

  const exactTotal = totalTaxable + cgst + sgst + igst;
  const roundedTotal = roundToRupee(exactTotal);
  return {
    local,
    goodsRows,
    lumpSumRows: lumpSums.map((item) => ({ name: String(item.item_name ?? ''), amount: lumpSumAmount(item) })),
    totalTaxable,
    cgst,
    sgst,
    igst,
    rateSummary: [...byRate.values()].sort((a, b) => a.rate - b.rate),
    exactTotal,
    roundedTotal,
    roundOff: roundedTotal - exactTotal,
  };
}
