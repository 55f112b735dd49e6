// The order and estimate records as the screens send and read them.

import { blankTradeLine, rupeesOf, tradeFigures, type TradeLine } from './tradeTotals';
import type { TradeFamily } from './tradeCalls';

export interface TradeRecordInput {
  family: TradeFamily;
  companyId: number;
  documentType: string;
  voucherType: string;
  date: string;
  number: string;
  partyRef: string;
  lines: readonly TradeLine[];
  local: boolean;
  narration: string;
  /** The quotation the document was started from ("Against"); empty for none. */
  against: string;
}

/** Every grid line as saved: its own fields plus `tax_percent` and `item_size`. */
export function savedTradeItems(lines: readonly TradeLine[]) {
  return lines.map(({ id: _id, ...line }) => ({
    ...line,
    total: lineTotal(line),
    tax_percent: Number(line.taxRate) || 0,
    item_size: line.size,
  }));
}

function lineTotal(line: Pick<TradeLine, 'qty' | 'rate'>): number {
  return rupeesOf(tradeFigures([{ ...line, taxRate: 0 }], true).taxable);
}

export function tradeRecord(input: TradeRecordInput): Record<string, unknown> {
  const total = rupeesOf(tradeFigures(input.lines, input.local).roundedTotal);
  const items = savedTradeItems(input.lines);
  if (input.family === 'order') {
    return {
      company_id: input.companyId,
      order_type: input.documentType,
      vch_type: input.voucherType,
      order_date: input.date,
      order_no: input.number,
      ledger_id: input.partyRef,
      items,
      total_amount: total,
      narration: input.narration,
      ...(input.against ? { quotation_no: input.against } : {}),
    };
  }
  return {
    company_id: input.companyId,
    estimate_type: input.documentType,
    vch_type: input.voucherType,
    estimate_date: input.date,
    estimate_no: input.number,
    ledger_id: input.partyRef,
    items,
    total_amount: total,
    notes: `Generated against Ref: ${input.against}`,
    narration: input.narration,
  };
}

function firstOf(record: Record<string, unknown>, ...keys: string[]): unknown {
  for (const key of keys) {
    const value = record[key];
    if (value !== undefined && value !== null && value !== '') return value;
  }
  return undefined;
}

/** Grid lines from a saved document's items (an order's print data, an estimate's record). */
export function linesFromDocumentItems(items: readonly Record<string, unknown>[], withSize = true): TradeLine[] {
  return items.map((item) => {
    const qty = Number(firstOf(item, 'qty')) || 1;
    const rate = Number(firstOf(item, 'rate')) || 0;
    return {
      ...blankTradeLine(),
      item_id: String(firstOf(item, 'item_id') ?? ''),
      item_name: String(firstOf(item, 'item_name', 'name') ?? ''),
      size: withSize ? String(firstOf(item, 'item_size', 'size') ?? '') : '',
      qty,
      rate,
      taxRate: Number(firstOf(item, 'tax_percent', 'taxRate')) || 0,
    };
  });
}

/** A register row's items as "Widget (10), Gadget (2)"; "-" when none. */
export function itemsSummary(items: unknown, separator = ', '): string {
  const list = Array.isArray(items) ? items : typeof items === 'string' ? safeList(items) : [];
  const parts = list
    .filter((item): item is Record<string, unknown> => !!item && typeof item === 'object')
    .map((item) => `${String(item.item_name ?? '')} (${String(item.qty ?? '')})`);
  return parts.length ? parts.join(separator) : '-';
}

function safeList(text: string): unknown[] {
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}
