import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { AddVoucherButton } from '../../frame/dashboard/AddVoucherButton';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { isSummaryPeriod, type SummaryBucket, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { formatDate } from '../../frame/dates';
import { PeriodSummaryTable } from '../../frame/reports/PeriodSummaryTable';
import { FullScreenExit, PeriodChoice, PrintTitle, printPage, RangeForm, ViewSwitch } from '../../frame/reports/ReportControls';
import { useReportRowNavigation } from '../../frame/reports/reportRowNavigation';
import { chooseRange, forgetSharedRange, readSession, removeSession, SHARED_PARTY_KEY, takeSession, writeSession } from '../../frame/reports/reportSession';
import { usePrinting, VirtualTable, type VirtualTableHandle } from '../../frame/reports/VirtualTable';
import '../../frame/reports/reports.css';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { loadLedgerList, loadLetterhead, loadStatement, sendStatement, type CompanyLetterhead } from './ledgerCalls';
import {
  balanceTone,
  coloursReversed,
  counterAccount,
  findLedger,
  normaliseDate,
  resolveParty,
  sendingBody,
  shownDate,
  statementCsv,
  statementDrillDown,
  statementFileName,
  statementRows,
  statementSummary,
  statementTotals,
  summaryCsv,
  summaryFileName,
  toneOf,
  type LedgerEntry,
  type StatementLine,
  type StatementRow,
} from './ledgerStatement';
import { PartyPicker } from './PartyPicker';
import './ledgerReport.css';

const PARTY_KEY = 'erp_ledger_party';
const FROM_KEY = 'erp_ledger_from';
const TO_KEY = 'erp_ledger_to';
const SCROLL_MARGIN = 40;
const COLUMNS = 7;
const NO_PARTY = 'PARTY NAME';
const SERVER_FAILED = '❌ Server Connection Failed!';

interface Range {
  from: string;
  to: string;
}

/**
 * The statement of one account for a range: opening, every voucher with its
 * counter-account and the balance carried through the shown lines, and the
 * closing; or the same lines totalled by period. Prints on the company's
 * letterhead and goes to the party by WhatsApp or e-mail.
 */
export function LedgerReport({
  setScreen,
  fromDate = '',
  setFromDate,
  toDate = '',
  setToDate,
  selectedParty = '',
  setSelectedParty,
  reportView = 'Monthly',
  setReportView,
}: ScreenModuleProps) {
  // What the screen opens with is chosen once: the one-shot keys are read here and removed after.
  const [opening] = useState(() => ({
    party: readSession(SHARED_PARTY_KEY) || selectedParty || readSession(PARTY_KEY) || '',
    range: chooseRange(FROM_KEY, TO_KEY, { from: fromDate, to: toDate }),
  }));
  const [ledgers, setLedgers] = useState<LedgerEntry[]>([]);
  const [letterhead, setLetterhead] = useState<CompanyLetterhead | null>(null);
  const [lines, setLines] = useState<StatementLine[]>([]);
  const [shownParty, setShownParty] = useState(opening.party || NO_PARTY);
  // A name typed that no loaded ledger has: View loads it by name, but it
  // becomes the navigator's party (and is remembered) only once it loads.
  const [typedParty, setTypedParty] = useState('');
  const [loading, setLoading] = useState(false);
  const [search, setSearch] = useState('');
  const [period, setPeriod] = useState<SummaryPeriod>(isSummaryPeriod(reportView) ? reportView : 'Monthly');
  const [selected, setSelected] = useState(-1);
  const [hidden, setHidden] = useState<ReadonlySet<number>>(new Set());
  const [fullScreen, setFullScreen] = useState(false);
  const [sending, setSending] = useState<{ whatsapp: boolean; email: boolean }>({ whatsapp: false, email: false });
  const printing = usePrinting();
  const table = useRef<VirtualTableHandle>(null);

  const ledgersNow = useRef(ledgers);
  ledgersNow.current = ledgers;
  const setSelectedPartyNow = useRef(setSelectedParty);
  setSelectedPartyNow.current = setSelectedParty;
  const shownPartyNow = useRef(opening.party);
  const rangeNow = useRef<Range>({ from: fromDate, to: toDate });
  rangeNow.current = { from: fromDate, to: toDate };
  const latestRequest = useRef(0);

  const detailedView = reportView === 'Detailed';

  const setRange = (range: Range) => {
    setFromDate?.(range.from);
    setToDate?.(range.to);
    writeSession(FROM_KEY, range.from);
    writeSession(TO_KEY, range.to);
  };

  const loadLedgerStatement = useCallback(async (party: string, range: Range) => {
    if (party.trim() === '') {
      browser.alert('Please select a Party!');
      return;
    }
    const request = ++latestRequest.current;
    setLoading(true);
    setHidden(new Set());
    setSelected(-1);
    const resolved = resolveParty(party, ledgersNow.current);
    try {
      const answer = await loadStatement({
        partyName: resolved.name,
        ledgerId: resolved.ledgerId,
        from: normaliseDate(range.from),
        to: normaliseDate(range.to),
      });
      if (request !== latestRequest.current) return;
      if (answer.success) {
        setLines(answer.lines);
        shownPartyNow.current = resolved.name;
        setShownParty(resolved.name);
        setTypedParty('');
        setSelectedPartyNow.current?.(resolved.name);
        // Only a party that loads is remembered for the next opening.
        writeSession(PARTY_KEY, resolved.name);
      } else {
        browser.alert(answer.message);
        setLines([]);
        // A party the server does not know is not shown as the statement's, nor opened again.
        if (readSession(PARTY_KEY) === resolved.name) removeSession(PARTY_KEY);
        if (shownPartyNow.current === resolved.name || shownPartyNow.current === party) {
          shownPartyNow.current = '';
          setShownParty(NO_PARTY);
        }
      }
    } catch (error) {
      console.error('DEBUG ERROR:', error);
    } finally {
      if (request === latestRequest.current) setLoading(false);
    }
  }, []);

  // Opening: the party and range chosen above become the navigator's; the
  // letterhead and the ledger list are asked for; a known party loads at once.
  useEffect(() => {
    const { party, range } = opening;
    if (party) setSelectedParty?.(party);
    setRange(range);
    takeSession(SHARED_PARTY_KEY);
    forgetSharedRange();
    loadLetterhead()
      .then((found) => found && setLetterhead(found))
      .catch((error: unknown) => console.error('company profile could not be loaded', error));
    loadLedgerList()
      .then((found) => found && setLedgers(found))
      .catch((error: unknown) => console.error('ledger list could not be loaded', error));
    if (party) void loadLedgerStatement(party, range);
    // Runs once per opening; the navigator's setters never change.
  }, [opening, loadLedgerStatement]);

  // Another screen (or a click on a counter-account) named a new party: show
  // it. Back through the navigator brings the previous party back the same way.
  // The party the navigator held when the screen opened is not such a change:
  // the opening above has already chosen what to show.
  //
  // A screen opened from the menu sits on the stack without a party, so Back
  // from a counter-account hands it an empty party; the parties shown before
  // each counter-account jump are kept here to know which one to go back to.
  const [partyAtOpening] = useState(selectedParty);
  const partyChanged = useRef(false);
  const partyTrail = useRef<string[]>([]);
  useEffect(() => {
    if (!partyChanged.current && selectedParty === partyAtOpening) return;
    partyChanged.current = true;
    const trail = partyTrail.current;
    if (selectedParty === '' && trail.length > 0) {
      setSelectedParty?.(trail[trail.length - 1]);
      return;
    }
    if (trail.length > 0 && trail[trail.length - 1] === selectedParty) trail.pop();
    if (selectedParty) setTypedParty('');
    if (selectedParty && selectedParty !== shownPartyNow.current) void loadLedgerStatement(selectedParty, rangeNow.current);
  }, [selectedParty, partyAtOpening, setSelectedParty, loadLedgerStatement]);

  const openCounterAccount = (name: string) => {
    partyTrail.current.push(shownPartyNow.current);
    setScreen('LedgerReport', null, name);
  };

  const rows = useMemo(() => statementRows(lines, search, hidden), [lines, search, hidden]);
  const totals = statementTotals(rows);
  const buckets = useMemo(() => statementSummary(lines, period), [lines, period]);
  const reversed = coloursReversed(shownParty);

  const showView = (view: 'Detailed' | 'Summary') => {
    setReportView?.(view === 'Detailed' ? 'Detailed' : period);
  };

  const openVoucher = (row: StatementRow | undefined) => {
    const target = row && statementDrillDown(row);
    if (target) setScreen(target.screen, target.reference);
  };

  useReportRowNavigation({
    linesActive: detailedView,
    count: rows.length,
    selected,
    setSelected,
    fullScreen,
    exitFullScreen: () => setFullScreen(false),
    onHide: (index) => setHidden((previous) => new Set(previous).add(rows[index].rowId)),
    onUnhideAll: () => setHidden(new Set()),
    onOpen: (index) => openVoucher(rows[index]),
    scrollToLine: (index) => table.current?.scrollToLine(index, SCROLL_MARGIN),
  });

  const view = () => {
    setReportView?.('Detailed');
    void loadLedgerStatement(typedParty || selectedParty, { from: fromDate, to: toDate });
  };

  const pickParty = (name: string) => {
    const ledger = findLedger(name, ledgers);
    if (!ledger || ledger.ledger_name === undefined) {
      setTypedParty(name);
      return;
    }
    const chosen = String(ledger.ledger_name);
    setTypedParty('');
    shownPartyNow.current = chosen;
    setShownParty(chosen);
    setSelectedParty?.(chosen);
  };

  const openBucket = (bucket: SummaryBucket) => {
    const range = { from: bucket.firstDate, to: bucket.lastDate };
    setRange(range);
    setSearch('');
    setReportView?.('Detailed');
    void loadLedgerStatement(shownPartyNow.current || selectedParty, range);
  };

  const exportCsv = () => {
    const range = { from: fromDate, to: toDate };
    if (detailedView) {
      if (rows.length === 0) return browser.alert('No data to export!');
      saveTextFile(statementFileName(shownParty), statementCsv(rows, shownParty, range));
    } else {
      if (buckets.length === 0) return browser.alert('No data to export!');
      saveTextFile(summaryFileName(shownParty), summaryCsv(buckets, period, shownParty, range));
    }
  };

  const ledgerOfShownParty = () => ledgers.find((ledger) => ledger.ledger_name === shownParty);

  const send = async (channel: 'whatsapp' | 'email', address: Record<string, string>) => {
    setSending((previous) => ({ ...previous, [channel]: true }));
    try {
      const answer = await sendStatement(channel, {
        ...sendingBody({ ledgerId: ledgerOfShownParty()?.ledger_id ?? null, party: shownParty, rows, range: { from: fromDate, to: toDate } }),
        ...address,
      });
      if (!answer.success) browser.alert(`❌ Error: ${answer.message}`);
      else browser.alert(channel === 'email' ? `📧 ${answer.message}` : answer.message);
    } catch {
      browser.alert(SERVER_FAILED);
    } finally {
      setSending((previous) => ({ ...previous, [channel]: false }));
    }
  };

  const sendWhatsApp = () => {
    if (rows.length === 0) return browser.alert('No transactions found to send!');
    if (!browser.confirm(`📱 Do you want to send the Ledger Statement to ${shownParty} on WhatsApp?`)) return;
    const ledger = ledgerOfShownParty();
    let phone = ledger?.mobile_no ? String(ledger.mobile_no) : '';
    if (!phone) {
      phone = browser.prompt("Please enter Party's Mobile Number (with country code, e.g. 919876543210):") ?? '';
      if (!phone) return;
      // Asked once: the number stays with the loaded ledger while the screen is open.
      if (ledger) setLedgers((list) => list.map((entry) => (entry === ledger ? { ...entry, mobile_no: phone } : entry)));
    }
    void send('whatsapp', { phone });
  };

  const sendEmail = () => {
    if (rows.length === 0) return browser.alert('No transactions found to send!');
    let email = ledgerOfShownParty()?.email ? String(ledgerOfShownParty()?.email) : '';
    if (!email) {
      email = browser.prompt(`📧 No Email found for ${shownParty} in Ledger Master.\n\nPlease enter Email Address manually:`) ?? '';
      if (!email) return;
    } else if (!browser.confirm(`📧 Do you want to send the Ledger Statement to ${shownParty} at [ ${email} ] ?`)) {
      return;
    }
    void send('email', { email });
  };

  const back = () => {
    if (detailedView) showView('Summary');
    else setScreen('Back');
  };

  const partyLedger = ledgerOfShownParty();
  const rangeLine = `${formatDate(fromDate)} to ${formatDate(toDate)}`;

  return (
    <main className={`screen report-screen${fullScreen ? ' is-full-screen' : ''}`} aria-label="LedgerReport">
      {!fullScreen && (
        <header className="screen-header no-print">
          <button className="btn btn-secondary btn-small" type="button" onClick={back}>
            ← Back
          </button>
          <h1 className="screen-title">Ledger Statement</h1>
          <div className="screen-header-extra">
            <AddVoucherButton setScreen={setScreen} />
            <button className="btn btn-secondary btn-small btn-wa" type="button" disabled={sending.whatsapp} onClick={sendWhatsApp}>
              {sending.whatsapp ? '⏳...' : '📱 WA'}
            </button>
            <button className="btn btn-secondary btn-small" type="button" disabled={sending.email} onClick={sendEmail}>
              {sending.email ? '⏳...' : '📧 Email'}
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
            <PartyPicker party={typedParty || selectedParty} ledgers={ledgers} onPick={pickParty} />
            <RangeForm
              fromLabel="From"
              toLabel="To"
              submitLabel="View"
              fromDate={fromDate}
              toDate={toDate}
              onFromDate={(date) => setRange({ from: date, to: toDate })}
              onToDate={(date) => setRange({ from: fromDate, to: date })}
              loading={loading}
              onSubmit={view}
            />
            <ViewSwitch view={detailedView ? 'Detailed' : 'Summary'} onView={showView} />
            {detailedView ? (
              <div className="search">
                <input
                  className="input search-input"
                  type="search"
                  aria-label="Search"
                  placeholder="Search Amt, Vch No..."
                  value={search}
                  onChange={(event) => {
                    setSearch(event.target.value);
                    setSelected(-1);
                  }}
                />
              </div>
            ) : (
              <PeriodChoice
                period={period}
                onPeriod={(next) => {
                  setPeriod(next);
                  setReportView?.(next);
                }}
              />
            )}
            <button className="btn btn-secondary btn-small" type="button" onClick={() => setFullScreen(true)}>
              ⛶ Full Screen
            </button>
          </div>
        )}
        <PrintTitle>
          <h2>{letterhead?.company_name || 'COMPANY NAME'}</h2>
          <p>{letterheadAddress(letterhead)}</p>
          <p>GSTIN/UIN: {letterhead?.gstin || '-'}</p>
          <h2 className="print-party">{shownParty}</h2>
          <p>{[partyLedger?.city, partyLedger?.pincode].filter(Boolean).join(' - ')}</p>
          <p>
            {formatDate(fromDate)} to {formatDate(toDate)}
          </p>
        </PrintTitle>
        <div className="report-caption no-print">
          <h2 className="report-caption-title">{shownParty}</h2>
          <span className="muted small">Ledger Account from {rangeLine}</span>
        </div>
        {detailedView ? (
          <VirtualTable
            label="Ledger statement"
            handle={table}
            rows={rows}
            columns={COLUMNS}
            renderAll={printing}
            rowKey={(row) => row.rowId}
            head={
              <tr>
                <th>Date</th>
                <th>Particulars</th>
                <th>Vch Type</th>
                <th>Vch No.</th>
                <th className="num">Debit (₹)</th>
                <th className="num">Credit (₹)</th>
                <th className="num">Balance</th>
              </tr>
            }
            placeholder={
              <tr className="no-print">
                <td className="report-status" colSpan={COLUMNS}>
                  {loading ? 'Loading Records...' : 'No transactions found.'}
                </td>
              </tr>
            }
            renderRow={(row, index, place) => (
              <StatementRowView
                key={row.rowId}
                row={row}
                place={place}
                selected={index === selected}
                reversed={reversed}
                onHover={() => setSelected(index)}
                onOpen={() => openVoucher(row)}
                onOpenAccount={openCounterAccount}
              />
            )}
            foot={
              <tr>
                <td colSpan={4}>Grand Total &amp; Closing Balance:</td>
                <td className={`num amount-${toneOf('dr', reversed)}`}>₹ {formatIndianAmount(totals.dr)}</td>
                <td className={`num amount-${toneOf('cr', reversed)}`}>₹ {formatIndianAmount(totals.cr)}</td>
                <td className={`num amount-${balanceTone(totals.closingText, reversed)}`}>{totals.closingText}</td>
              </tr>
            }
          />
        ) : (
          <PeriodSummaryTable
            label="Ledger summary"
            lines={buckets}
            headings={{ period: `Particulars (${period})`, first: 'Debit (₹)', second: 'Credit (₹)' }}
            firstOf={(bucket) => bucket.inward}
            secondOf={(bucket) => bucket.outward}
            tones={{ first: toneOf('dr', reversed), second: toneOf('cr', reversed) }}
            closingTone={(bucket) => (bucket.closing > 0 ? balanceTone(bucket.side, reversed) : undefined)}
            onOpen={openBucket}
            emptyText="No records found."
          />
        )}
        {!fullScreen && (
          <p className="report-hint no-print">
            {detailedView
              ? '⌨️ Keyboard:  [↑/↓] Navigate  |  [Ctrl+R] Hide Line  |  [Ctrl+U] Unhide All  |  [Enter] Open'
              : `⌨️ Keyboard: ${period} Summary View`}
          </p>
        )}
      </div>
    </main>
  );
}

function letterheadAddress(letterhead: CompanyLetterhead | null): string {
  if (!letterhead) return '';
  const place = [letterhead.address, letterhead.state].filter(Boolean).join(', ');
  return letterhead.pincode ? `${place} - ${letterhead.pincode}` : place;
}

function StatementRowView({
  row,
  place,
  selected,
  reversed,
  onHover,
  onOpen,
  onOpenAccount,
}: {
  row: StatementRow;
  place: { ref?: (element: HTMLTableRowElement | null) => void; 'data-index': number };
  selected: boolean;
  reversed: boolean;
  onHover(): void;
  onOpen(): void;
  onOpenAccount(name: string): void;
}) {
  const account = counterAccount(row);
  const particulars = String(row.line.particulars ?? '');
  return (
    <tr
      {...place}
      className={`data-row${row.opening ? ' opening-row' : ''}${selected ? ' is-selected' : ''}`}
      aria-selected={selected}
      onMouseEnter={onHover}
      onClick={onOpen}
    >
      <td className="mono nowrap">{shownDate(row)}</td>
      <td>
        {account ? (
          <button
            className="row-link"
            type="button"
            title="Click to open this Ledger"
            onClick={(event) => {
              event.stopPropagation();
              onOpenAccount(account);
            }}
          >
            {particulars}
          </button>
        ) : (
          <span className="cell-main">{particulars}</span>
        )}
        {!row.opening && row.line.narration ? <span className="cell-narration">{String(row.line.narration)}</span> : null}
      </td>
      <td className="nowrap">{row.opening ? '-' : String(row.line.vch_type ?? '')}</td>
      <td className="mono">{row.opening ? '-' : String(row.line.vch_no ?? '')}</td>
      <td className={`num ${row.dr > 0 ? `amount-${toneOf('dr', reversed)}` : 'amount-none'}`}>{row.dr > 0 ? formatIndianAmount(row.dr) : '-'}</td>
      <td className={`num ${row.cr > 0 ? `amount-${toneOf('cr', reversed)}` : 'amount-none'}`}>{row.cr > 0 ? formatIndianAmount(row.cr) : '-'}</td>
      <td className={`num amount-${balanceTone(row.balanceText, reversed)}`}>{row.balanceText}</td>
    </tr>
  );
}

