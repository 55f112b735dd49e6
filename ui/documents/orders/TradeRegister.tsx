// The register of orders or estimates: the documents of a period by type,
// searchable, printable one by one; a row opens its entry screen. The order
// register and the estimate register ("Pre-Sales Register") configure it.

import { useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { useF2DateShortcut } from '../../frame/useF2DateShortcut';
import * as calls from './tradeCalls';
import { orderRowState, registerRange, shownDocuments, storeRegisterDate, type RegisterFields } from './registerRows';
import { itemsSummary } from './tradeRecord';
import './trade.css';

export interface RegisterTab {
  type: string;
  label: string;
  /** The key that chooses the tab while the register is on screen ("s" for Alt+S); none for no key. */
  altKey?: string;
  tone: string;
  /** The entry screen a row opens. */
  screen: string;
}

export interface TradeRegisterConfig {
  family: calls.TradeFamily;
  title: string;
  fields: RegisterFields;
  tabs: readonly RegisterTab[];
  fetchLabel: string;
  storageKeys: { from: string; to: string };
  itemsHeading: string;
  numberHeading: string;
  /** Orders: the status badge and the close / reopen button. */
  showsStatus: boolean;
  printError: string;
  /** Extra buttons of the top bar (the estimates' CSV export). */
  extraActions?(rows: readonly Record<string, unknown>[], tab: RegisterTab, range: { from: string; to: string }): React.ReactNode;
}

export function TradeRegister({ config, props }: { config: TradeRegisterConfig; props: ScreenModuleProps }) {
  const { setScreen, setPrintData } = props;
  const [tab, setTab] = useState(config.tabs[0]);
  const [records, setRecords] = useState<Record<string, unknown>[]>([]);
  const [loading, setLoading] = useState(false);
  const [range, setRange] = useState(() => registerRange(config.storageKeys));
  const [search, setSearch] = useState('');
  const fromRef = useRef<HTMLInputElement>(null);
  useF2DateShortcut(fromRef);

  const load = async () => {
    setLoading(true);
    try {
      const list = calls.recordsOf(await calls.listDocuments(config.family));
      if (list) setRecords(list);
    } catch (error) {
      console.error('The register could not be loaded:', error);
    } finally {
      setLoading(false);
    }
  };

  useEffect(() => {
    void load();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const choose = (next: RegisterTab) => {
    setTab(next);
    setSearch('');
  };

  // Alt+S / Alt+P choose the tabs while the register is on screen; the
  // navigator leaves these keys to it here (see the navigator's key map).
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!event.altKey || event.ctrlKey || event.shiftKey) return;
      const next = config.tabs.find((candidate) => candidate.altKey && candidate.altKey === event.key.toLowerCase());
      if (!next) return;
      event.preventDefault();
      choose(next);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [config.tabs]);

  const rows = useMemo(
    () => shownDocuments(records, config.fields, tab.type, range, search),
    [records, config.fields, tab.type, range, search],
  );

  const print = async (number: string) => {
    setLoading(true);
    try {
      const answer = await calls.printDocument(config.family, number, tab.type);
      if (answer.success === true) {
        setPrintData?.({ invoice: answer.invoice as Record<string, unknown>, items: calls.listFromMaybeJson(answer.items) });
        setScreen('InvoicePrint', number);
      } else {
        browser.alert(String(answer.message ?? ''));
      }
    } catch {
      browser.alert(config.printError);
    } finally {
      setLoading(false);
    }
  };

  const setClosed = async (number: string, closed: boolean, question: string) => {
    if (!browser.confirm(question)) return;
    try {
      const answer = await calls.setOrderClosed(number, tab.type, closed);
      if (answer.success !== true) browser.alert(String(answer.message ?? ''));
    } catch {
      browser.alert('Error changing the order!');
    }
    await load();
  };

  const setDate = (which: 'from' | 'to', value: string) => {
    storeRegisterDate(config.storageKeys[which], value);
    setRange((current) => ({ ...current, [which]: value }));
  };

  return (
    <main className={`screen trade-register tone-${tab.tone}`} aria-label={props.screenName}>
      <header className="screen-header no-print">
        <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Back')}>
          ← Back <kbd className="kbd">ESC</kbd>
        </button>
        <h1 className="screen-title">{config.title}</h1>
        <div className="screen-header-extra">
          {config.extraActions?.(rows, tab, range)}
          <button className="btn btn-secondary btn-small" type="button" onClick={() => window.print()}>
            🖨️ Print Register
          </button>
        </div>
      </header>

      <div className="trade-filter no-print">
        <label className="trade-field">
          From Date
          <input ref={fromRef} type="date" required value={range.from} onChange={(event) => setDate('from', event.target.value)} />
        </label>
        <label className="trade-field">
          To Date
          <input type="date" required value={range.to} onChange={(event) => setDate('to', event.target.value)} />
        </label>
        <button className="btn btn-secondary" type="button" onClick={() => void load()}>
          {config.fetchLabel}
        </button>
        <input
          type="text"
          className="trade-search"
          placeholder="Search Vch No, Party, Items..."
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <div className="trade-tabs" role="tablist">
          {config.tabs.map((candidate) => (
            <button
              key={candidate.type}
              type="button"
              role="tab"
              aria-selected={candidate.type === tab.type}
              className={candidate.type === tab.type ? `trade-tab is-active tone-${candidate.tone}` : 'trade-tab'}
              onClick={() => choose(candidate)}
            >
              {candidate.label} {candidate.altKey && <kbd className="kbd">Alt+{candidate.altKey.toUpperCase()}</kbd>}
            </button>
          ))}
        </div>
      </div>

      <div className="print-only">
        <h2>{tab.type} Register</h2>
        <p>
          Period: {new Date(range.from).toLocaleDateString('en-IN')} to {new Date(range.to).toLocaleDateString('en-IN')}
        </p>
      </div>

      <table className="data-table trade-register-table">
        <thead>
          <tr>
            <th>Date</th>
            <th>{config.numberHeading}</th>
            <th>Party Name</th>
            <th>{config.itemsHeading}</th>
            {config.showsStatus && <th>Status</th>}
            <th className="num">Amount (₹)</th>
            <th className="no-print">Action</th>
          </tr>
        </thead>
        <tbody>
          {loading ? (
            <tr>
              <td colSpan={7}>⏳ Loading Records...</td>
            </tr>
          ) : rows.length === 0 ? (
            <tr>
              <td colSpan={7}>No {tab.type} found for selected dates.</td>
            </tr>
          ) : (
            rows.map((row) => {
              const number = String(row[config.fields.number] ?? '');
              const summary = itemsSummary(row.items);
              const state = config.showsStatus ? orderRowState(row, number) : null;
              return (
                <tr key={`${number}|${String(row[config.fields.date])}`} className="trade-row" onClick={() => setScreen(tab.screen, number)}>
                  <td>{formatDate(row[config.fields.date])}</td>
                  <td>{number}</td>
                  <td>{String(row.party_name ?? '')}</td>
                  <td title={summary}>{summary}</td>
                  {state && (
                    <td>
                      <span className={`trade-badge ${state.tone}`}>{state.label}</span>
                    </td>
                  )}
                  <td className="num">
                    ₹ {Number(row.total_amount ?? 0).toLocaleString('en-IN', { minimumFractionDigits: 2, maximumFractionDigits: 3 })}
                  </td>
                  <td className="no-print">
                    <button
                      className="btn btn-secondary btn-small"
                      type="button"
                      onClick={(event) => {
                        event.stopPropagation();
                        void print(number);
                      }}
                    >
                      🖨️ Print
                    </button>
                    {state?.action && (
                      <button
                        className="btn btn-secondary btn-small"
                        type="button"
                        onClick={(event) => {
                          event.stopPropagation();
                          const { closed, question } = state.action!;
                          void setClosed(number, closed, question);
                        }}
                      >
                        {state.action.label}
                      </button>
                    )}
                  </td>
                </tr>
              );
            })
          )}
        </tbody>
      </table>
    </main>
  );
}
