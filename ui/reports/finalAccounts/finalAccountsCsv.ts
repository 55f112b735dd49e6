// The final accounts' CSV files, one per tab ("Tavrello_BalanceSheet.csv").
// No title lines: the column line first.

import { amountValue } from '../../frame/widgets/indianNumber';
import { groupOfLine, lineName, trialBalanceOf, trialTotals, type FinalAccountsData, type LedgerGroupEntry, type TabId } from './finalAccountsModel';

export function finalAccountsFileName(tab: TabId): string {
  return `Tavrello_${tab}.csv`;
}

const plain = (value: unknown) => String(amountValue(value));
// Names and groups go in quotes as they are, the way this file has always been written.
const inQuotes = (text: string) => `"${text}"`;

function matching(search: string) {
  const wanted = search.trim().toLowerCase();
  return (line: Record<string, unknown>) => lineName(line).toLowerCase().includes(wanted);
}

const notSuspense = (line: Record<string, unknown>) => !lineName(line).toLowerCase().includes('suspense');

function sideBySide(left: readonly string[], right: readonly string[], emptyLeft: string, emptyRight: string): string[] {
  const count = Math.max(left.length, right.length);
  return Array.from({ length: count }, (_, index) => `${left[index] ?? emptyLeft},${right[index] ?? emptyRight}`);
}

export function finalAccountsCsv(
  tab: TabId,
  data: FinalAccountsData,
  { search, ledgers }: { search: string; ledgers: readonly LedgerGroupEntry[] },
): string {
  const matches = matching(search);
  const group = (line: Record<string, unknown>) =>
    groupOfLine(lineName(line), typeof line.group === 'string' ? line.group : undefined, ledgers);
  let lines: string[];
  switch (tab) {
    case 'TrialBalance': {
      // A balance goes to its side's column; the other stays empty. The
      // foot is the whole book's, whatever the search leaves out.
      const sides = (balance: number) => (balance >= 0 ? `${balance},` : `,${-balance}`);
      const totals = trialTotals(data);
      lines = [
        'Group,Account Name (Ledger),Debit (Rs),Credit (Rs)',
        ...data.trialBalance
          .filter((line) => notSuspense(line) && matches(line))
          .map((line) => `${inQuotes(group(line))},${inQuotes(lineName(line))},${sides(trialBalanceOf(line))}`),
        `"","Grand Total",${totals.debit},${totals.credit}`,
      ];
      break;
    }
    case 'BalanceSheet': {
      const cells = (line: Record<string, unknown>) => `${inQuotes(group(line))},${inQuotes(lineName(line))},${plain(line.amount)}`;
      lines = [
        'Group (Liab),Liabilities,Amount (Rs),Group (Asset),Assets,Amount (Rs)',
        ...sideBySide(
          data.balanceSheet.liabilities.filter((line) => notSuspense(line) && matches(line)).map(cells),
          data.balanceSheet.assets.filter(matches).map(cells),
          '"","",',
          '"","",',
        ),
      ];
      break;
    }
    case 'PnL': {
      const { grossProfit, netProfit } = data.pnl;
      const cells = (line: Record<string, unknown>) => `${inQuotes(lineName(line))},${plain(line.amount)}`;
      const block = (left: string[], right: string[]) => sideBySide(left, right, '"",', '"",');
      const tradingLeft = data.pnl.trading.left.filter(matches).map(cells);
      const tradingRight = data.pnl.trading.right.filter(matches).map(cells);
      if (grossProfit > 0) tradingLeft.push(`"To Gross Profit c/o",${grossProfit}`);
      if (grossProfit < 0) tradingRight.push(`"By Gross Loss c/o",${-grossProfit}`);
      const pnlLeft = data.pnl.pnl.left.filter(matches).map(cells);
      const pnlRight = data.pnl.pnl.right.filter(matches).map(cells);
      if (grossProfit < 0) pnlLeft.unshift(`"To Gross Loss b/d",${-grossProfit}`);
      if (grossProfit > 0) pnlRight.unshift(`"By Gross Profit b/d",${grossProfit}`);
      if (netProfit > 0) pnlLeft.push(`"To Net Profit",${netProfit}`);
      if (netProfit < 0) pnlRight.push(`"By Net Loss",${-netProfit}`);
      lines = ['Particulars (Dr),Amount (Rs),Particulars (Cr),Amount (Rs)', ...block(tradingLeft, tradingRight), ...block(pnlLeft, pnlRight)];
      break;
    }
    case 'CashFlow':
      lines = [
        'Particulars,Inflow (Rs),Outflow (Rs),Net Flow (Rs)',
        ...data.cashFlow.map((line) => `${inQuotes(String(line.activity ?? ''))},${plain(line.inflow)},${plain(line.outflow)},${plain(line.net)}`),
      ];
      break;
    case 'FundFlow': {
      const cells = (line: Record<string, unknown>) => `${inQuotes(lineName(line))},${plain(line.amount)}`;
      lines = [
        'Sources (In),Amount (Rs),Application (Out),Amount (Rs)',
        ...sideBySide(
          data.fundFlow.filter((line) => line.type === 'Source' && matches(line)).map(cells),
          data.fundFlow.filter((line) => line.type === 'Application' && matches(line)).map(cells),
          '"",',
          '"",',
        ),
      ];
      break;
    }
  }
  return lines.map((line) => `${line}\n`).join('');
}
