// The reports' work in the page for large books: the day book's running
// balance, search and monthly summary over 100,000 vouchers, the ledger
// statement's balance through a year of 20,000 lines, and the final
// accounts' tree over 5,000 ledgers. Only the drawn rows reach the DOM
// (the virtual table), so these are what a keystroke or a fetch costs.
// Run: npx vitest bench --run bench/ui_reports.bench.ts
import { bench, describe } from 'vitest';
import { periodSummary } from '../ui/frame/reports/periodSummary';
import { daybookLines, visibleDaybookLines, type DaybookEntry } from '../ui/reports/daybook/daybookLines';
import { buildTree, treeRows } from '../ui/reports/finalAccounts/finalAccountsModel';
import { statementRows, type StatementLine } from '../ui/reports/ledger/ledgerStatement';

const TYPES = ['Sales', 'Receipt', 'Payment', 'Journal', 'Purchase', 'Credit Note'];
const day = (index: number, perDay: number) => {
  const date = new Date(Date.UTC(2025, 3, 1 + Math.floor(index / perDay)));
  return date.toISOString().slice(0, 10);
};

const entries: DaybookEntry[] = Array.from({ length: 100_000 }, (_unused, index) => ({
  date: day(index, 274),
  vch_no: `V/${index}`,
  vch_type: TYPES[index % TYPES.length],
  party_name: `Party ${index % 2_000}`,
  narration: index % 5 === 0 ? 'Being goods sold on credit' : '',
  inward: index % 2 ? 0 : 1_000 + (index % 977),
  outward: index % 2 ? 700 + (index % 613) : 0,
}));
const lines = daybookLines(entries, 0);

const statement: StatementLine[] = [
  { particulars: 'Opening Balance', opening_balance: 5_000, balance_type: 'Dr', running_balance: '5,000.00 Dr', dr: 5_000, cr: 0 },
  ...Array.from({ length: 20_000 }, (_unused, index) => ({
    vch_date: day(index, 55),
    vch_no: `S/${index}`,
    vch_type: index % 2 ? 'Receipt' : 'Sales',
    particulars: index % 2 ? 'Cash' : 'Sales Account',
    narration: '',
    dr: index % 2 ? 0 : 11_800,
    cr: index % 2 ? 5_000 : 0,
  })),
];

const GROUPS = ['Sundry Debtors', 'Sundry Creditors', 'Bank Accounts', 'Indirect Expenses', 'Sales Accounts', 'Duties & Taxes'];
const trialBalance = Array.from({ length: 5_000 }, (_unused, index) => ({
  particulars: `Ledger ${index}`,
  amount: 100 + index,
  type: index % 2 ? 'Cr' : 'Dr',
  group: GROUPS[index % GROUPS.length],
}));

describe('day book, 100,000 vouchers', () => {
  bench('running balance of every line', () => {
    daybookLines(entries, 0);
  });
  bench('text search', () => {
    visibleDaybookLines(lines, 'party 1999', new Set());
  });
  bench('amount comparison', () => {
    visibleDaybookLines(lines, '>= 1500', new Set());
  });
  bench('monthly summary', () => {
    periodSummary(lines, { period: 'Monthly', opening: 0, dateOf: (line) => line.date, inwardOf: (line) => line.inward, outwardOf: (line) => line.outward });
  });
});

describe('ledger statement, 20,000 lines', () => {
  bench('balance through the shown lines, two hidden', () => {
    statementRows(statement, '', new Set([3, 400]));
  });
  bench('two-word search', () => {
    statementRows(statement, 'cash receipt', new Set());
  });
});

describe('final accounts, 5,000 ledgers', () => {
  bench('trial balance tree, every group open', () => {
    const tree = buildTree(trialBalance, { tab: 'TrialBalance', side: 'none', search: '', ledgers: [] });
    treeRows(tree, 'TB', { detailed: true, search: '', expanded: {}, hidden: [] });
  });
});
