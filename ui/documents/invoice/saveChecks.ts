// The checks a save runs before anything goes to the server, in their fixed
// order: the first one that fails decides the message. Pure, so the order and
// every message are tested without a screen; the screen shows a block as an
// alert and asks a confirmation as a question.

import { numberOf, textOf } from './numbers';
import { DEFAULT_UNIT, isCountedItemLine, isCountedLedgerLine, type ItemLine, type ItemRecord, type LedgerLine } from './lines';
import { isNonZeroNumber } from './numbers';
import { formatDate } from '../../frame/dates';
import type { Period } from './header';

export type SaveCheck = { kind: 'ok' } | { kind: 'block'; message: string } | { kind: 'confirm'; message: string };

export interface SaveCheckInput {
  voucherTypeName: string;
  allowZeroValue: unknown;
  grandTotal: number;
  partyText: string;
  voucherDate: string;
  period: Period;
  smartHubs: boolean;
  hubId: unknown;
  itemLines: readonly ItemLine[];
  ledgerLines: readonly LedgerLine[];
  items: readonly ItemRecord[];
  preventNegativeStock: boolean;
}

/** The stock check applies to goods leaving on these types only. */
const STOCK_CHECKED_TYPES = ['Sales', 'Delivery Note'];

/**
 * Lines billing more than the item's stock, one text each. Each line is held
 * against the stock on its own; two lines of one item are not added up.
 */
export function shortStockLines(itemLines: readonly ItemLine[], items: readonly ItemRecord[]): string[] {
  const short: string[] = [];
  for (const line of itemLines.filter(isCountedItemLine)) {
    const record = items.find((item) => item.item_name === line.name);
    if (!record) continue;
    if (numberOf(line.qty) <= numberOf(record.current_stock)) continue;
    const unit = line.unit || DEFAULT_UNIT;
    short.push(`• ${line.name} (Stock: ${textOf(record.current_stock) || 0} ${unit}, Billing: ${line.qty} ${unit})`);
  }
  return short;
}

export function checkBeforeSave(input: SaveCheckInput): SaveCheck {
  if (input.allowZeroValue === 'No' && input.grandTotal === 0) {
    return {
      kind: 'block',
      message: `❌ Rule Block: '${input.voucherTypeName}' Voucher Type does not allow Zero-valued transactions!`,
    };
  }
  if (input.partyText.trim() === '') return { kind: 'block', message: 'Party Name is missing!' };
  if (input.voucherDate < input.period.from || input.voucherDate > input.period.to) {
    return {
      kind: 'block',
      message:
        `🛑 Date Blocked!\n\nYour Dashboard Period is set to: ${formatDate(input.period.from)} to ` +
        `${formatDate(input.period.to)}.\nYou cannot create a bill outside this period.`,
    };
  }
  if (input.smartHubs && input.hubId === 'ALL') {
    return {
      kind: 'block',
      message:
        "🛑 Billing Blocked!\n\nYou cannot create a voucher in 'All Branches' view. Please select a specific Branch from the Top Bar.",
    };
  }
  const hasItem = input.itemLines.some(isCountedItemLine);
  const hasLedger = input.ledgerLines.some((line) => isCountedLedgerLine(line) && isNonZeroNumber(line.amount));
  if (!hasItem && !hasLedger) return { kind: 'block', message: 'Please add at least one Item or Service Ledger!' };

  if (STOCK_CHECKED_TYPES.includes(input.voucherTypeName)) {
    const short = shortStockLines(input.itemLines, input.items);
    if (short.length > 0) {
      const list = short.join('\n');
      if (input.preventNegativeStock) {
        return {
          kind: 'block',
          message:
            `🛑 Stock Not Available (Negative Stock Blocked)!\n\nThe following items have insufficient stock:\n${list}` +
            "\n\nThis invoice cannot be saved because 'Prevent Negative Stock' is enabled in Settings.",
        };
      }
      return {
        kind: 'confirm',
        message:
          `⚠️ Warning: Negative Stock Detected!\n\nSaving this invoice will push the following items into negative stock:\n${list}` +
          '\n\nDo you still want to save this entry?',
      };
    }
  }
  return { kind: 'ok' };
}

/** Before an e-way bill is generated: both figures the portal needs. */
export const AUTO_EWAY_MISSING = 'Distance (Km) and Vehicle No. are mandatory for Auto E-Way Bill!';
