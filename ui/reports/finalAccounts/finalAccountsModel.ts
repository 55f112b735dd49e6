// The final accounts as the screen arranges them. The server computes every
// figure; here its lines are merged where a name repeats, sorted into a
// primary group and the ledger's own group by fixed rules, and built into the
// collapsible trees of each tab.

import { amountValue } from '../../frame/widgets/indianNumber';

export interface TrialLine {
  particulars?: string;
  amount?: unknown;
  type?: string;
  group?: string;
  opening_balance?: unknown;
  [field: string]: unknown;
}

export interface AccountLine {
  name?: string;
  amount?: unknown;
  group?: string;
  opening_balance?: unknown;
  [field: string]: unknown;
}

export interface CashFlowLine {
  activity?: string;
  inflow?: unknown;
  outflow?: unknown;
  net?: unknown;
  [field: string]: unknown;
}

export interface FundFlowLine {
  particulars?: string;
  name?: string;
  amount?: unknown;
  type?: string;
  [field: string]: unknown;
}

/** The trial balance's foot: debit balances and credit balances, each summed apart. */
export interface TrialTotals {
  debit: number;
  credit: number;
}

export interface FinalAccountsData {
  trialBalance: TrialLine[];
  /** As the server summed them; absent from an answer without them. */
  trialBalanceTotals?: TrialTotals;
  pnl: {
    trading: { left: AccountLine[]; right: AccountLine[] };
    pnl: { left: AccountLine[]; right: AccountLine[] };
    grossProfit: number;
    netProfit: number;
  };
  balanceSheet: { liabilities: AccountLine[]; assets: AccountLine[]; total: number };
  cashFlow: CashFlowLine[];
  fundFlow: FundFlowLine[];
}

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function list<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/**
 * The five parts from an answer's `data` (or the answer itself); null when
 * one is missing, which the screen reports as a server that did not answer.
 */
export function readFinalAccounts(body: unknown): FinalAccountsData | null {
  if (!isObject(body)) return null;
  const data = isObject(body.data) ? body.data : body;
  const { trialBalance, pnl, balanceSheet, cashFlow, fundFlow } = data;
  if (!Array.isArray(trialBalance) || !isObject(pnl) || !isObject(balanceSheet) || !Array.isArray(cashFlow) || !Array.isArray(fundFlow)) {
    return null;
  }
  const trading = isObject(pnl.trading) ? pnl.trading : {};
  const profitAndLoss = isObject(pnl.pnl) ? pnl.pnl : {};
  const totals = data.trialBalanceTotals;
  return {
    trialBalance: list(trialBalance),
    ...(isObject(totals) ? { trialBalanceTotals: { debit: amountValue(totals.debit), credit: amountValue(totals.credit) } } : {}),
    pnl: {
      trading: { left: list(trading.left), right: list(trading.right) },
      pnl: { left: list(profitAndLoss.left), right: list(profitAndLoss.right) },
      grossProfit: amountValue(pnl.grossProfit),
      netProfit: amountValue(pnl.netProfit),
    },
    balanceSheet: {
      liabilities: list(balanceSheet.liabilities),
      assets: list(balanceSheet.assets),
      total: amountValue(balanceSheet.total),
    },
    cashFlow: list(cashFlow),
    fundFlow: list(fundFlow),
  };
}

/** Lines of one key merged into the first of them, the named fields summed. */
export function mergeBy<T extends Record<string, unknown>>(lines: readonly T[], key: (line: T) => unknown, sums: readonly string[]): T[] {
  const merged: T[] = [];
  const byKey = new Map<unknown, T>();
  for (const line of lines) {
    const name = key(line);
    const first = byKey.get(name);
    if (!first) {
      const copy = { ...line };
      byKey.set(name, copy);
      merged.push(copy);
      continue;
    }
    for (const field of sums) (first as Record<string, unknown>)[field] = amountValue(first[field]) + amountValue(line[field]);
  }
  return merged;
}

/** A trial-balance line's balance with its side: debit positive, credit ("Cr") negative. */
export function trialBalanceOf(line: TrialLine): number {
  const amount = amountValue(line.amount);
  return line.type === 'Cr' ? -amount : amount;
}

/**
 * Lines of one account netted into the first: a debit against a credit, the
 * side following the net. A line that stands alone is kept as sent.
 */
function mergeTrialLines(lines: readonly TrialLine[]): TrialLine[] {
  const merged: TrialLine[] = [];
  const byName = new Map<unknown, { line: TrialLine; net: number }>();
  for (const line of lines) {
    const first = byName.get(line.particulars);
    if (!first) {
      const entry = { line: { ...line }, net: trialBalanceOf(line) };
      byName.set(line.particulars, entry);
      merged.push(entry.line);
      continue;
    }
    first.net += trialBalanceOf(line);
    first.line.amount = Math.abs(first.net);
    first.line.type = first.net < 0 ? 'Cr' : 'Dr';
  }
  return merged;
}

/** The trial balance as the tree takes it: each line's amount signed by its side. */
export function signedTrialLines(lines: readonly TrialLine[]): TrialLine[] {
  return lines.map((line) => ({ ...line, amount: trialBalanceOf(line) }));
}

/**
 * The foot of the trial balance: the server's own totals when it sent them,
 * else the debit and the credit lines each summed apart.
 */
export function trialTotals(data: Pick<FinalAccountsData, 'trialBalance' | 'trialBalanceTotals'>): TrialTotals {
  if (data.trialBalanceTotals) return data.trialBalanceTotals;
  return data.trialBalance.reduce<TrialTotals>((sum, line) => {
    const balance = trialBalanceOf(line);
    return balance >= 0 ? { ...sum, debit: sum.debit + balance } : { ...sum, credit: sum.credit - balance };
  }, { debit: 0, credit: 0 });
}

export function mergeDuplicates(data: FinalAccountsData): FinalAccountsData {
  const byName = (lines: AccountLine[]) => mergeBy(lines, (line) => line.name, ['amount']);
  return {
    ...data,
    trialBalance: mergeTrialLines(data.trialBalance),
    pnl: {
      ...data.pnl,
      trading: { left: byName(data.pnl.trading.left), right: byName(data.pnl.trading.right) },
      pnl: { left: byName(data.pnl.pnl.left), right: byName(data.pnl.pnl.right) },
    },
    balanceSheet: {
      ...data.balanceSheet,
      liabilities: byName(data.balanceSheet.liabilities),
      assets: byName(data.balanceSheet.assets),
    },
    cashFlow: mergeBy(data.cashFlow, (line) => line.activity, ['inflow', 'outflow', 'net']),
    // Fund-flow lines may be named by `name` alone; they must not all merge under "no particulars".
    fundFlow: mergeBy(data.fundFlow, (line) => line.particulars ?? line.name, ['amount']),
  };
}

export interface LedgerGroupEntry {
  ledger_name?: string;
  group_name?: string;
}

/** The line's own group: as sent, else known for the special lines, else the ledger's group. */
export function groupOfLine(name: string, ownGroup: string | undefined, ledgers: readonly LedgerGroupEntry[]): string {
  if (ownGroup) return ownGroup;
  if (name === 'Duties & Taxes') return 'Duties & Taxes';
  if (name === 'Net Profit' || name === 'Net Loss') return 'Profit & Loss A/c';
  const ledger = ledgers.find((entry) => entry.ledger_name === name);
  return ledger?.group_name || 'Uncategorized';
}

/** Where a line sits: `TB` and fund flow are taken as sent, the others are corrected by side. */
export type SideKind = 'liabilities' | 'assets' | 'debit' | 'credit' | 'none';

export type TabId = 'TrialBalance' | 'PnL' | 'BalanceSheet' | 'CashFlow' | 'FundFlow';

const KNOWN_GROUPS: Record<string, string> = {
  'reserves & surplus': 'Capital Account',
  'retained earnings': 'Capital Account',
  'bank od a/c': 'Loans (Liability)',
  'secured loans': 'Loans (Liability)',
  'unsecured loans': 'Loans (Liability)',
  'duties & taxes': 'Current Liabilities',
  provisions: 'Current Liabilities',
  'sundry creditors': 'Current Liabilities',
  'bank accounts': 'Current Assets',
  'cash-in-hand': 'Current Assets',
  'deposits (asset)': 'Current Assets',
  'loans & advances (asset)': 'Current Assets',
  'sundry debtors': 'Current Assets',
  'stock-in-hand': 'Current Assets',
  'branch / divisions': 'Branch / Divisions',
  'suspense a/c': 'Suspense A/c',
  // The profit carried to the balance sheet belongs under its own head, which
  // the side rules below already keep on either side.
  'profit & loss a/c': 'Profit & Loss A/c',
};

const has = (text: string, ...words: string[]) => words.some((word) => text.includes(word));

/** The primary group a group name suggests, by its words, in this order. */
function primaryByWords(group: string): string {
  if (has(group, 'capital', 'reserve', 'surplus')) return 'Capital Account';
  if (has(group, 'overdraft', 'loan') && !has(group, 'advance', 'asset', 'given')) return 'Loans (Liability)';
  if (has(group, 'creditor', 'payable', 'tax', 'duty', 'provision')) return 'Current Liabilities';
  if (has(group, 'fixed', 'property', 'machinery', 'equipment')) return 'Fixed Assets';
  if (has(group, 'investment')) return 'Investments';
  if (has(group, 'debtor', 'receivable', 'cash', 'bank', 'advance', 'given')) return 'Current Assets';
  if (has(group, 'purchase')) return 'Purchase Accounts';
  if (has(group, 'sale')) return 'Sales Accounts';
  if (has(group, 'indirect exp', 'admin', 'office', 'selling')) return 'Indirect Expenses';
  if (has(group, 'direct exp', 'wage', 'factory', 'freight', 'manufacturing')) return 'Direct Expenses';
  if (has(group, 'indirect inc', 'other income')) return 'Indirect Incomes';
  if (has(group, 'direct inc')) return 'Direct Incomes';
  if (has(group, 'suspense')) return 'Suspense A/c';
  return 'Uncategorized';
}

const KEPT_ON_SIDE: Record<Exclude<SideKind, 'none'>, readonly string[]> = {
  liabilities: ['Capital Account', 'Loans (Liability)', 'Current Liabilities', 'Suspense A/c', 'Branch / Divisions', 'Profit & Loss A/c', 'Difference in Opening Balances'],
  assets: ['Fixed Assets', 'Investments', 'Current Assets', 'Misc. Expenses (AS)', 'Suspense A/c', 'Profit & Loss A/c', 'Difference in Opening Balances'],
  debit: ['Opening Stock', 'Purchase Accounts', 'Direct Expenses', 'Indirect Expenses'],
  credit: ['Closing Stock', 'Sales Accounts', 'Direct Incomes', 'Indirect Incomes'],
};

function correctedForSide(primary: string, group: string, side: SideKind): string {
  if (side === 'none' || KEPT_ON_SIDE[side].includes(primary)) return primary;
  switch (side) {
    case 'liabilities':
      return 'Current Liabilities';
    case 'assets':
      return 'Current Assets';
    case 'debit':
      return group.includes('direct') ? 'Direct Expenses' : 'Indirect Expenses';
    case 'credit':
      return group.includes('direct') ? 'Direct Incomes' : 'Indirect Incomes';
  }
}

export interface Placement {
  primary: string;
  sub: string;
}

/** The primary group and sub-group of a line on one side of one tab. */
export function placeLine(name: string, group: string, tab: TabId, side: SideKind): Placement {
  if (name === 'Closing Stock') {
    return tab === 'BalanceSheet' ? { primary: 'Current Assets', sub: 'Closing Stock' } : { primary: 'Closing Stock', sub: 'Closing Stock' };
  }
  if (name === 'Opening Stock') return { primary: 'Opening Stock', sub: 'Opening Stock' };
  if (name.includes('Difference in Opening Balances')) return { primary: 'Difference in Opening Balances', sub: 'Difference' };
  const lower = group.toLowerCase();
  const primary = KNOWN_GROUPS[lower] ?? primaryByWords(lower);
  return { primary: correctedForSide(primary, lower, side), sub: group };
}

export interface TreeLine {
  name: string;
  amount: number;
  source: Record<string, unknown>;
}

export interface SubGroupNode {
  name: string;
  total: number;
  lines: TreeLine[];
}

export interface PrimaryNode {
  name: string;
  total: number;
  subGroups: SubGroupNode[];
}

/** The name a line goes by, whatever list it comes from. */
export function lineName(line: Record<string, unknown>): string {
  const name = line.name ?? line.particulars;
  return typeof name === 'string' ? name : '';
}

const ALWAYS_SHOWN = (name: string) => {
  const lower = name.toLowerCase();
  return name === 'Closing Stock' || name === 'Opening Stock' || lower.includes('difference') || lower.includes('suspense');
};

function carriesOpening(line: Record<string, unknown>): boolean {
  return line.opening_balance !== undefined && line.opening_balance !== null && amountValue(line.opening_balance) !== 0;
}

/**
 * The tree of one list: lines without a name or not matching the search are
 * left out, and so are zero lines unless they carry an opening balance or are
 * a stock, difference or suspense line. Primary groups are sorted by name;
 * sub-groups and lines keep the order of arrival.
 */
export function buildTree(
  lines: readonly Record<string, unknown>[],
  { tab, side, search, ledgers }: { tab: TabId; side: SideKind; search: string; ledgers: readonly LedgerGroupEntry[] },
): PrimaryNode[] {
  const wanted = search.trim().toLowerCase();
  const primaries = new Map<string, PrimaryNode>();
  for (const line of lines) {
    const name = lineName(line);
    if (name === '' || !name.toLowerCase().includes(wanted)) continue;
    const amount = amountValue(line.amount);
    if (amount === 0 && !carriesOpening(line) && !ALWAYS_SHOWN(name)) continue;
    const group = groupOfLine(name, typeof line.group === 'string' ? line.group : undefined, ledgers);
    const { primary, sub } = placeLine(name, group, tab, side);
    let primaryNode = primaries.get(primary);
    if (!primaryNode) {
      primaryNode = { name: primary, total: 0, subGroups: [] };
      primaries.set(primary, primaryNode);
    }
    let subNode = primaryNode.subGroups.find((node) => node.name === sub);
    if (!subNode) {
      subNode = { name: sub, total: 0, lines: [] };
      primaryNode.subGroups.push(subNode);
    }
    subNode.lines.push({ name, amount, source: line });
    subNode.total += amount;
    primaryNode.total += amount;
  }
  return [...primaries.values()].sort((a, b) => a.name.localeCompare(b.name));
}

export type SideMarker = 'L' | 'A' | 'TB' | 'PL' | 'PR' | 'P2L' | 'P2R' | 'FFS' | 'FFA';

export interface TreeRow {
  kind: 'group' | 'subgroup' | 'item';
  /** The key hiding goes by. */
  rowKey: string;
  /** The key opening and closing go by (groups and sub-groups). */
  nodeKey: string | null;
  name: string;
  amount: number;
  open: boolean;
  line?: TreeLine;
}

export interface TreeView {
  detailed: boolean;
  search: string;
  expanded: Readonly<Record<string, boolean>>;
  hidden: readonly string[];
}

/** The rows of a tree in page order, as open, closed and hidden make them. */
export function treeRows(tree: readonly PrimaryNode[], side: SideMarker, view: TreeView): TreeRow[] {
  const hidden = new Set(view.hidden);
  const isOpen = (key: string) => view.detailed || view.search.trim() !== '' || view.expanded[key] === true;
  const rows: TreeRow[] = [];
  for (const primary of tree) {
    const groupKey = `group-${side}-${primary.name}`;
    if (hidden.has(groupKey)) continue;
    const primaryNode = `P-${side}-${primary.name}`;
    const primaryOpen = isOpen(primaryNode);
    rows.push({ kind: 'group', rowKey: groupKey, nodeKey: primaryNode, name: primary.name, amount: primary.total, open: primaryOpen });
    if (!primaryOpen) continue;
    for (const sub of primary.subGroups) {
      const flat = sub.name.toLowerCase() === primary.name.toLowerCase();
      const subNode = `S-${side}-${primary.name}-${sub.name}`;
      const subOpen = isOpen(subNode);
      const subKey = `subgroup-${side}-${subNode}`;
      if (!flat && !hidden.has(subKey)) {
        rows.push({ kind: 'subgroup', rowKey: subKey, nodeKey: subNode, name: sub.name, amount: sub.total, open: subOpen });
      }
      if (!flat && !subOpen) continue;
      for (const line of sub.lines) {
        const itemKey = `item-${side}-${line.name}`;
        if (hidden.has(itemKey)) continue;
        rows.push({ kind: 'item', rowKey: itemKey, nodeKey: null, name: line.name, amount: line.amount, open: false, line });
      }
    }
  }
  return rows;
}

// "Duties & Taxes" stands for several tax ledgers at once: there is no one statement to open.
const NOT_OPENED = ['Net Profit', 'Net Loss', 'Closing Stock', 'Opening Stock', 'Duties & Taxes'];

/** Whether a line opens its ledger statement (the computed lines have none). */
export function opensLedger(name: string): boolean {
  if (NOT_OPENED.includes(name)) return false;
  return !['Gross Loss', 'Gross Profit', 'Difference'].some((part) => name.includes(part));
}

/** "TrialBalance" shows as "Trial Balance"; the profit and loss tab has its own label. */
export function tabLabel(tab: TabId, companyType: string | undefined): string {
  if (tab === 'PnL') return companyType === 'Non-Trading' ? 'Income & Expenditure' : 'Profit & Loss';
  return tab.replace(/(?<=.)([A-Z])/g, ' $1');
}

export const TABS: readonly TabId[] = ['TrialBalance', 'PnL', 'BalanceSheet', 'CashFlow', 'FundFlow'];

export function isTab(value: unknown): value is TabId {
  return TABS.includes(value as TabId);
}

/** The default range: 1 April of the financial year holding today, to today. */
export function defaultRange(today: Date = new Date()): { from: string; to: string } {
  const year = today.getMonth() >= 3 ? today.getFullYear() : today.getFullYear() - 1;
  const pad = (value: number) => String(value).padStart(2, '0');
  return { from: `${year}-04-01`, to: `${today.getFullYear()}-${pad(today.getMonth() + 1)}-${pad(today.getDate())}` };
}
