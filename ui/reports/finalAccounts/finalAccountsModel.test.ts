import { describe, expect, it } from 'vitest';
import { finalAccountsCsv } from './finalAccountsCsv';
import {
  buildTree,
  defaultRange,
  groupOfLine,
  mergeDuplicates,
  opensLedger,
  placeLine,
  readFinalAccounts,
  signedTrialLines,
  tabLabel,
  treeRows,
  trialTotals,
  type FinalAccountsData,
  type SideKind,
  type TabId,
} from './finalAccountsModel';

function book(overrides: Partial<FinalAccountsData> = {}): FinalAccountsData {
  return {
    trialBalance: [],
    pnl: { trading: { left: [], right: [] }, pnl: { left: [], right: [] }, grossProfit: 0, netProfit: 0 },
    balanceSheet: { liabilities: [], assets: [], total: 0 },
    cashFlow: [],
    fundFlow: [],
    ...overrides,
  };
}

describe('final accounts', () => {
  it.each([
    ['under data', { success: true, data: book() }, true],
    ['at the top', { success: true, ...book() }, true],
    ['without the fund flow', { success: true, data: { ...book(), fundFlow: undefined } }, false],
    ['with a list for the balance sheet', { success: true, data: { ...book(), balanceSheet: [] } }, false],
    ['not an object', 'offline', false],
  ])('an answer %s is read: %s', (_case, body, readable) => {
    expect(readFinalAccounts(body) !== null).toBe(readable);
  });

  it('merges repeated names into the first, summing each list by its own fields', () => {
    const merged = mergeDuplicates(
      book({
        trialBalance: [
          { particulars: 'Cash', amount: 100, type: 'Dr' },
          { particulars: 'Rent', amount: 50 },
          { particulars: 'Cash', amount: '25.5' },
        ],
        balanceSheet: { liabilities: [{ name: 'Capital', amount: 10 }, { name: 'Capital', amount: 5 }], assets: [], total: 15 },
        pnl: { trading: { left: [{ name: 'Purchase', amount: 1 }, { name: 'Purchase' }], right: [] }, pnl: { left: [], right: [] }, grossProfit: 0, netProfit: 0 },
        cashFlow: [
          { activity: 'Operating', inflow: 10, outflow: 4, net: 6 },
          { activity: 'Operating', inflow: 1, outflow: 2, net: -1 },
        ],
        fundFlow: [
          { particulars: 'Loans', amount: 3, type: 'Source' },
          { particulars: 'Loans', amount: 4, type: 'Source' },
          { name: 'Profit', amount: 2, type: 'Source' },
          { name: 'Assets bought', amount: 9, type: 'Application' },
        ],
      }),
    );
    expect(merged.trialBalance).toEqual([
      { particulars: 'Cash', amount: 125.5, type: 'Dr' },
      { particulars: 'Rent', amount: 50 },
    ]);
    expect(merged.balanceSheet.liabilities).toEqual([{ name: 'Capital', amount: 15 }]);
    expect(merged.pnl.trading.left).toEqual([{ name: 'Purchase', amount: 1 }]);
    expect(merged.cashFlow).toEqual([{ activity: 'Operating', inflow: 11, outflow: 6, net: 5 }]);
    expect(merged.fundFlow.map((line) => [line.particulars ?? line.name, line.amount])).toEqual([
      ['Loans', 7],
      ['Profit', 2],
      ['Assets bought', 9],
    ]);
  });

  describe('trial balance', () => {
    // Input tax on the debit side, output tax on the credit side, one group.
    const taxes = [
      { particulars: 'Input IGST', amount: 4740, type: 'Dr', group: 'Duties & Taxes' },
      { particulars: 'Output CGST', amount: 423, type: 'Cr', group: 'Duties & Taxes' },
      { particulars: 'Output SGST', amount: 423, type: 'Cr', group: 'Duties & Taxes' },
      { particulars: 'Capital', amount: 3894, type: 'Cr', group: 'Capital Account' },
    ];

    it('nets a group\'s debit and credit balances to one side', () => {
      const tree = buildTree(signedTrialLines(taxes), { tab: 'TrialBalance', side: 'none', search: '', ledgers: [] });
      const byName = Object.fromEntries(tree.map((node) => [node.name, node.total]));
      expect(byName).toEqual({ 'Capital Account': -3894, 'Current Liabilities': 3894 });
      expect(tree.find((node) => node.name === 'Current Liabilities')?.subGroups.map((sub) => [sub.name, sub.total])).toEqual([['Duties & Taxes', 3894]]);
    });

    it.each<[string, Partial<FinalAccountsData>, { debit: number; credit: number }]>([
      ['summed by side when the server sends no totals', { trialBalance: taxes }, { debit: 4740, credit: 4740 }],
      ['as the server summed them when it sends them', { trialBalance: taxes, trialBalanceTotals: { debit: 10, credit: 12 } }, { debit: 10, credit: 12 }],
    ])('the foot is %s', (_case, data, expected) => {
      expect(trialTotals(book(data))).toEqual(expected);
    });

    it('reads the server\'s totals from the answer', () => {
      const data = readFinalAccounts({ success: true, data: { ...book(), trialBalanceTotals: { debit: '69786', credit: 69786 } } });
      expect(data?.trialBalanceTotals).toEqual({ debit: 69786, credit: 69786 });
    });

    it('nets a debit and a credit line of one account, the side following the net', () => {
      const merged = mergeDuplicates(
        book({
          trialBalance: [
            { particulars: 'Suspense', amount: 100, type: 'Dr' },
            { particulars: 'Suspense', amount: 250, type: 'Cr' },
          ],
        }),
      );
      expect(merged.trialBalance).toEqual([{ particulars: 'Suspense', amount: 150, type: 'Cr' }]);
    });
  });

  it.each([
    ['Verma', 'Sundry Debtors', [], 'Sundry Debtors'],
    ['Duties & Taxes', undefined, [], 'Duties & Taxes'],
    ['Net Profit', undefined, [], 'Profit & Loss A/c'],
    ['Net Loss', undefined, [], 'Profit & Loss A/c'],
    ['Verma', undefined, [{ ledger_name: 'Verma', group_name: 'Sundry Debtors' }], 'Sundry Debtors'],
    ['verma', undefined, [{ ledger_name: 'Verma', group_name: 'Sundry Debtors' }], 'Uncategorized'],
    ['Nobody', undefined, [], 'Uncategorized'],
  ])('the group of %s (own %j) is %s', (name, own, ledgers, expected) => {
    expect(groupOfLine(name, own, ledgers)).toBe(expected);
  });

  it.each<[string, string, TabId, SideKind, string, string]>([
    ['Closing Stock', 'Stock-in-Hand', 'BalanceSheet', 'assets', 'Current Assets', 'Closing Stock'],
    ['Closing Stock', 'Stock-in-Hand', 'PnL', 'credit', 'Closing Stock', 'Closing Stock'],
    ['Opening Stock', 'Stock-in-Hand', 'PnL', 'debit', 'Opening Stock', 'Opening Stock'],
    ['Difference in Opening Balances', 'Difference', 'BalanceSheet', 'assets', 'Difference in Opening Balances', 'Difference'],
    ['Verma', 'Sundry Debtors', 'BalanceSheet', 'assets', 'Current Assets', 'Sundry Debtors'],
    ['Verma', 'Sundry Debtors', 'BalanceSheet', 'liabilities', 'Current Liabilities', 'Sundry Debtors'],
    ['Sharma', 'Sundry Creditors', 'BalanceSheet', 'liabilities', 'Current Liabilities', 'Sundry Creditors'],
    ['HDFC OD', 'Bank OD A/c', 'BalanceSheet', 'liabilities', 'Loans (Liability)', 'Bank OD A/c'],
    ['Owner', 'Reserves & Surplus', 'BalanceSheet', 'liabilities', 'Capital Account', 'Reserves & Surplus'],
    ['Staff loan', 'Loans & Advances Given', 'BalanceSheet', 'assets', 'Current Assets', 'Loans & Advances Given'],
    ['Term loan', 'Term Loan Account', 'BalanceSheet', 'liabilities', 'Loans (Liability)', 'Term Loan Account'],
    ['Lathe', 'Plant & Machinery', 'BalanceSheet', 'assets', 'Fixed Assets', 'Plant & Machinery'],
    ['Shares', 'Investments', 'BalanceSheet', 'assets', 'Investments', 'Investments'],
    ['Net Profit', 'Profit & Loss A/c', 'BalanceSheet', 'liabilities', 'Profit & Loss A/c', 'Profit & Loss A/c'],
    ['Rent', 'Office Rent', 'PnL', 'debit', 'Indirect Expenses', 'Office Rent'],
    ['Power', 'Factory Power', 'PnL', 'debit', 'Direct Expenses', 'Factory Power'],
    ['Odd', 'Misc', 'PnL', 'debit', 'Indirect Expenses', 'Misc'],
    ['Odd', 'Misc', 'PnL', 'credit', 'Indirect Incomes', 'Misc'],
    ['Commission', 'Indirect Incomes', 'PnL', 'credit', 'Indirect Incomes', 'Indirect Incomes'],
    ['Job work', 'Direct Incomes', 'PnL', 'credit', 'Direct Incomes', 'Direct Incomes'],
    ['Freight', 'Freight Inward', 'PnL', 'debit', 'Direct Expenses', 'Freight Inward'],
    ['Goods sold', 'Sales Accounts', 'PnL', 'credit', 'Sales Accounts', 'Sales Accounts'],
    ['Goods bought', 'Purchase Accounts', 'PnL', 'debit', 'Purchase Accounts', 'Purchase Accounts'],
    ['Goods sold', 'Sales Accounts', 'PnL', 'debit', 'Indirect Expenses', 'Sales Accounts'],
    ['GST', 'Duties & Taxes', 'TrialBalance', 'none', 'Current Liabilities', 'Duties & Taxes'],
    ['Odd', 'Misc', 'TrialBalance', 'none', 'Uncategorized', 'Misc'],
    ['Odd', 'Misc', 'FundFlow', 'none', 'Uncategorized', 'Misc'],
    ['Branch', 'Branch / Divisions', 'BalanceSheet', 'assets', 'Current Assets', 'Branch / Divisions'],
    ['Wait', 'Suspense A/c', 'BalanceSheet', 'assets', 'Suspense A/c', 'Suspense A/c'],
  ])('%s of %s on %s (%s) goes under %s / %s', (name, group, tab, side, primary, sub) => {
    expect(placeLine(name, group, tab, side)).toEqual({ primary, sub });
  });

  const assets = [
    { name: 'Cash', amount: 500, group: 'Cash-in-Hand' },
    { name: 'Verma', amount: 300, group: 'Sundry Debtors' },
    { name: 'Dormant', amount: 0, group: 'Sundry Debtors' },
    { name: 'Old party', amount: 0, group: 'Sundry Debtors', opening_balance: 120 },
    { name: 'Closing Stock', amount: 0 },
    { name: 'Lathe', amount: 900, group: 'Fixed Assets' },
    { name: 'Suspense entry', amount: 0, group: 'Suspense A/c' },
    { name: '', amount: 44, group: 'Sundry Debtors' },
  ];

  it('builds the tree: sorted primary groups, sub-groups and lines in arrival order, zero lines only when they matter', () => {
    const tree = buildTree(assets, { tab: 'BalanceSheet', side: 'assets', search: '', ledgers: [] });
    expect(tree.map((primary) => [primary.name, primary.total, primary.subGroups.map((sub) => [sub.name, sub.total, sub.lines.map((line) => line.name)])])).toEqual([
      ['Current Assets', 800, [['Cash-in-Hand', 500, ['Cash']], ['Sundry Debtors', 300, ['Verma', 'Old party']], ['Closing Stock', 0, ['Closing Stock']]]],
      ['Fixed Assets', 900, [['Fixed Assets', 900, ['Lathe']]]],
      ['Suspense A/c', 0, [['Suspense A/c', 0, ['Suspense entry']]]],
    ]);
  });

  const rows = (view: Partial<Parameters<typeof treeRows>[2]>, search = '') =>
    treeRows(buildTree(assets, { tab: 'BalanceSheet', side: 'assets', search, ledgers: [] }), 'A', {
      detailed: false,
      search,
      expanded: {},
      hidden: [],
      ...view,
    }).map((row) => `${row.kind}:${row.name}`);

  it.each([
    ['all closed', {}, '', ['group:Current Assets', 'group:Fixed Assets', 'group:Suspense A/c']],
    [
      'one primary opened: its sub-groups; a sub-group of its own name shows its lines directly',
      { expanded: { 'P-A-Current Assets': true, 'P-A-Fixed Assets': true } },
      '',
      ['group:Current Assets', 'subgroup:Cash-in-Hand', 'subgroup:Sundry Debtors', 'subgroup:Closing Stock', 'group:Fixed Assets', 'item:Lathe', 'group:Suspense A/c'],
    ],
    [
      'a sub-group opened too',
      { expanded: { 'P-A-Current Assets': true, 'S-A-Current Assets-Sundry Debtors': true } },
      '',
      ['group:Current Assets', 'subgroup:Cash-in-Hand', 'subgroup:Sundry Debtors', 'item:Verma', 'item:Old party', 'subgroup:Closing Stock', 'group:Fixed Assets', 'group:Suspense A/c'],
    ],
    ['a search opens everything it keeps', {}, 'ver', ['group:Current Assets', 'subgroup:Sundry Debtors', 'item:Verma']],
    [
      'a hidden primary group goes with all it holds; a hidden sub-group row leaves its lines',
      { detailed: true, hidden: ['group-A-Fixed Assets', 'subgroup-A-S-A-Current Assets-Cash-in-Hand', 'item-A-Verma'] },
      '',
      ['group:Current Assets', 'item:Cash', 'subgroup:Sundry Debtors', 'item:Old party', 'subgroup:Closing Stock', 'item:Closing Stock', 'group:Suspense A/c', 'item:Suspense entry'],
    ],
  ])('%s', (_case, view, search, expected) => {
    expect(rows(view, search)).toEqual(expected);
  });

  it('clearing the search returns to the user\'s own open and closed state', () => {
    const expanded = { 'P-A-Fixed Assets': true };
    expect(rows({ expanded }, 'cash')).toEqual(['group:Current Assets', 'subgroup:Cash-in-Hand', 'item:Cash']);
    expect(rows({ expanded }, '')).toEqual(['group:Current Assets', 'group:Fixed Assets', 'item:Lathe', 'group:Suspense A/c']);
  });

  it.each([
    ['Verma Agencies', true],
    ['Cash', true],
    ['Net Profit', false],
    ['Duties & Taxes', false],
    ['Net Loss', false],
    ['Closing Stock', false],
    ['Opening Stock', false],
    ['Gross Profit c/o', false],
    ['Difference in Opening Balances', false],
  ])('a click on %s opens its ledger: %s', (name, expected) => {
    expect(opensLedger(name)).toBe(expected);
  });

  it.each<[TabId, string | undefined, string]>([
    ['TrialBalance', undefined, 'Trial Balance'],
    ['PnL', 'Trading', 'Profit & Loss'],
    ['PnL', 'Non-Trading', 'Income & Expenditure'],
    ['BalanceSheet', 'Trading', 'Balance Sheet'],
    ['CashFlow', undefined, 'Cash Flow'],
    ['FundFlow', undefined, 'Fund Flow'],
  ])('the tab %s of a %s company reads %s', (tab, type, expected) => {
    expect(tabLabel(tab, type)).toBe(expected);
  });

  it.each([
    [new Date(2025, 0, 15), { from: '2024-04-01', to: '2025-01-15' }],
    [new Date(2025, 3, 1), { from: '2025-04-01', to: '2025-04-01' }],
    [new Date(2025, 2, 31), { from: '2024-04-01', to: '2025-03-31' }],
  ])('on %s the default range is %j', (today, expected) => {
    expect(defaultRange(today)).toEqual(expected);
  });

  describe('CSV', () => {
    const data = book({
      trialBalance: [
        { particulars: 'Cash', amount: 1500.5, type: 'Dr', group: 'Cash-in-Hand' },
        { particulars: 'Verma', amount: 300, type: 'Dr' },
        { particulars: 'Suspense A/c', amount: 10, type: 'Dr', group: 'Suspense A/c' },
        { particulars: 'Capital', amount: 1810.5, type: 'Cr', group: 'Capital Account' },
      ],
      balanceSheet: {
        liabilities: [
          { name: 'Capital', amount: 1000, group: 'Capital Account' },
          { name: 'Suspense A/c', amount: 10, group: 'Suspense A/c' },
        ],
        assets: [
          { name: 'Cash', amount: 600, group: 'Cash-in-Hand' },
          { name: 'Verma', amount: 410 },
        ],
        total: 1010,
      },
      pnl: { trading: { left: [{ name: 'Purchase', amount: 700 }], right: [{ name: 'Sales', amount: 1000 }] }, pnl: { left: [{ name: 'Rent', amount: 100 }], right: [] }, grossProfit: 300, netProfit: 200 },
      cashFlow: [{ activity: 'Operating', inflow: 1000, outflow: 400, net: 600 }],
      fundFlow: [
        { particulars: 'Capital', amount: 1000, type: 'Source' },
        { name: 'Lathe', amount: 900, type: 'Application' },
      ],
    });
    const ledgers = [{ ledger_name: 'Verma', group_name: 'Sundry Debtors' }];

    it.each<[TabId, string, string[]]>([
      [
        'TrialBalance',
        '',
        [
          'Group,Account Name (Ledger),Debit (Rs),Credit (Rs)',
          '"Cash-in-Hand","Cash",1500.5,',
          '"Sundry Debtors","Verma",300,',
          '"Capital Account","Capital",,1810.5',
          '"","Grand Total",1810.5,1810.5',
        ],
      ],
      ['TrialBalance', 'ver', ['Group,Account Name (Ledger),Debit (Rs),Credit (Rs)', '"Sundry Debtors","Verma",300,', '"","Grand Total",1810.5,1810.5']],
      [
        'BalanceSheet',
        '',
        ['Group (Liab),Liabilities,Amount (Rs),Group (Asset),Assets,Amount (Rs)', '"Capital Account","Capital",1000,"Cash-in-Hand","Cash",600', '"","",,"Sundry Debtors","Verma",410'],
      ],
      [
        'PnL',
        '',
        [
          'Particulars (Dr),Amount (Rs),Particulars (Cr),Amount (Rs)',
          '"Purchase",700,"Sales",1000',
          '"To Gross Profit c/o",300,"",',
          '"Rent",100,"By Gross Profit b/d",300',
          '"To Net Profit",200,"",',
        ],
      ],
      ['CashFlow', '', ['Particulars,Inflow (Rs),Outflow (Rs),Net Flow (Rs)', '"Operating",1000,400,600']],
      ['FundFlow', '', ['Sources (In),Amount (Rs),Application (Out),Amount (Rs)', '"Capital",1000,"Lathe",900']],
    ])('%s (search %j)', (tab, search, expected) => {
      expect(finalAccountsCsv(tab, data, { search, ledgers })).toBe(expected.map((line) => `${line}\n`).join(''));
    });
  });
});
