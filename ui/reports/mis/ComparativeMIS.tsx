import { useEffect, useMemo, useState } from 'react';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { readSession, removeSession, writeSession } from '../../frame/reports/reportSession';
import { ReportScreenFrame } from '../../frame/reports/ReportScreenFrame';
import { activeCompanyId, callServer } from '../../frame/serverCalls';
import { csvFileName, saveTextFile } from '../../frame/widgets/csvDownload';
import { GroupedBars } from '../../frame/widgets/GroupedBars';
import {
  MIS_MONTHS,
  MIS_PARAMETERS,
  MIS_YEAR_CHOICES,
  misAmount,
  misCsv,
  misDrill,
  misRange,
  misTrend,
  misValue,
  misYears,
  type MisData,
  type MisParameter,
  type MisTab,
} from './misModel';
import './mis.css';

const TAB_KEY = 'erp_mis_active_tab';
const TYPE_KEY = 'erp_mis_selected_type';
const YEARS_KEY = 'erp_mis_year_filter';
const OFFLINE = '⚠️ The accounting server (backend) is offline. Please check that it is running.';

function remembered<T extends string>(key: string, allowed: readonly T[], fallback: T): T {
  const value = readSession(key);
  return allowed.includes(value as T) ? (value as T) : fallback;
}

interface MisAnswer {
  data: MisData | null;
  fys: string[];
}

/** Key figures of every financial year side by side, and one figure month by month, as table and chart. */
export function ComparativeMIS({ setScreen }: ScreenModuleProps) {
  const [tab, setTab] = useState<MisTab>(() => remembered(TAB_KEY, ['Matrix', 'YoY'] as const, 'Matrix'));
  const [parameterId, setParameterId] = useState(() =>
    remembered(TYPE_KEY, MIS_PARAMETERS.map((entry) => entry.id), 'Sales'),
  );
  const [yearChoice, setYearChoice] = useState<string>(() =>
    remembered<string>(YEARS_KEY, MIS_YEAR_CHOICES.map((choice) => choice.value), '10'),
  );
  const [answer, setAnswer] = useState<MisAnswer>({ data: null, fys: [] });
  const [loading, setLoading] = useState(true);
  const [fullScreen, setFullScreen] = useState(false);

  useEffect(() => writeSession(TAB_KEY, tab), [tab]);
  useEffect(() => writeSession(TYPE_KEY, parameterId), [parameterId]);
  useEffect(() => writeSession(YEARS_KEY, yearChoice), [yearChoice]);

  useEffect(() => {
    let live = true;
    callServer('/api/reports/comparative-mis', { method: 'POST', body: { company_id: activeCompanyId() } })
      .then((reply) => {
        if (!live) return;
        if (!reply.success) {
          window.alert(reply.message);
          return;
        }
        const fys = Array.isArray(reply.body.fys) ? reply.body.fys.map(String) : [];
        setAnswer({ data: reply.data && typeof reply.data === 'object' ? (reply.data as MisData) : null, fys });
      })
      .catch(() => {
        if (live) window.alert(OFFLINE);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, []);

  const years = useMemo(() => misYears(answer.fys, yearChoice, new Date()), [answer.fys, yearChoice]);
  const parameter = MIS_PARAMETERS.find((entry) => entry.id === parameterId) ?? MIS_PARAMETERS[0];
  const value = (id: string, year: string, key: string) => misValue(answer.data, id, year, key);

  const openDaybook = (target: MisParameter, range: { from: string; to: string }) => {
    const keys = misDrill(target, range);
    if (!keys) return;
    for (const [key, stored] of Object.entries(keys)) {
      if (stored === null) removeSession(key);
      else writeSession(key, stored);
    }
    setScreen('DaybookReport');
  };

  const exportCsv = () => {
    saveTextFile(csvFileName(`MIS_${tab === 'Matrix' ? 'Business_Matrix' : `${parameter.id.replace(/ /g, '_')}_Monthly`}.csv`), misCsv(answer.data, years, tab, parameter.id));
  };

  const cell = (target: MisParameter, year: string, amount: number, title: string, monthIndex?: number) =>
    amount > 0 && target.drill !== null ? (
      <button className="row-link" type="button" title={title} onClick={() => openDaybook(target, misRange(year, monthIndex))}>
        {misAmount(amount)}
      </button>
    ) : (
      misAmount(amount)
    );

  if (loading) {
    return (
      <main className="screen report-screen" aria-label="ComparativeMIS">
        <p className="report-status mis-loading">
          <span aria-hidden="true">📊</span> Compiling Analytics...
        </p>
      </main>
    );
  }

  const chartSeries = years.map((year) => `FY ${year}`);
  const chartGroups =
    tab === 'Matrix'
      ? MIS_PARAMETERS.map((entry) => ({ label: entry.id, values: years.map((year) => value(entry.id, year, 'total')) }))
      : MIS_MONTHS.map((month) => ({ label: month, values: years.map((year) => value(parameter.id, year, month)) }));
  const growth = (values: number[]) => (values.length < 2 ? '-' : misTrend(values[values.length - 1], values[values.length - 2]));

  return (
    <ReportScreenFrame
      name="ComparativeMIS"
      title="📈 CEO MIS Dashboard"
      onBack={() => setScreen('Back')}
      onExport={exportCsv}
      fullScreen={fullScreen}
      setFullScreen={setFullScreen}
    >
      <div className="report-bar no-print">
        <div className="view-switch" role="group" aria-label="View">
          <button className="btn view-switch-option" type="button" aria-pressed={tab === 'Matrix'} onClick={() => setTab('Matrix')}>
            📊 Business Matrix
          </button>
          <button className="btn view-switch-option" type="button" aria-pressed={tab === 'YoY'} onClick={() => setTab('YoY')}>
            🗓️ Month-wise YoY
          </button>
        </div>
        <label>
          Show Years:{' '}
          <select className="input input-compact" value={yearChoice} onChange={(event) => setYearChoice(event.target.value)}>
            {MIS_YEAR_CHOICES.map((choice) => (
              <option key={choice.value} value={choice.value}>
                {choice.label}
              </option>
            ))}
          </select>
        </label>
        {tab === 'YoY' && (
          <label>
            Parameter:{' '}
            <select className="input input-compact" value={parameter.id} onChange={(event) => setParameterId(event.target.value)}>
              {MIS_PARAMETERS.map((entry) => (
                <option key={entry.id} value={entry.id}>
                  {entry.label}
                </option>
              ))}
            </select>
          </label>
        )}
      </div>
      <GroupedBars
        label={tab === 'Matrix' ? 'Yearly comparison chart' : `Month-wise chart: ${parameter.id}`}
        series={chartSeries}
        groups={chartGroups}
      />
      {tab === 'Matrix' ? (
        <section aria-label="Core Financial Matrix">
          <h2 className="mis-heading">
            Core Financial Matrix <span className="muted small">{`Showing: ${years.length} Years`}</span>
          </h2>
          <div className="report-table-scroll">
            <table className="data-table report-table">
              <thead>
                <tr>
                  <th>Particulars</th>
                  {years.map((year) => (
                    <th key={year} className="num">{`FY ${year}`}</th>
                  ))}
                  <th className="num">Recent Trend</th>
                </tr>
              </thead>
              <tbody>
                {MIS_PARAMETERS.map((entry) => {
                  const totals = years.map((year) => value(entry.id, year, 'total'));
                  return (
                    <tr key={entry.id} className="data-row">
                      <td className="cell-main">{entry.label}</td>
                      {years.map((year, index) => (
                        <td key={year} className="num">
                          {cell(entry, year, totals[index], 'Click to view Register')}
                        </td>
                      ))}
                      <td className="num">{totals.length < 2 ? 'N/A' : misTrend(totals[totals.length - 1], totals[totals.length - 2])}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
        </section>
      ) : (
        <section aria-label="Month-wise Trend">
          <h2 className="mis-heading">{`Month-wise Trend: ${parameter.id}`}</h2>
          <div className="report-table-scroll">
            <table className="data-table report-table">
              <thead>
                <tr>
                  <th>Month</th>
                  {years.map((year) => (
                    <th key={year} className="num">{`FY ${year}`}</th>
                  ))}
                  <th className="num">YoY Growth</th>
                </tr>
              </thead>
              <tbody>
                {MIS_MONTHS.map((month, monthIndex) => {
                  const values = years.map((year) => value(parameter.id, year, month));
                  return (
                    <tr key={month} className="data-row">
                      <td className="cell-main">{month}</td>
                      {years.map((year, index) => (
                        <td key={year} className="num">
                          {cell(parameter, year, values[index], 'Click to view Vouchers', monthIndex)}
                        </td>
                      ))}
                      <td className="num">{growth(values)}</td>
                    </tr>
                  );
                })}
              </tbody>
              <tfoot>
                <tr>
                  <td>Grand Total:</td>
                  {years.map((year) => (
                    <td key={year} className="num">
                      {'₹ '}
                      {cell(parameter, year, value(parameter.id, year, 'total'), 'Click to view Register')}
                    </td>
                  ))}
                  <td className="num">{growth(years.map((year) => value(parameter.id, year, 'total')))}</td>
                </tr>
              </tfoot>
            </table>
          </div>
        </section>
      )}
    </ReportScreenFrame>
  );
}
