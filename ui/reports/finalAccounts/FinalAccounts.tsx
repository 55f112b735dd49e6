import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { formatDate } from '../../frame/dates';
import { PrintTitle, printPage } from '../../frame/reports/ReportControls';
import { ReportTabs } from '../../frame/reports/ReportTabs';
import { readSession, SHARED_FROM_KEY, SHARED_PARTY_KEY, SHARED_TO_KEY, writeSession } from '../../frame/reports/reportSession';
import '../../frame/reports/reports.css';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { amountValue, formatIndianAmount } from '../../frame/widgets/indianNumber';
import { AccountsTree, type FixedLine } from './AccountsTree';
import { fetchFinalAccounts, fetchLedgerGroups } from './finalAccountsCalls';
import { finalAccountsCsv, finalAccountsFileName } from './finalAccountsCsv';
import {
  buildTree,
  defaultRange,
  isTab,
  opensLedger,
  signedTrialLines,
  tabLabel,
  TABS,
  treeRows,
  trialTotals,
  type FinalAccountsData,
  type LedgerGroupEntry,
  type SideKind,
  type SideMarker,
  type TabId,
  type TreeRow,
} from './finalAccountsModel';
import './finalAccounts.css';

const TAB_KEY = 'erp_fa_tab';
const FROM_KEY = 'erp_fa_from_date';
const TO_KEY = 'erp_fa_to_date';
const REFOCUS_DELAY_MS = 50;
const OFFLINE_MESSAGE =
  'The accounting server (backend) seems to be offline: no answer came back. Please check that the Tavrello accounting server is running, then try again.';

function initialRange(): { from: string; to: string } {
  const fallback = defaultRange();
  return { from: readSession(FROM_KEY) || fallback.from, to: readSession(TO_KEY) || fallback.to };
}

function isTypingTarget(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

/**
 * The books for a range in five tabs: trial balance, profit and loss (income
 * and expenditure for a non-trading company), balance sheet, cash flow and
 * fund flow. Lines sit in collapsible groups; a line opens its ledger.
 */
export function FinalAccounts({ setScreen, activeCompany, activeHub, setSelectedParty }: ScreenModuleProps) {
  const [tab, setTabState] = useState<TabId>(() => {
    const stored = readSession(TAB_KEY);
    return isTab(stored) ? stored : 'BalanceSheet';
  });
  const [data, setData] = useState<FinalAccountsData | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [range, setRange] = useState(initialRange);
  const [search, setSearch] = useState('');
  const [expanded, setExpanded] = useState<Record<string, boolean>>({});
  const [detailed, setDetailed] = useState(false);
  const [hidden, setHidden] = useState<string[]>([]);
  const [ledgers, setLedgers] = useState<LedgerGroupEntry[]>([]);
  const screen = useRef<HTMLElement>(null);
  const latestRequest = useRef(0);
  const hub = useRef(activeHub);
  hub.current = activeHub;
  const rangeNow = useRef(range);
  rangeNow.current = range;

  const companyId = activeCompany?.company_id ?? 1;
  const companyType = activeCompany?.company_type;

  useEffect(() => {
    writeSession(FROM_KEY, range.from);
    writeSession(TO_KEY, range.to);
  }, [range]);

  const setTab = (next: TabId) => {
    setTabState(next);
    writeSession(TAB_KEY, next);
  };

  const load = useCallback(async () => {
    const request = ++latestRequest.current;
    setLoading(true);
    setError('');
    const answer = await fetchFinalAccounts(rangeNow.current, hub.current);
    if (request !== latestRequest.current) return;
    if (answer.kind === 'loaded') setData(answer.data);
    else setError(answer.kind === 'refused' ? answer.message : OFFLINE_MESSAGE);
    setLoading(false);
    try {
      const found = await fetchLedgerGroups(companyId);
      if (found && request === latestRequest.current) setLedgers(found);
    } catch (failure) {
      console.error('ledger list could not be loaded', failure);
    }
  }, [companyId]);

  const hubId = activeHub ? String(activeHub.hub_id) : '';
  useEffect(() => {
    void load();
  }, [load, hubId]);

  const view = useMemo(() => ({ detailed, search, expanded, hidden }), [detailed, search, expanded, hidden]);
  const rowsOf = useCallback(
    (lines: readonly Record<string, unknown>[], side: SideMarker, kind: SideKind, onTab: TabId) =>
      treeRows(buildTree(lines, { tab: onTab, side: kind, search, ledgers }), side, view),
    [search, ledgers, view],
  );

  const openLedger = (name: string) => {
    writeSession(SHARED_FROM_KEY, range.from);
    writeSession(SHARED_TO_KEY, range.to);
    writeSession(SHARED_PARTY_KEY, name);
    setSelectedParty?.(name);
    setScreen('LedgerReport', null, name);
  };

  const onRow = (row: TreeRow) => {
    if (row.kind === 'item') {
      if (opensLedger(row.name)) openLedger(row.name);
      return;
    }
    if (row.nodeKey) {
      const key = row.nodeKey;
      setExpanded((previous) => ({ ...previous, [key]: !row.open }));
    }
  };

  // Keyboard over the rows of the tab, in page order.
  const latest = useRef({ hidden });
  latest.current = { hidden };
  useEffect(() => {
    const rowsOnPage = () => Array.from(screen.current?.querySelectorAll<HTMLElement>('[data-fa-row]') ?? []);
    const focusRowKey = (key: string) => rowsOnPage().find((row) => row.dataset.faRow === key)?.focus();
    const onKeyDown = (event: KeyboardEvent) => {
      if (isTypingTarget(event.target)) return;
      if (event.altKey && event.key === 'F1') {
        event.preventDefault();
        setDetailed((on) => !on);
        return;
      }
      const rows = rowsOnPage();
      const current = rows.findIndex((row) => row === document.activeElement);
      const ctrl = event.ctrlKey || event.metaKey;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        if (rows.length === 0) return;
        event.preventDefault();
        const last = rows.length - 1;
        const next =
          event.key === 'ArrowDown'
            ? current < 0 || current === last
              ? 0
              : current + 1
            : current <= 0
              ? last
              : current - 1;
        rows[next].focus();
      } else if (ctrl && (event.code === 'KeyR' || event.key.toLowerCase() === 'r')) {
        event.preventDefault();
        if (current < 0) return;
        const key = rows[current].dataset.faRow ?? '';
        setHidden((previous) => [...previous, key]);
        setTimeout(() => {
          const after = rowsOnPage();
          (after[current] ?? after[after.length - 1])?.focus();
        }, REFOCUS_DELAY_MS);
      } else if (ctrl && (event.code === 'KeyU' || event.key.toLowerCase() === 'u')) {
        event.preventDefault();
        const restored = latest.current.hidden[latest.current.hidden.length - 1];
        if (restored === undefined) return;
        setHidden((previous) => previous.slice(0, -1));
        setTimeout(() => focusRowKey(restored), REFOCUS_DELAY_MS);
      } else if (event.key === 'Enter' && current >= 0) {
        event.preventDefault();
        rows[current].click();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  const exportCsv = () => {
    if (!data) return;
    saveTextFile(finalAccountsFileName(tab), finalAccountsCsv(tab, data, { search, ledgers }));
  };

  if (loading) {
    return (
      <main className="screen report-screen" aria-label="FinalAccounts" ref={screen}>
        <div className="fa-state">
          <div className="fa-state-icon">⏳</div>
          <p>Computing Finances...</p>
        </div>
      </main>
    );
  }

  if (error || !data) {
    return (
      <main className="screen report-screen" aria-label="FinalAccounts" ref={screen}>
        <div className="fa-state" role="alert">
          <div className="fa-state-icon">❌ Error</div>
          <p>{error || OFFLINE_MESSAGE}</p>
          <button className="btn btn-primary" type="button" onClick={() => setScreen('Back')}>
            Go Back
          </button>
        </div>
      </main>
    );
  }

  const printTitle = tab === 'PnL' ? 'Profit & Loss Account' : tabLabel(tab, companyType);

  return (
    <main className="screen report-screen" aria-label="FinalAccounts" ref={screen}>
      <header className="screen-header no-print">
        <button className="btn btn-secondary btn-small" type="button" aria-label="Back" onClick={() => setScreen('Back')}>
          ⬅️
        </button>
        <h1 className="screen-title fa-title">
          Final Accounts <span className="tag fa-badge">Pro</span>
        </h1>
        <div className="screen-header-extra fa-header-extra">
          <span className="fa-hints">
            <span title="Use Up/Down Arrow keys to navigate">
              Navigate: <kbd className="kbd">↑ ↓</kbd>
            </span>
            <span title="Hide selected line">
              Hide: <kbd className="kbd">Ctrl + R</kbd>
            </span>
            <span title="Restore last hidden line">
              Unhide: <kbd className="kbd">Ctrl + U</kbd>
            </span>
          </span>
          <button className="btn btn-secondary btn-small" type="button" onClick={exportCsv}>
            📊 Export
          </button>
          <button className="btn btn-secondary btn-small" type="button" onClick={printPage}>
            🖨️ Print
          </button>
        </div>
      </header>
      <div className="report-body">
        <ReportTabs label="Final accounts" tabs={TABS} selected={tab} onSelect={setTab} labelOf={(id) => tabLabel(id, companyType)} />
        <div className="report-bar no-print">
          <button className="btn btn-secondary btn-small" type="button" title="Press Alt+F1" aria-pressed={detailed} onClick={() => setDetailed((on) => !on)}>
            {detailed ? 'Condensed (Alt+F1)' : 'Detailed (Alt+F1)'}
          </button>
          <div className="search">
            <input
              className="input search-input"
              type="search"
              aria-label="Search"
              placeholder="Search..."
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
          </div>
          <form
            className="range-form"
            aria-label="Period"
            onSubmit={(event) => {
              event.preventDefault();
              void load();
            }}
          >
            <input className="input" type="date" aria-label="From date" required value={range.from} onChange={(event) => setRange((r) => ({ ...r, from: event.target.value }))} />
            <span className="fa-to">TO</span>
            <input className="input" type="date" aria-label="To date" required value={range.to} onChange={(event) => setRange((r) => ({ ...r, to: event.target.value }))} />
            <button className="btn btn-primary btn-small" type="submit">
              Apply
            </button>
          </form>
        </div>
        <PrintTitle>
          <h2>{printTitle}</h2>
          <p>
            Period: {formatDate(range.from)} to {formatDate(range.to)}
          </p>
        </PrintTitle>
        <section className="fa-sheet" role="tabpanel" aria-label={tabLabel(tab, companyType)}>
          {tab === 'TrialBalance' && (
            <AccountsTree
              heading="Particulars"
              columns={{ kind: 'debitCredit', total: { label: 'Grand Total', ...trialTotals(data) } }}
              rows={rowsOf(signedTrialLines(data.trialBalance), 'TB', 'none', tab)}
              onRow={onRow}
            />
          )}
          {tab === 'PnL' && <ProfitAndLoss data={data} rowsOf={rowsOf} onRow={onRow} />}
          {tab === 'BalanceSheet' && (
            <div className="fa-columns">
              <AccountsTree
                heading="Liabilities"
                rows={rowsOf(data.balanceSheet.liabilities, 'L', 'liabilities', tab)}
                columns={{ kind: 'single', total: { label: 'Total', amount: data.balanceSheet.total } }}
                onRow={onRow}
              />
              <AccountsTree
                heading="Assets"
                rows={rowsOf(data.balanceSheet.assets, 'A', 'assets', tab)}
                columns={{ kind: 'single', total: { label: 'Total', amount: data.balanceSheet.total } }}
                onRow={onRow}
              />
            </div>
          )}
          {tab === 'CashFlow' && <CashFlowTable data={data} />}
          {tab === 'FundFlow' && (
            <div className="fa-columns">
              <AccountsTree
                heading="Sources (In)"
                rows={rowsOf(data.fundFlow.filter((line) => line.type === 'Source'), 'FFS', 'none', tab)}
                onRow={onRow}
              />
              <AccountsTree
                heading="Application (Out)"
                rows={rowsOf(data.fundFlow.filter((line) => line.type === 'Application'), 'FFA', 'none', tab)}
                onRow={onRow}
              />
            </div>
          )}
        </section>
      </div>
    </main>
  );
}

type RowsOf = (lines: readonly Record<string, unknown>[], side: SideMarker, kind: SideKind, tab: TabId) => TreeRow[];

/** The amounts of a list as the server sent them: searching and hiding leave totals alone. */
function sumOf(lines: readonly Record<string, unknown>[]): number {
  return lines.reduce((sum, line) => sum + amountValue(line.amount), 0);
}

function sideTotal(lines: readonly Record<string, unknown>[], fixed: readonly FixedLine[]): number {
  return sumOf(lines) + fixed.reduce((sum, line) => sum + line.amount, 0);
}

function ProfitAndLoss({ data, rowsOf, onRow }: { data: FinalAccountsData; rowsOf: RowsOf; onRow(row: TreeRow): void }) {
  const { grossProfit, netProfit } = data.pnl;
  const tradingLeft = rowsOf(data.pnl.trading.left, 'PL', 'debit', 'PnL');
  const tradingRight = rowsOf(data.pnl.trading.right, 'PR', 'credit', 'PnL');
  const pnlLeft = rowsOf(data.pnl.pnl.left, 'P2L', 'debit', 'PnL');
  const pnlRight = rowsOf(data.pnl.pnl.right, 'P2R', 'credit', 'PnL');
  const grossCarriedDr: FixedLine[] = grossProfit > 0 ? [{ label: 'To Gross Profit c/o', amount: grossProfit }] : [];
  const grossCarriedCr: FixedLine[] = grossProfit < 0 ? [{ label: 'By Gross Loss c/o', amount: -grossProfit }] : [];
  const grossBroughtDr: FixedLine[] = grossProfit < 0 ? [{ label: 'To Gross Loss b/d', amount: -grossProfit }] : [];
  const grossBroughtCr: FixedLine[] = grossProfit > 0 ? [{ label: 'By Gross Profit b/d', amount: grossProfit }] : [];
  const netDr: FixedLine[] = netProfit > 0 ? [{ label: 'To Net Profit', amount: netProfit }] : [];
  const netCr: FixedLine[] = netProfit < 0 ? [{ label: 'By Net Loss', amount: -netProfit }] : [];
  return (
    <div className="fa-pnl">
      <div className="fa-columns">
        <AccountsTree heading="Particulars (Dr)" rows={tradingLeft} after={grossCarriedDr} columns={{ kind: 'single', total: { label: 'Total', amount: sideTotal(data.pnl.trading.left, grossCarriedDr) } }} onRow={onRow} />
        <AccountsTree heading="Particulars (Cr)" rows={tradingRight} after={grossCarriedCr} columns={{ kind: 'single', total: { label: 'Total', amount: sideTotal(data.pnl.trading.right, grossCarriedCr) } }} onRow={onRow} />
      </div>
      <div className="fa-columns">
        <AccountsTree
          heading="Particulars (Dr)"
          rows={pnlLeft}
          before={grossBroughtDr}
          after={netDr}
          columns={{ kind: 'single', total: { label: 'Total', amount: sideTotal(data.pnl.pnl.left, [...grossBroughtDr, ...netDr]) } }}
          onRow={onRow}
        />
        <AccountsTree
          heading="Particulars (Cr)"
          rows={pnlRight}
          before={grossBroughtCr}
          after={netCr}
          columns={{ kind: 'single', total: { label: 'Total', amount: sideTotal(data.pnl.pnl.right, [...grossBroughtCr, ...netCr]) } }}
          onRow={onRow}
        />
      </div>
    </div>
  );
}

function CashFlowTable({ data }: { data: FinalAccountsData }) {
  const shown = (value: unknown) => {
    const amount = Number(value ?? 0);
    return Number.isFinite(amount) && amount > 0 ? formatIndianAmount(amount) : '';
  };
  return (
    <table className="data-table fa-table" aria-label="Cash Flow">
      <thead>
        <tr>
          <th>Particulars</th>
          <th className="num">Inflow</th>
          <th className="num">Outflow</th>
          <th className="num">Net Flow</th>
        </tr>
      </thead>
      <tbody>
        {data.cashFlow.length === 0 ? (
          <tr>
            <td className="report-status" colSpan={4}>
              No Cash Flow Data Available.
            </td>
          </tr>
        ) : (
          data.cashFlow.map((line, index) => (
            <tr key={`${String(line.activity)}-${index}`}>
              <td className="cell-main">{String(line.activity ?? '')}</td>
              <td className="num amount-in">{shown(line.inflow)}</td>
              <td className="num amount-out">{shown(line.outflow)}</td>
              <td className="num">{formatIndianAmount(line.net)}</td>
            </tr>
          ))
        )}
      </tbody>
    </table>
  );
}
