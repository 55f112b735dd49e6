import { describe, expect, it } from 'vitest';
import {
  blankItemLine,
  blankLedgerLine,
  editItemFigure,
  editLedgerLine,
  fillMissingGstRates,
  lineWithItem,
  lineWithPartyRate,
  linesFromSavedItems,
  linesFromVoiceItems,
  savedItemsFromLines,
  withoutRow,
  type ItemLine,
  type LedgerLine,
} from './lines';

const sugar = { item_id: 7, item_name: 'Sugar', item_size: '50kg', unit: 'Kg', gst_rate: 5, purchase_price: 38, opening_value: 45, current_stock: 100 };

function withoutIds<T extends { id: number }>(lines: T[]) {
  return lines.map(({ id: _id, ...rest }) => rest);
}

describe('item lines', () => {
  it('recomputes the amount from quantity, rate and discount, to the paisa as the server books it', () => {
    let line = blankItemLine();
    line = editItemFigure(line, 'qty', '3');
    line = editItemFigure(line, 'rate', '33.33');
    line = editItemFigure(line, 'discount', '7.5');
    expect(line.amount).toBe(92.49); // 92.49075
    expect(editItemFigure(line, 'discount', '7.4').amount).toBe(92.59); // 92.5926
    expect(editItemFigure(line, 'rate', 'abc').amount).toBe(0);
  });

  it.each([
    { purchasePriced: false, showSize: true, rate: 45, size: '50kg' },
    { purchasePriced: true, showSize: false, rate: 38, size: '' },
  ])('a chosen item takes the rate of its side (purchase priced: $purchasePriced)', ({ purchasePriced, showSize, rate, size }) => {
    const line = lineWithItem({ ...blankItemLine(), qty: '2', discount: '10' }, sugar, { purchasePriced, showSize });
    expect(line).toMatchObject({ name: 'Sugar', unit: 'Kg', taxRate: 5, rate, size, amount: 2 * rate * 0.9 });
  });

  it.each([
    [{ item_name: 'X', tax_rate: '12', unit: '' }, 12, 'Nos'],
    [{ item_name: 'X', item_size: '-' }, 0, 'Nos'],
  ])('falls back to tax_rate and the unit "Nos" (%#)', (record, taxRate, unit) => {
    const line = lineWithItem(blankItemLine(), record, { purchasePriced: false, showSize: true });
    expect(line).toMatchObject({ taxRate, unit, size: '', rate: 0 });
  });

  it('takes a party rate and discount for its own row', () => {
    const line = lineWithPartyRate({ ...blankItemLine(), qty: 4, rate: 45 }, 40, 5);
    expect(line).toMatchObject({ rate: 40, discount: 5, amount: 152 });
  });

  it.each([
    { count: 1, after: 1 },
    { count: 3, after: 2 },
  ])('removing a row of $count leaves $after', ({ count, after }) => {
    const lines = Array.from({ length: count }, () => ({ ...blankItemLine(), name: 'filled' }));
    const left = withoutRow(lines, 0, blankItemLine);
    expect(left).toHaveLength(after);
    if (count === 1) expect(left[0].name).toBe('');
  });
});

describe('ledger lines', () => {
  const ledgers = [{ ledger_name: 'Freight Outward', gst_rate: '' }, { ledger_name: 'Packing', gst_rate: '18' }];

  it('naming a known ledger takes its GST rate and opens a new last row', () => {
    let lines: LedgerLine[] = [blankLedgerLine()];
    lines = editLedgerLine(lines, 0, 'ledger_name', 'Pack', ledgers);
    expect(lines).toHaveLength(2);
    expect(lines[0].taxRate).toBe(0);
    lines = editLedgerLine(lines, 0, 'ledger_name', 'Packing', ledgers);
    expect(lines).toHaveLength(2);
    expect(lines[0].taxRate).toBe(18);
    lines = editLedgerLine(lines, 0, 'ledger_name', 'Freight Outward', ledgers);
    expect(lines[0].taxRate).toBe(0);
    lines = editLedgerLine(lines, 0, 'amount', '250', ledgers);
    expect(lines[0].amount).toBe('250');
  });
});

describe('saving and loading lines', () => {
  const itemLines: ItemLine[] = [
    { ...blankItemLine(), name: 'Sugar', description: 'fine', qty: '10', unit: 'Kg', rate: '45', discount: '10', taxRate: 5, amount: 405 },
    { ...blankItemLine(), name: 'Rice', qty: '2', unit: '', rate: '', taxRate: 0, amount: 0 },
    { ...blankItemLine(), name: 'Skipped', qty: '0', rate: '5', taxRate: 5, amount: 0 },
    { ...blankItemLine(), name: '', qty: '5', rate: '5', amount: 25 },
    blankItemLine(),
  ];
  const ledgerLines: LedgerLine[] = [
    { ...blankLedgerLine(), ledger_name: 'Freight', amount: '140', taxRate: 0 },
    { ...blankLedgerLine(), ledger_name: 'Legal', amount: '1000', taxRate: '18', is_rcm: true },
    { ...blankLedgerLine(), ledger_name: 'Nothing', amount: '', taxRate: 0 },
    { ...blankLedgerLine(), ledger_name: '', amount: '50', taxRate: 0 },
    blankLedgerLine(),
  ];

  it('saves counted item lines, then ledger lines with an amount', () => {
    expect(savedItemsFromLines(itemLines, ledgerLines)).toEqual([
      { item_name: 'Sugar', description: 'fine', qty: '10', unit: 'Kg', rate: '45', tax_percent: 5, total: 405, discount_percent: 10 },
      { item_name: 'Rice', description: '', qty: '2', unit: 'Nos', rate: '', tax_percent: 0, total: 0, discount_percent: 0 },
      { item_name: 'Freight', qty: 1, unit: 'L/S', rate: 140, tax_percent: 0, total: 140, is_rcm: 0 },
      { item_name: 'Legal', qty: 1, unit: 'L/S', rate: 1000, tax_percent: 18, total: 1000, is_rcm: 1 },
    ]);
  });

  it('reads back what it saved (as the server answers it), with a blank row after each grid', () => {
    // The server answers the saved discount as `discount` and may add the taxable value.
    const answered = savedItemsFromLines(itemLines, ledgerLines).map(({ discount_percent, ...rest }) =>
      discount_percent === undefined ? rest : { ...rest, discount: discount_percent },
    );
    const loaded = linesFromSavedItems(answered, 'Accounting');
    expect(loaded.mode).toBe('Item');
    expect(withoutIds(loaded.itemLines)).toEqual(
      withoutIds([
        { ...blankItemLine(), name: 'Sugar', description: 'fine', qty: 10, unit: 'Kg', rate: 45, discount: 10, taxRate: 5, amount: 405 },
        { ...blankItemLine(), name: 'Rice', qty: 2, unit: 'Nos', rate: 0, discount: 0, taxRate: 0, amount: 0 },
        blankItemLine(),
      ]),
    );
    expect(withoutIds(loaded.ledgerLines)).toEqual(
      withoutIds([
        { ...blankLedgerLine(), ledger_name: 'Freight', amount: 140, taxRate: 0, is_rcm: false },
        { ...blankLedgerLine(), ledger_name: 'Legal', amount: 1000, taxRate: 18, is_rcm: true },
        blankLedgerLine(),
      ]),
    );
    // Saving the loaded lines again gives the same records.
    expect(savedItemsFromLines(loaded.itemLines, loaded.ledgerLines).map((saved) => saved.item_name)).toEqual([
      'Sugar',
      'Rice',
      'Freight',
      'Legal',
    ]);
  });

  it.each([
    { saved: { item_name: 'A', qty: 2, rate: 10, taxable: 15 }, amount: 15, qty: 2 },
    // The taxable value may hold a share of spread freight; the line's own amount wins.
    { saved: { item_name: 'A', qty: 10, rate: 45, total: 450, taxable: 524.12 }, amount: 450, qty: 10 },
    { saved: { item_name: 'A', qty: 2, rate: 10, taxable_amount: '18' }, amount: 18, qty: 2 },
    { saved: { item_name: 'A', rate: 10 }, amount: 10, qty: 1 },
    { saved: { item_name: 'A', qty: 0, rate: 0, amount: 7 }, amount: 7, qty: 1 },
    { saved: { item_name: 'A', gst_rate: '12' }, amount: 0, qty: 1, taxRate: 12 },
    { saved: { item_name: 'A', tax_rate: 28, item_size: 'XL', size: 'L' }, amount: 0, qty: 1, taxRate: 28, size: 'XL' },
  ])('line value and fallbacks of $saved', ({ saved, amount, qty, taxRate = 0, size = '' }) => {
    const [line] = linesFromSavedItems([saved], 'Item').itemLines;
    expect(line).toMatchObject({ amount, qty, taxRate, size });
  });

  it.each([
    { saved: [{ item_name: 'Consulting', unit: 'L/S', rate: 500, qty: 1, is_rcm: 0 }], mode: 'Accounting', from: 'Item' },
    { saved: [], mode: 'Accounting', from: 'Accounting' },
    { saved: [], mode: 'Item', from: 'Item' },
  ] as const)('entry mode $mode after loading from $from', ({ saved, mode, from }) => {
    const loaded = linesFromSavedItems(saved, from);
    expect(loaded.mode).toBe(mode);
    expect(loaded.itemLines).toHaveLength(1);
  });

  it('fills missing GST rates from the item master and keeps the list when nothing changes', () => {
    const lines = [
      { ...blankItemLine(), name: 'Sugar', taxRate: 0 },
      { ...blankItemLine(), name: 'Rice', taxRate: 12 },
      { ...blankItemLine(), name: 'Unknown', taxRate: 0 },
    ];
    const filled = fillMissingGstRates(lines, [sugar, { item_name: 'Rice', gst_rate: 5 }]);
    expect(filled.map((line) => line.taxRate)).toEqual([5, 12, 0]);
    expect(fillMissingGstRates(filled, [sugar])).toBe(filled);
  });

  it('dictated items fill one line each and one blank line follows', () => {
    const lines = linesFromVoiceItems([{ name: 'chini', qty: 10, rate: 45 }, { name: 'chawal', qty: 2 }]);
    expect(lines).toHaveLength(3);
    expect(lines[0]).toMatchObject({ name: 'chini', qty: 10, rate: 45, amount: 450, taxRate: 0, unit: 'Nos' });
    expect(lines[1]).toMatchObject({ name: 'chawal', qty: 2, rate: '', amount: 0 });
    expect(lines[2].name).toBe('');
  });
});

describe('batches on lines', () => {
  it("sends a line's batch and expiry month when it names them, and reads them back when altering", () => {
    const line = { ...blankItemLine(), name: 'Cough Syrup', qty: 2, rate: 50, amount: 100, batch_no: ' B-7 ', expiry_date: '2026-03' };
    const plain = { ...blankItemLine(), name: 'Sugar', qty: 1, rate: 45, amount: 45 };
    const saved = savedItemsFromLines([line, plain], []);
    expect(saved[0]).toMatchObject({ batch_no: 'B-7', expiry_date: '2026-03' });
    expect(saved[1]).not.toHaveProperty('batch_no');
    expect(saved[1]).not.toHaveProperty('expiry_date');
    const loaded = linesFromSavedItems(saved, 'Item').itemLines;
    expect(loaded[0]).toMatchObject({ batch_no: 'B-7', expiry_date: '2026-03' });
    expect(loaded[1]).toMatchObject({ batch_no: '', expiry_date: '' });
  });
});
