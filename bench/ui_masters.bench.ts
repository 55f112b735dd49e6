// The masters' per-keystroke work in the page: the ledger and item list
// searches over large books, and the day-book numbering over a year of
// vouchers. Run: npx vitest bench --run bench/ui_masters.bench.ts
import { bench, describe } from 'vitest';
import { nextVoucherNumber } from '../ui/frame/numbering';
import { visibleItems } from '../ui/masters/items/itemSearch';
import { visibleLedgers } from '../ui/masters/ledgers/ledgerSearch';

const CITIES = ['Indore', 'Bhopal', 'Ujjain', 'Pune', 'Surat'];
const ledgers = Array.from({ length: 10_000 }, (_unused, index) => ({
  ledger_id: index,
  ledger_name: `Party ${String(index).padStart(5, '0')} Traders`,
  group_name: index % 3 === 0 ? 'Sundry Creditors' : 'Sundry Debtors',
  gstin: `23AAACS${String(index).padStart(4, '0')}F1Z5`,
  city: CITIES[index % CITIES.length],
  mobile_no: String(9_800_000_000 + index),
  opening_balance: (index * 37) % 100_000,
  balance_type: index % 2 ? 'Dr' : 'Cr',
}));
const items = Array.from({ length: 10_000 }, (_unused, index) => ({
  item_id: index,
  item_name: `Item ${index}`,
  item_group: 'Primary',
  item_category: 'Not Applicable',
  unit: 'Nos',
  gst_rate: 18,
  opening_value: (index * 13) % 5_000,
  purchase_price: (index * 11) % 4_000,
  hsn_code: String(8_000 + (index % 900)),
}));
const daybook = Array.from({ length: 100_000 }, (_unused, index) => ({
  vch_type: index % 4 === 0 ? 'Receipt' : 'Sales',
  vch_no: `TAV/${String(index + 1).padStart(3, '0')}/2025-26`,
}));
const sales = {
  name: 'Sales',
  numbering_method: 'Automatic',
  numbering_rules: [{ applicable_from: '2025-04-01', starting_number: 1, prefix: 'TAV/', suffix: '/2025-26' }],
};

describe('ledger search, 10,000 ledgers', () => {
  bench('text ("indore")', () => void visibleLedgers(ledgers, 'indore'));
  bench('comparison (">= 50000")', () => void visibleLedgers(ledgers, '>= 50000'));
  bench('empty (sort only)', () => void visibleLedgers(ledgers, ''));
});

describe('item search, 10,000 items', () => {
  bench('text ("8517")', () => void visibleItems(items, '8517'));
  bench('comparison ("> 2500")', () => void visibleItems(items, '> 2500'));
});

describe('day-book numbering', () => {
  bench('next number over 100,000 day-book lines', () => void nextVoucherNumber({ voucherType: sales, date: '2025-06-01', entries: daybook }));
});
