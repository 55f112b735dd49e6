import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { financialYearContaining, formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { indianAmount } from '../../frame/reports/reportFormat';
import { FullScreenExit, PrintTitle, printPage, RangeForm } from '../../frame/reports/ReportControls';
import { useReportRowNavigation } from '../../frame/reports/reportRowNavigation';
import { readSession, SHARED_FROM_KEY, SHARED_TO_KEY, writeSession } from '../../frame/reports/reportSession';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { usePrinting, VirtualTable, type VirtualTableHandle } from '../../frame/reports/VirtualTable';
import '../../frame/reports/reports.css';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import './groupStatement.css';
import { loadGroupNames, loadGroupStatement } from './groupStatementCalls';
import {
  groupCsv,
  groupCsvFileName,
  keptSummary,
  matchingGroups,
  summaryTotals,
  voucherTotals,
  type GroupView,
  type SummaryLine,
  type VoucherLine,
} from './groupStatementModel';

const GROUP_KEY = 'erp_group_name';
const FROM_KEY = 'erp_group_from';
const TO_KEY = 'erp_group_to';
const SCROLL_MARGIN = 40;

function initialRange(): { from: string; to: string } {
  const from = readSession(FROM_KEY);
  const to = readSession(TO_KEY);
  if (from && to) return { from, to };
  return { from: financialYearContaining().from, to: toIsoDate(new Date()) };
}

const shownAmount = (value: unknown) => (Number(value) > 0 ? indianAmount(Number(value)) : '-');

/** One account group for a range: its ledgers' closing balances, or every voucher line of them. */
export function GroupStatement({ setScreen, activeCompany, activeHub, setSelectedParty }: ScreenModuleProps) {
  const companyId = activeCompany?.company_id ?? 1;
  const [group, setGroup] = useState(() => readSession(GROUP_KEY) ?? '');
  const [groupNames, setGroupNames] = useState<string[]>([]);
  const [range, setRange] = useState(initialRange);
  const [view, setView] = useState<GroupView>('Summary');
  const [summary, setSummary] = useState<SummaryLine[]>([]);
  const [vouchers, setVouchers] = useState<VoucherLine[]>([]);
  const [loading, setLoading] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [typed, setTyped] = useState('');
  const [selected, setSelected] = useState(-1);
  const [fullScreen, setFullScreen] = useState(false);
  const printing = usePrinting();
  const table = useRef<VirtualTableHandle>(null);
  const picker = useRef<HTMLDivElement>(null);
  const latestRequest = useRef(0);

  useEffect(() => {
    let current = true;
    loadGroupNames(companyId)
      .then((names) => current && setGroupNames(names ?? []))
      .catch((error: unknown) => console.error('Group list failed:', error));
    return () => {
      current = false;
    };
  }, [companyId]);

  const changeRange = (next: { from: string; to: string }) => {
    setRange(next);
    writeSession(FROM_KEY, next.from);
    writeSession(TO_KEY, next.to);
  };

  const hubId = activeHub ? activeHub.hub_id : 'ALL';
  const load = useCallback(
    async (name: string, wanted: { from: string; to: string }) => {
      if (!name) {
        browser.alert('⚠️ कृपया पहले एक Group चुनें!');
        return;
      }
      const request = ++latestRequest.current;
      setLoading(true);
      setSelected(-1);
      try {
        const answer = await loadGroupStatement({ companyId, group: name, from: wanted.from, to: wanted.to, hubId });
        if (request !== latestRequest.current) return;
        if (answer.success) {
          setSummary(keptSummary(answer.summary));
          setVouchers(answer.vouchers);
        } else {
          browser.alert(`❌ Error: ${answer.message}`);
          setSummary([]);
          setVouchers([]);
        }
      } catch (error) {
        if (request !== latestRequest.current) return;
        console.error('Group statement failed:', error);
        setSummary([]);
        setVouchers([]);
      } finally {
        if (request === latestRequest.current) setLoading(false);
      }
    },
    [companyId, hubId],
  );

  const opening = useRef({ group, range });
  useEffect(() => {
    if (opening.current.group) void load(opening.current.group, opening.current.range);
  }, [load]);

  useEffect(() => {
    if (!pickerOpen) return;
    const close = (event: MouseEvent) => {
      if (picker.current && !picker.current.contains(event.target as Node)) setPickerOpen(false);
    };
    document.addEventListener('mousedown', close);
    return () => document.removeEventListener('mousedown', close);
  }, [pickerOpen]);

  const pickGroup = (name: string) => {
    setGroup(name);
    writeSession(GROUP_KEY, name);
    setPickerOpen(false);
    void load(name, range);
  };

  const openSummaryLine = (line: SummaryLine | undefined) => {
    if (!line?.ledger_name) return;
    // The statement opens with this screen's range.
    writeSession(SHARED_FROM_KEY, range.from);
    writeSession(SHARED_TO_KEY, range.to);
    setSelectedParty?.(line.ledger_name);
    setScreen('LedgerReport');
  };
  const openVoucherLine = (line: VoucherLine | undefined) => {
    const target = line && voucherDrillDown(line);
    if (target) setScreen(target.screen, target.reference);
  };

  const count = view === 'Summary' ? summary.length : vouchers.length;
  useReportRowNavigation({
    linesActive: true,
    count,
    selected,
    setSelected,
    fullScreen,
    exitFullScreen: () => setFullScreen(false),
    onHide: () => undefined,
    onUnhideAll: () => undefined,
    onOpen: (index) => (view === 'Summary' ? openSummaryLine(summary[index]) : openVoucherLine(vouchers[index])),
    scrollToLine: (index) => table.current?.scrollToLine(index, SCROLL_MARGIN),
  });

  const chooseView = (next: GroupView) => {
    setView(next);
    setSelected(-1);
  };

  const exportCsv = () => {
    if (count === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile(groupCsvFileName(group, view), groupCsv(group, view, range, summary, vouchers));
  };

  const shownGroups = useMemo(() => matchingGroups(groupNames, typed), [groupNames, typed]);
  const sums = summaryTotals(summary);
  const voucherSums = voucherTotals(vouchers);
  const rowProps = (index: number, onOpen: () => void) => ({
    className: index === selected ? 'data-row is-selected' : 'data-row',
    'aria-selected': index === selected,
    onMouseEnter: () => setSelected(index),
    onClick: onOpen,
  });
  const empty = (columns: number) => (
    <tr className="no-print">
      <td className="report-status" colSpan={columns}>
        {loading ? 'Loading Data...' : `No data found for ${group || 'this group'}.`}
      </td>
    </tr>
  );

  return (
    <main className={`screen report-screen${fullScreen ? ' is-full-screen' : ''}`} aria-label="GroupStatement">
      {!fullScreen && (
        <header className="screen-header no-print">
          <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Back')}>
            ← Back
          </button>
          <h1 className="screen-title">📁 Group Statement</h1>
          <div className="screen-header-extra">
            <button className="btn btn-secondary btn-small" type="button" onClick={() => setFullScreen(true)}>
              ⛶ Full Screen
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={exportCsv}>
              📊 Export
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={printPage}>
              🖨️ Print
            </button>
          </div>
        </header>
      )}
      {fullScreen && <FullScreenExit onExit={() => setFullScreen(false)} />}
      <div className="report-body">
        {!fullScreen && (
          <div className="report-bar no-print">
            <div className="search group-picker" ref={picker}>
              <label>
                Group{' '}
                <input
                  className="input search-input"
                  aria-label="Group"
                  placeholder="Search Group..."
                  value={pickerOpen ? typed : group}
                  onFocus={() => {
                    setTyped(group);
                    setPickerOpen(true);
                  }}
                  onChange={(event) => setTyped(event.target.value)}
                />
              </label>
              {pickerOpen && (
                <ul className="suggestion-list" role="listbox" aria-label="Groups">
                  {groupNames.length === 0 ? (
                    <li>⏳ Loading Groups...</li>
                  ) : shownGroups.length === 0 ? (
                    <li>❌ No Group Found</li>
                  ) : (
                    shownGroups.map((name) => (
                      <li
                        key={name}
                        role="option"
                        aria-selected={name === group}
                        onMouseDown={(event) => {
                          event.preventDefault();
                          pickGroup(name);
                        }}
                      >
                        📁 {name}
                      </li>
                    ))
                  )}
                </ul>
              )}
            </div>
            <RangeForm
              fromLabel=""
              toLabel="TO"
              submitLabel="View"
              fromDate={range.from}
              toDate={range.to}
              onFromDate={(from) => changeRange({ ...range, from })}
              onToDate={(to) => changeRange({ ...range, to })}
              loading={loading}
              onSubmit={() => void load(group, range)}
            />
            <div className="view-switch" role="group" aria-label="View">
              {(
                [
                  ['Summary', '📊 Group Summary'],
                  ['Vouchers', '🧾 Group Vouchers'],
                ] as const
              ).map(([option, label]) => (
                <button
                  key={option}
                  className="btn view-switch-option"
                  type="button"
                  aria-pressed={view === option}
                  onClick={() => chooseView(option)}
                >
                  {label}
                </button>
              ))}
            </div>
          </div>
        )}
        <PrintTitle>
          <h2>
            {group || 'Group'} - {view}
          </h2>
          <p>
            Period: {formatDate(range.from)} to {formatDate(range.to)}
          </p>
        </PrintTitle>
        {view === 'Summary' ? (
          <VirtualTable
            label="Group summary"
            handle={table}
            rows={summary}
            columns={3}
            renderAll={printing}
            rowKey={(line, index) => `${line.ledger_name ?? ''}-${index}`}
            head={
              <tr>
                <th>#</th>
                <th>Party / Ledger Name</th>
                <th className="num">Closing Balance</th>
              </tr>
            }
            placeholder={empty(3)}
            renderRow={(line, index, place) => (
              <tr key={`${line.ledger_name ?? ''}-${index}`} {...place} {...rowProps(index, () => openSummaryLine(line))}>
                <td className="num">{index + 1}</td>
                <td className="cell-main">📁 {line.ledger_name}</td>
                <td className="num">
                  {indianAmount(Math.abs(Number(line.closing ?? 0)))} {line.bal_type}
                </td>
              </tr>
            )}
            foot={
              loading ? undefined : (
                <tr>
                  <td colSpan={2}>Grand Total:</td>
                  <td className="num">
                    ₹ {indianAmount(Math.abs(sums.closing))} {sums.closing < 0 ? 'Cr' : 'Dr'}
                  </td>
                </tr>
              )
            }
          />
        ) : (
          <VirtualTable
            label="Group vouchers"
            handle={table}
            rows={vouchers}
            columns={6}
            renderAll={printing}
            rowKey={(line, index) => `${line.unique_id ?? ''}-${line.particulars ?? ''}-${index}`}
            head={
              <tr>
                <th>Date</th>
                <th>Vch Type</th>
                <th>Vch No.</th>
                <th>Particulars (Ledger)</th>
                <th className="num">Debit (₹)</th>
                <th className="num">Credit (₹)</th>
              </tr>
            }
            placeholder={empty(6)}
            renderRow={(line, index, place) => (
              <tr key={`${line.unique_id ?? ''}-${index}`} {...place} {...rowProps(index, () => openVoucherLine(line))}>
                <td className="mono">{formatDate(line.vch_date, '-')}</td>
                <td>{line.vch_type}</td>
                <td className="mono">{line.vch_no}</td>
                <td className="cell-main">{line.particulars}</td>
                <td className="num amount-in">{shownAmount(line.dr)}</td>
                <td className="num amount-out">{shownAmount(line.cr)}</td>
              </tr>
            )}
            foot={
              loading ? undefined : (
                <tr>
                  <td colSpan={4}>Grand Total:</td>
                  <td className="num">₹ {indianAmount(voucherSums.dr)}</td>
                  <td className="num">₹ {indianAmount(voucherSums.cr)}</td>
                </tr>
              )
            }
          />
        )}
      </div>
    </main>
  );
}
