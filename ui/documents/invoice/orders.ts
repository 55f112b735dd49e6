// An invoice made from a pending order: its lines and dispatch details.

import { blankItemLine, DEFAULT_UNIT, type ItemLine } from './lines';
import type { DispatchDetails } from './invoiceRecord';
import { isNonZeroNumber, numberOf, textOf } from './numbers';

export function orderTypeFor(voucherTypeName: string): string {
  return voucherTypeName === 'Sales' ? 'Sales Order' : 'Purchase Order';
}

export function linesFromOrderItems(items: readonly Record<string, unknown>[]): ItemLine[] {
  const lines = items.map((item) => {
    const qty = numberOf(item.qty);
    const rate = numberOf(item.rate);
    const taxRate = numberOf(item.taxRate ?? item.tax_percent ?? 0);
    return {
      ...blankItemLine(),
      name: textOf(item.item_name),
      size: textOf(item.size),
      unit: textOf(item.unit) || DEFAULT_UNIT,
      qty,
      rate,
      taxRate,
      amount: isNonZeroNumber(item.total) ? Number(item.total) : qty * rate,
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
