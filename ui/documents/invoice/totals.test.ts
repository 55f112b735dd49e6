import { describe, expect, it } from 'vitest';
import { blankItemLine, blankLedgerLine, editItemFigure, savedItemsFromLines, type ItemLine, type LedgerLine } from './lines';
import { computeInvoiceFigures, computeInvoiceTotals } from './totals';
import sharedArithmetic from '../../../testdata/invoice_arithmetic.json';

function item(name: string, qty: unknown, rate: unknown, discount: unknown, taxRate: number): ItemLine {
  const gross = Number(qty || 0) * Number(rate || 0);
  const amount = gross - (Number(discount || 0) / 100) * gross;
  return { ...blankItemLine(), name, qty: qty as string, rate: rate as string, discount: discount as string, taxRate, amount };
}

function ledger(ledger_name: string, amount: number | string, taxRate: number, is_rcm = false): LedgerLine {
  return { ...blankLedgerLine(), ledger_name, amount, taxRate, is_rcm };
}

const itemA = item('Item A', 10, 100, 10, 18);
const itemB = item('Item B', 2, 250, '', 5);
const freight = ledger('Freight', 140, 0);
const packing = ledger('Packing', 100, 18);
const thousandAt18 = item('Widget', 10, 100, '', 18);

// Expected figures in rupees; compared to the paisa (floats carry no exact paise).
const cases: {
  name: string;
  items: ItemLine[];
  ledgers: LedgerLine[];
  local: boolean;
  round: boolean;
  expect: { taxable: number; cgst: number; sgst: number; igst: number; roundOff: number; grand: number };
}[] = [
  {
    name: 'worked example, local, rounded',
    items: [itemA, itemB, blankItemLine()],
    ledgers: [freight, packing, blankLedgerLine()],
    local: true,
    round: true,
    expect: { taxable: 1640, cgst: 111.85, sgst: 111.85, igst: 0, roundOff: 0.3, grand: 1864 },
  },
  {
    name: 'worked example, interstate',
    items: [itemA, itemB],
    ledgers: [freight, packing],
    local: false,
    round: true,
    expect: { taxable: 1640, cgst: 0, sgst: 0, igst: 223.7, roundOff: 0.3, grand: 1864 },
  },
  {
    name: 'worked example without auto round-off',
    items: [itemA, itemB],
    ledgers: [freight, packing],
    local: true,
    round: false,
    expect: { taxable: 1640, cgst: 111.85, sgst: 111.85, igst: 0, roundOff: 0, grand: 1863.7 },
  },
  {
    name: 'a service alone, untaxed',
    items: [blankItemLine()],
    ledgers: [ledger('Consulting', 1000, 0)],
    local: true,
    round: true,
    expect: { taxable: 1000, cgst: 0, sgst: 0, igst: 0, roundOff: 0, grand: 1000 },
  },
  {
    name: 'a taxed discount lowers taxable value by 100 and tax by 18',
    items: [thousandAt18],
    ledgers: [ledger('Discount', -100, 18)],
    local: false,
    round: false,
    expect: { taxable: 900, cgst: 0, sgst: 0, igst: 162, roundOff: 0, grand: 1062 },
  },
  {
    name: 'an untaxed discount is spread over the items',
    items: [item('P', 1, 600, '', 18), item('Q', 1, 400, '', 5)],
    ledgers: [ledger('Discount', -50, 0)],
    local: false,
    round: false,
    // P carries 570, Q 380.
    expect: { taxable: 950, cgst: 0, sgst: 0, igst: 102.6 + 19, roundOff: 0, grand: 950 + 121.6 },
  },
  {
    name: 'reverse charge adds its amount and no tax',
    items: [thousandAt18],
    ledgers: [ledger('Legal fees', 1000, 18, true)],
    local: false,
    round: false,
    expect: { taxable: 2000, cgst: 0, sgst: 0, igst: 180, roundOff: 0, grand: 2180 },
  },
  {
    name: 'a ledger line without a name counts for nothing',
    items: [thousandAt18],
    ledgers: [ledger('', 500, 0), ledger('', 500, 18)],
    local: false,
    round: false,
    expect: { taxable: 1000, cgst: 0, sgst: 0, igst: 180, roundOff: 0, grand: 1180 },
  },
  {
    name: 'item lines with quantity 0 or below count for nothing',
    items: [item('Zero', 0, 100, '', 18), { ...item('Minus', 1, 100, '', 18), qty: -1, amount: -100 }, item('Unnamed'.slice(7), 1, 100, '', 18)],
    ledgers: [],
    local: true,
    round: true,
    expect: { taxable: 0, cgst: 0, sgst: 0, igst: 0, roundOff: 0, grand: 0 },
  },
  {
    name: 'an empty rate gives no amount; unreadable figures count as 0',
    items: [item('Widget', 3, '', '', 18), { ...item('Odd', 'abc', 5, '', 18), amount: 0 }],
    ledgers: [ledger('Freight', 'x', 0)],
    local: true,
    round: true,
    expect: { taxable: 0, cgst: 0, sgst: 0, igst: 0, roundOff: 0, grand: 0 },
  },
  {
    name: 'a half rupee rounds up',
    items: [blankItemLine()],
    ledgers: [ledger('Service', 100.5, 0)],
    local: true,
    round: true,
    expect: { taxable: 100.5, cgst: 0, sgst: 0, igst: 0, roundOff: 0.5, grand: 101 },
  },
  {
    name: 'a negative half rupee rounds toward positive infinity',
    items: [blankItemLine()],
    ledgers: [ledger('Adjustment', -100.5, 0)],
    local: true,
    round: true,
    expect: { taxable: -100.5, cgst: 0, sgst: 0, igst: 0, roundOff: 0.5, grand: -100 },
  },
  {
    name: 'rounding down shows a negative round-off',
    items: [item('Widget', 1, 100.2, '', 0)],
    ledgers: [],
    local: true,
    round: true,
    expect: { taxable: 100.2, cgst: 0, sgst: 0, igst: 0, roundOff: -0.2, grand: 100 },
  },
];

describe('computeInvoiceTotals', () => {
  it.each(cases)('$name', ({ items, ledgers, local, round, expect: want }) => {
    const totals = computeInvoiceTotals(items, ledgers, { local, autoRoundOff: round });
    expect(totals.taxableValue).toBeCloseTo(want.taxable, 6);
    expect(totals.cgst).toBeCloseTo(want.cgst, 6);
    expect(totals.sgst).toBeCloseTo(want.sgst, 6);
    expect(totals.igst).toBeCloseTo(want.igst, 6);
    expect(totals.roundOff).toBeCloseTo(want.roundOff, 6);
    expect(totals.grandTotal).toBeCloseTo(want.grand, 6);
  });

  it('rounds each line\'s tax to the paisa and gives an odd paisa to CGST, as the server books it', () => {
    const totals = computeInvoiceTotals([item('Pen', 1, 10.1, '', 5)], [], { local: true, autoRoundOff: false });
    expect(totals.cgst).toBe(0.26); // tax 0.505 is 51 paise: 26 + 25 (the old screen showed 0.2525 each)
    expect(totals.sgst).toBe(0.25);
    expect(totals.grandTotal).toBe(10.61);
  });
});

// The cases the server's tests read too (testdata/invoice_arithmetic.json): the
// screen must come to the server's figures, line by line, to the paisa.
interface SharedCase {
  name: string;
  local: boolean;
  items: { qty: unknown; rate: unknown; discount: unknown; gst: unknown }[];
  ledgers: { ledger: string; amount: unknown; gst: unknown; rcm?: boolean }[];
  expect: {
    items: Record<'amount' | 'taxable' | 'cgst' | 'sgst' | 'igst', number>[];
    ledgers: Record<'taxable' | 'cgst' | 'sgst' | 'igst', number>[];
    taxable: number;
    cgst: number;
    sgst: number;
    igst: number;
    total: number;
    rounded_total: number;
  };
}

const shared = sharedArithmetic as unknown as { cases: SharedCase[] };

describe('the shared arithmetic cases', () => {
  it('are there', () => {
    expect(shared.cases.length).toBeGreaterThan(10);
  });

  it.each(shared.cases.map((sharedCase) => [sharedCase.name, sharedCase] as const))('%s', (_name, sharedCase) => {
    // The lines as the user fills them: typed figures through the grid's edits.
    const itemLines = sharedCase.items.map((typed, index) => {
      let line: ItemLine = { ...blankItemLine(), name: `Item ${index + 1}`, taxRate: Number(typed.gst) };
      line = editItemFigure(line, 'qty', typed.qty as string);
      line = editItemFigure(line, 'rate', typed.rate as string);
      return editItemFigure(line, 'discount', typed.discount as string);
    });
    const ledgerLines = sharedCase.ledgers.map((typed) =>
      ledger(typed.ledger, typed.amount as string, typed.gst as unknown as number, typed.rcm === true),
    );
    const figures = computeInvoiceFigures(itemLines, ledgerLines, { local: sharedCase.local });
    const paise = (value: bigint) => Number(value);
    expect(
      figures.items.map((line) => ({
        amount: paise(line.amount),
        taxable: paise(line.taxable),
        cgst: paise(line.cgst),
        sgst: paise(line.sgst),
        igst: paise(line.igst),
      })),
    ).toEqual(sharedCase.expect.items);
    expect(
      figures.ledgers.map((line) => ({ taxable: paise(line.taxable), cgst: paise(line.cgst), sgst: paise(line.sgst), igst: paise(line.igst) })),
    ).toEqual(sharedCase.expect.ledgers);
    expect([figures.taxable, figures.cgst, figures.sgst, figures.igst, figures.total].map(paise)).toEqual([
      sharedCase.expect.taxable,
      sharedCase.expect.cgst,
      sharedCase.expect.sgst,
      sharedCase.expect.igst,
      sharedCase.expect.total,
    ]);

    const shown = computeInvoiceTotals(itemLines, ledgerLines, { local: sharedCase.local, autoRoundOff: true });
    expect(Math.round(shown.grandTotal * 100)).toBe(sharedCase.expect.rounded_total);
    // What the save sends is what the server reads back into the same figures.
    const saved = savedItemsFromLines(itemLines, ledgerLines);
    expect(saved).toHaveLength(sharedCase.expect.items.length + sharedCase.expect.ledgers.length);
  });
});
