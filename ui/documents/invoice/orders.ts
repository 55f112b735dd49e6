// An invoice made from a pending order: its lines and dispatch details.

import { blankItemLine, DEFAULT_UNIT, type ItemLine } from './lines';
import type { DispatchDetails } from './invoiceRecord';
import { isNonZeroNumber, numberOf, textOf } from './numbers';

export function orderTypeFor(voucherTypeName: string): string {
  return voucherTypeName === 'Sales' ? 'Sales Order' : 'Purchase Order';
}

/**
 * The invoice lines of an order's (or quotation's) items. An order's line
 * carries its open quantity and its id: the invoice takes what is still
 * open, names the order line it fulfils, and leaves out lines invoiced in
 * full.
 */
export function linesFromOrderItems(items: readonly Record<string, unknown>[]): ItemLine[] {
  const open = items.filter((item) => item.open_qty === undefined || numberOf(item.open_qty) > 0);
  const lines = open.map((item) => {
    const qty = item.open_qty === undefined ? numberOf(item.qty) : numberOf(item.open_qty);
    const rate = numberOf(item.rate);
    const taxRate = numberOf(item.taxRate ?? item.tax_percent ?? 0);
    const orderLine = numberOf(item.order_line_id);
    return {
      ...blankItemLine(),
      name: textOf(item.item_name),
      size: textOf(item.size),
      unit: textOf(item.unit) || DEFAULT_UNIT,
      qty,
      rate,
      taxRate,
      amount: isNonZeroNumber(item.total) && item.open_qty === undefined ? Number(item.total) : qty * rate,
      ...(orderLine > 0 ? { order_line_id: orderLine } : {}),
    };
  });
  return [...lines, blankItemLine()];
}

const CARRIED_FIELDS = [
  'dispatch_doc_no',
  'dispatch_date',
  'payment_terms',
  'terms_of_delivery',
  'dispatched_through',
  'destination',
  'lr_rr_no',
  'vehicle_no',
] as const;

/** The dispatch details after loading an order: its number and date, and what the order carries. */
export function dispatchFromOrder(current: DispatchDetails, orderNo: string, order: Record<string, unknown>): DispatchDetails {
  const next: DispatchDetails = { ...current, buyer_order_no: orderNo };
  const orderDate = textOf(order.order_date);
  if (orderDate) next.buyer_order_date = orderDate.split('T')[0];
  else if (textOf(order.buyer_order_date)) next.buyer_order_date = textOf(order.buyer_order_date);
  for (const field of CARRIED_FIELDS) {
    const value = textOf(order[field]);
    if (value !== '') next[field] = value;
  }
  return next;
}
