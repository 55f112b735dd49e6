import { useState } from 'react';
import { formatDate } from '../dates';
import { formatIndianAmount } from '../widgets/indianNumber';
import type { BusinessAlert, DashboardSummary } from './dashboardCalls';
import { taxRadarRows, taxStatusTone } from './taxRadar';
import { trendColumns } from './trendBars';

export interface OverviewProps {
  summary: DashboardSummary;
  loading: boolean;
  alerts: readonly BusinessAlert[];
  mayOpenRegisters: boolean;
  mayOpenDaybook: boolean;
  open(screen: string, party?: string): void;
}

const rupees = (value: unknown) => `₹ ${formatIndianAmount(value)}`;

function alertTone(type: string | undefined): string {
  switch (type) {
    case 'Critical':
      return 'red';
    case 'Warning':
      return 'amber';
    case 'Success':
      return 'green';
    default:
      return 'blue';
  }
}

function Alerts({ alerts }: { alerts: readonly BusinessAlert[] }) {
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  if (alerts.length === 0) return null;
  const toggle = (key: string) =>
    setExpanded((previous) => {
      const next = new Set(previous);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  return (
    <section className="dash-panel" aria-label="Business Insights">
      <h3 className="dash-panel-title">
        <span aria-hidden="true">🤖</span> AI Vizor Business Insights &amp; Alerts
      </h3>
      <div className="dash-alerts">
        {alerts.map((alert, index) => {
          const key = String(alert.id ?? index);
          const items = Array.isArray(alert.itemsList) ? alert.itemsList : [];
          const open = expanded.has(key);
          return (
            <div key={key} className={`dash-alert tone-${alertTone(alert.type)}`} role="note">
              <span className="dash-alert-icon" aria-hidden="true">
                {alert.icon}
              </span>
              <div className="dash-alert-body">
                <div className="dash-alert-title">{alert.title}</div>
                <div className="dash-alert-msg">{alert.msg}</div>
                {items.length > 0 && (
                  <button className="btn btn-link dash-alert-toggle" type="button" onClick={() => toggle(key)}>
                    {open ? '▲ Hide Items' : `▼ View ${items.length} Items`}
                  </button>
                )}
                {open && (
                  <ul className="dash-alert-items">
                    {items.map((item, itemIndex) => (
                      <li key={itemIndex}>
                        <span>{item.item_name} :</span> <strong className="mono">{item.current_stock}</strong>
                      </li>
                    ))}
                  </ul>
                )}
              </div>
            </div>
          );
        })}
      </div>
    </section>
  );
}

function FigureCard({
  icon,
  caption,
  note,
  value,
  tone,
  enabled,
  onOpen,
}: {
  icon: string;
  caption: string;
  note?: string;
  value: unknown;
  tone: string;
  enabled: boolean;
  onOpen(): void;
}) {
  return (
    <button
      className={`dash-figure tone-${tone}${enabled ? '' : ' dimmed'}`}
      type="button"
      disabled={!enabled}
      onClick={enabled ? onOpen : undefined}
      aria-label={caption}
    >
      <span className="dash-figure-icon" aria-hidden="true">
        {icon}
      </span>
      <span className="dash-figure-text">
        <span className="dash-figure-caption">
          {caption} {note && <span className="muted small">{note}</span>}
        </span>
        <span className="dash-figure-value mono">{rupees(value)}</span>
      </span>
    </button>
  );
}

function TrendChart({ monthlyTrend }: { monthlyTrend: unknown }) {
  const columns = trendColumns(monthlyTrend);
  return (
    <section className="dash-panel" aria-label="Financial Year Trend">
      <div className="dash-panel-head">
        <h3 className="dash-panel-title">📊 Financial Year Trend</h3>
        <div className="dash-legend small">
          <span className="dash-legend-dot sales" /> Sales <span className="dash-legend-dot purchase" /> Purchase
        </div>
      </div>
      <div className="dash-chart">
        <div className="dash-chart-grid" aria-hidden="true">
          {[0, 1, 2, 3, 4].map((line) => (
            <span key={line} />
          ))}
        </div>
        {columns.map((column) => (
          <div key={column.month} className="dash-chart-column" data-month={column.month}>
            <div className="dash-chart-bars">
              <span
                className="dash-bar sales"
                style={{ height: `${column.salesHeight}%` }}
                title={`₹${formatIndianAmount(column.sales)}`}
                aria-label={`Sales ${column.month}: ₹${formatIndianAmount(column.sales)}`}
              />
              <span
                className="dash-bar purchase"
                style={{ height: `${column.purchaseHeight}%` }}
                title={`₹${formatIndianAmount(column.purchase)}`}
                aria-label={`Purchase ${column.month}: ₹${formatIndianAmount(column.purchase)}`}
              />
            </div>
            <span className="dash-chart-month">{column.month}</span>
          </div>
        ))}
      </div>
    </section>
  );
}

function TaxRadar() {
  const rows = taxRadarRows(new Date());
  return (
    <section className="dash-panel" aria-label="Tax Radar">
      <div className="dash-panel-head">
        <h3 className="dash-panel-title">
          <span aria-hidden="true">⏰</span> Tax Radar
        </h3>
        <span className="dash-live">Live</span>
      </div>
      <ul className="dash-radar">
        {rows.map((row) => (
          <li key={row.name}>
            <div>
              <div className="dash-radar-name">{row.name}</div>
              <div className="muted small">{row.due}</div>
            </div>
            <span className={`dash-status tone-${taxStatusTone(row.status)}`}>{row.status}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

function RecentActivity({ summary, loading, mayOpenDaybook, open }: Pick<OverviewProps, 'summary' | 'loading' | 'mayOpenDaybook' | 'open'>) {
  const rows = summary.recentActivity;
  return (
    <section className="dash-panel dash-recent" aria-label="Recent Activity">
      <div className="dash-panel-head">
        <h3 className="dash-panel-title">Recent Activity</h3>
        {mayOpenDaybook && (
          <button className="btn btn-link small" type="button" onClick={() => open('DaybookReport')}>
            View Daybook →
          </button>
        )}
      </div>
      <table className="dash-table">
        <thead>
          <tr>
            <th>Date</th>
            <th>Vch Type</th>
            <th>Particulars</th>
            <th className="num">Amount (₹)</th>
          </tr>
        </thead>
        <tbody>
          {loading ? (
            <tr>
              <td colSpan={4} className="dash-table-note">
                Loading Data...
              </td>
            </tr>
          ) : rows.length === 0 ? (
            <tr>
              <td colSpan={4} className="dash-table-note">
                No recent entries.
              </td>
            </tr>
          ) : (
            rows.map((row, index) => (
              <tr key={index}>
                <td>{formatDate(row.date)}</td>
                <td>{row.type}</td>
                <td>
                  {row.party === 'Unknown' ? (
                    <span title="Click to view Ledger">{row.party}</span>
                  ) : (
                    <button className="btn-link dash-party" type="button" title="Click to view Ledger" onClick={() => open('LedgerReport', String(row.party ?? ''))}>
                      {row.party}
                    </button>
                  )}
                </td>
                <td className="num mono">{rupees(row.amount)}</td>
              </tr>
            ))
          )}
        </tbody>
      </table>
    </section>
  );
}

/** "📊 Financial Overview": alerts, totals, trend, balances, tax calendar, recent vouchers. */
export function Overview({ summary, loading, alerts, mayOpenRegisters, mayOpenDaybook, open }: OverviewProps) {
  return (
    <div className="dash-overview">
      <h2 className="dash-heading">
        <span aria-hidden="true">📊</span> Financial Overview
      </h2>
      <Alerts alerts={alerts} />
      <div className="dash-figures two">
        <FigureCard icon="📈" caption="Total Sales" value={summary.totalSales} tone="indigo" enabled={mayOpenRegisters} onOpen={() => open('Registers')} />
        <FigureCard icon="📉" caption="Total Purchase" value={summary.totalPurchase} tone="rose" enabled={mayOpenRegisters} onOpen={() => open('Registers')} />
      </div>
      <TrendChart monthlyTrend={summary.monthlyTrend} />
      <div className="dash-columns">
        <section className="dash-panel" aria-label="Cash & Outstanding">
          <h3 className="dash-panel-title">💼 Cash &amp; Outstanding</h3>
          <div className="dash-figures">
            <FigureCard icon="🏦" caption="Bank Accounts" value={summary.bankAccounts} tone="blue" enabled={mayOpenRegisters} onOpen={() => open('CashBankBook')} />
            <FigureCard icon="💵" caption="Cash in Hand" value={summary.cashInHand} tone="green" enabled={mayOpenRegisters} onOpen={() => open('CashBankBook')} />
            <FigureCard icon="📥" caption="Sundry Debtors" note="(Receivable)" value={summary.sundryDebtors} tone="amber" enabled={mayOpenRegisters} onOpen={() => open('OutstandingReport')} />
            <FigureCard icon="📤" caption="Sundry Creditors" note="(Payable)" value={summary.sundryCreditors} tone="rose" enabled={mayOpenRegisters} onOpen={() => open('OutstandingReport')} />
          </div>
        </section>
        <TaxRadar />
      </div>
      <RecentActivity summary={summary} loading={loading} mayOpenDaybook={mayOpenDaybook} open={open} />
    </div>
  );
}
