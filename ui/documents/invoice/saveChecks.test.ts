import { describe, expect, it } from 'vitest';
import { blankItemLine, blankLedgerLine, type ItemLine } from './lines';
import { checkBeforeSave, type SaveCheckInput } from './saveChecks';

const sugarLine: ItemLine = { ...blankItemLine(), name: 'Sugar', qty: '8', unit: 'Kg', rate: '45', amount: 360 };
const valid: SaveCheckInput = {
  voucherTypeName: 'Sales',
  allowZeroValue: 'Yes',
  grandTotal: 360,
  partyText: 'Ramesh',
  voucherDate: '2025-05-10',
  period: { from: '2025-04-01', to: '2026-03-31' },
  smartHubs: false,
  hubId: 1,
  itemLines: [sugarLine, blankItemLine()],
  ledgerLines: [blankLedgerLine()],
  items: [{ item_name: 'Sugar', current_stock: 10, unit: 'Kg' }],
  preventNegativeStock: false,
};

const stockList = '• Sugar (Stock: 10 Kg, Billing: 12 Kg)';
const twelve = [{ ...sugarLine, qty: '12' }];

describe('checks before a save, in order', () => {
  it.each<[string, Partial<SaveCheckInput>, string | null]>([
    ['a valid invoice passes', {}, null],
    [
      'a zero total where the type forbids it (before the missing party)',
      { allowZeroValue: 'No', grandTotal: 0, partyText: '' },
      "❌ Rule Block: 'Sales' Voucher Type does not allow Zero-valued transactions!",
    ],
    ['a zero total where allowed', { allowZeroValue: 'Yes', grandTotal: 0 }, null],
    ['a missing party (before the date)', { partyText: '  ', voucherDate: '2030-01-01' }, 'Party Name is missing!'],
    [
      'a date after the period',
      { voucherDate: '2026-04-01', smartHubs: true, hubId: 'ALL' },
      '🛑 Date Blocked!\n\nYour Dashboard Period is set to: 01-04-2025 to 31-03-2026.\nYou cannot create a bill outside this period.',
    ],
    [
      'the all-branches view with hubs on (before the empty lines)',
      { smartHubs: true, hubId: 'ALL', itemLines: [] },
      "🛑 Billing Blocked!\n\nYou cannot create a voucher in 'All Branches' view. Please select a specific Branch from the Top Bar.",
    ],
    ['the all-branches view with hubs off', { smartHubs: false, hubId: 'ALL' }, null],
    [
      'no counted line',
      { itemLines: [{ ...sugarLine, qty: '0' }], ledgerLines: [{ ...blankLedgerLine(), ledger_name: 'Freight', amount: '0' }] },
      'Please add at least one Item or Service Ledger!',
    ],
    ['a service ledger alone', { itemLines: [], ledgerLines: [{ ...blankLedgerLine(), ledger_name: 'Fees', amount: '-5' }] }, null],
    [
      'short stock, blocked',
      { itemLines: twelve, preventNegativeStock: true },
      `🛑 Stock Not Available (Negative Stock Blocked)!\n\nThe following items have insufficient stock:\n${stockList}\n\nThis invoice cannot be saved because 'Prevent Negative Stock' is enabled in Settings.`,
    ],
    ['two lines within stock each pass', { itemLines: [{ ...sugarLine, qty: '6' }, { ...sugarLine, qty: '6' }] }, null],
    ['short stock on a purchase is not checked', { itemLines: twelve, voucherTypeName: 'Purchase', preventNegativeStock: true }, null],
    ['short stock on a type named otherwise is not checked', { itemLines: twelve, voucherTypeName: 'Retail Sales', preventNegativeStock: true }, null],
    ['an item not in the master is not checked', { itemLines: [{ ...sugarLine, name: 'Salt', qty: '99' }], preventNegativeStock: true }, null],
  ])('%s', (_name, change, message) => {
    const result = checkBeforeSave({ ...valid, ...change });
    if (message === null) expect(result).toEqual({ kind: 'ok' });
    else expect(result).toEqual({ kind: 'block', message });
  });

  it('asks before pushing stock negative, one line per short item, on a delivery note too', () => {
    const items = [
      { item_name: 'Sugar', current_stock: 10, unit: 'Kg' },
      { item_name: 'Rice', current_stock: -2, unit: '' },
    ];
    const rice: ItemLine = { ...blankItemLine(), name: 'Rice', qty: '1', unit: '', amount: 10 };
    const result = checkBeforeSave({ ...valid, voucherTypeName: 'Delivery Note', items, itemLines: [...twelve, rice] });
    expect(result).toEqual({
      kind: 'confirm',
      message:
        `⚠️ Warning: Negative Stock Detected!\n\nSaving this invoice will push the following items into negative stock:\n${stockList}\n• Rice (Stock: -2 Nos, Billing: 1 Nos)` +
        '\n\nDo you still want to save this entry?',
    });
  });
});
