import { useCallback, useEffect, useMemo, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { summaryTotals, type SummaryBucket, type SummaryPeriod } from '../../frame/reports/periodSummary';
import { PeriodSummaryTable } from '../../frame/reports/PeriodSummaryTable';
import { PeriodChoice, PrintTitle, RangeForm, ViewSwitch, type ReportView } from '../../frame/reports/ReportControls';
import { amountText, indianAmount, sideOf } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { readSession, removeSession, takeSession, writeSession } from '../../frame/reports/reportSession';
import { useLatestRequest, useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { amountValue } from '../../frame/widgets/indianNumber';
import { bookOf, fetchBook, loadLedgers } from './cashBankCalls';
import {
  accountGroups,
  bookFileName,
  bookLines,
  bookOpening,
  bookSummary,
  closingOf,
  detailedBookCsv,
  isCashOrBank,
  rupeeBalance,
  searchBook,
  summaryBookCsv,
  type AccountGroup,
  type Book,
  type BookLine,
  type LedgerRecord,
} from './cashBankBook';
import './cashBank.css';

const LEDGER_ID_KEY = 'erp_cb_ledger_id';
const LEDGER_NAME_KEY = 'erp_cb_ledger_name';
const FROM_KEY = 'erp_cashbook_from';
const TO_KEY = 'erp_cashbook_to';
const KEEP_OPEN_KEY = 'erp_cb_keep_open';
const COLUMNS = 6;
/** A summary line's drill-down fetches after the view has switched. */
const DRILL_DELAY_MS = 100;

type Range = { from: string; to: string };

function monthStart(today = new Date()): string {
  return toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1));
}

const blankIfZero = (amount: number) => (amount > 0 ? indianAmount(amount) : '');

/** The key a book line opens its voucher by: its id, else "VCH-" and the voucher number, else its number. */
function voucherKey(line: BookLine): string {
  const { unique_id: unique, voucher_id: id, vch_no: number } = line.entry;
  if (unique !== undefined && unique !== null && String(unique) !== '') return String(unique);
  if (id !== undefined && id !== null && String(id) !== '') return `VCH-${String(id)}`;
  return number === undefined || number === null ? '' : String(number);
}

/**
 * The cash and bank accounts with their live balances, and the book of the
 * one chosen: every entry with the running balance, or its totals by period.
 * A voucher opened from the book comes back to the same book.
 */
export function CashBankBook({ setScreen }: ScreenModuleProps) {
  const [keptOpen] = useState(() => takeSession(KEEP_OPEN_KEY) === 'true');
  const [ledgers, setLedgers] = useState<LedgerRecord[]>([]);
  const [ledgersLoading, setLedgersLoading] = useState(true);
  const [ledger, setLedger] = useState(() =>
    keptOpen ? { id: readSession(LEDGER_ID_KEY) ?? '', name: readSession(LEDGER_NAME_KEY) ?? '' } : { id: '', name: '' },
  );
  const [range, setRange] = useState<Range>(() => ({
    from: readSession(FROM_KEY) || monthStart(),
    to: readSession(TO_KEY) || toIsoDate(new Date()),
  }));
  const [book, setBook] = useState<Book | null>(null);
  const [loading, setLoading] = useState(false);
  const [search, setSearch] = useState('');
  const [view, setView] = useState<ReportView>('Detailed');
  const [period, setPeriod] = useState<SummaryPeriod>('Monthly');
  const requests = useLatestRequest();

  const changeRange = (next: Range) => {
    setRange(next);
    writeSession(FROM_KEY, next.from);
    writeSession(TO_KEY, next.to);
  };

  const lines = useMemo(() => bookLines(book), [book]);
  const searching = search.trim() !== '';
  const searched = useMemo(() => searchBook(lines, search), [lines, search]);
  const buckets = useMemo(() => bookSummary(book, searched, period, range.from), [book, searched, period, range.from]);
  const closing = closingOf(book, lines);

  const open = (line: BookLine) => {
    const key = voucherKey(line);
    const target = key !== '' && String(line.entry.vch_type ?? '').trim() !== '' ? voucherDrillDown({ ...line.entry, vch_no: key, unique_id: key }) : null;
    if (!target) {
      browser.alert('⚠️ Cannot open voucher: Details missing in database!');
      return;
    }
    writeSession(KEEP_OPEN_KEY, 'true');
    setScreen(target.screen, target.reference);
  };

  const screen = useReportScreen({
    lines: searched,
    rowId: (line) => line.rowId,
    linesActive: view === 'Detailed' && book !== null,
    onOpen: open,
  });
  const { resetLines } = screen;

  const load = useCallback(
    async (ledgerId: string, wanted: Range) => {
      if (!ledgerId) return;
      const ticket = requests.next();
      resetLines();
      setLoading(true);
      try {
        const answer = await fetchBook({ ledgerId, from: wanted.from, to: wanted.to, isBrs: false, showReconciled: true });
        if (requests.isLatest(ticket) && answer.success) setBook(bookOf(answer));
      } catch (error) {
        console.error('Cash Book Fetch Error:', error);
      } finally {
        if (requests.isLatest(ticket)) setLoading(false);
      }
    },
    [requests, resetLines],
  );

  useEffect(() => {
    if (!keptOpen) removeSession(LEDGER_ID_KEY);
    let live = true;
    loadLedgers()
      .then((list) => {
        if (live && list) setLedgers(list.filter(isCashOrBank));
      })
      .catch((error: unknown) => console.error('Ledger Fetch Error:', error))
      .finally(() => {
        if (live) setLedgersLoading(false);
      });
    return () => {
      live = false;
    };
  }, [keptOpen]);

  // Coming back from a voucher opened here: the same book for the same range.
  const [reopen] = useState(() => (keptOpen ? { id: ledger.id, range } : null));
  useEffect(() => {
    if (reopen) void load(reopen.id, reopen.range);
  }, [reopen, load]);

  const choose = (record: LedgerRecord) => {
    const chosen = { id: String(record.ledger_id ?? ''), name: String(record.ledger_name ?? '') };
    setLedger(chosen);
    writeSession(LEDGER_ID_KEY, chosen.id);
    writeSession(LEDGER_NAME_KEY, chosen.name);
    setSearch('');
    void load(chosen.id, range);
  };

  const back = () => {
    if (!ledger.id) {
      setScreen('Back');
      return;
    }
    requests.next();
    setLedger({ id: '', name: '' });
    setBook(null);
    setLoading(false);
    removeSession(LEDGER_ID_KEY);
    removeSession(LEDGER_NAME_KEY);
  };

  const openBucket = (bucket: SummaryBucket) => {
    const target = { from: bucket.firstDate, to: bucket.lastDate };
    changeRange(target);
    setSearch('');
    setView('Detailed');
    window.setTimeout(() => void load(ledger.id, target), DRILL_DELAY_MS);
  };

  const exportCsv = () => {
    const nothing = view === 'Detailed' ? screen.visible.length === 0 && searching : buckets.length === 0;
    if (!book || nothing) {
      browser.alert('No data to export!');
      return;
    }
    const text =
      view === 'Detailed'
        ? detailedBookCsv(
            ledger.name,
            range,
            screen.visible,
            searching ? null : { amount: Math.abs(bookOpening(book)), side: sideOf(bookOpening(book)) },
            searching ? null : closing,
          )
        : summaryBookCsv(ledger.name, range, buckets);
    saveTextFile(bookFileName(ledger.name, view), text);
  };

  return (
    <ReportScreenFrame
      name="CashBankBook"
      title="💵 Cash / Bank Book"
      onBack={back}
      onExport={exportCsv}
      exportDisabled={book === null}
      printDisabled={book === null}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
    >
      {!ledger.id ? (
        <AccountList ledgers={ledgers} loading={ledgersLoading} onChoose={choose} />
      ) : (
        <>
          {!screen.fullScreen && (
            <div className="report-bar no-print">
              <strong className="cash-book-ledger">{ledger.name}</strong>
              <RangeForm
                fromLabel="From Date"
                toLabel="To Date"
                submitLabel="Fetch"
                fromDate={range.from}
                toDate={range.to}
                onFromDate={(from) => changeRange({ ...range, from })}
                onToDate={(to) => changeRange({ ...range, to })}
                loading={loading}
                onSubmit={() => void load(ledger.id, range)}
              />
              {view === 'Detailed' && book && (
                <div className="search">
                  <input
                    className="input search-input"
                    type="search"
                    aria-label="Search"
                    placeholder="Search..."
                    value={search}
                    onChange={(event) => {
                      setSearch(event.target.value);
                      screen.setSelected(-1);
                    }}
                  />
                </div>
              )}
              {view === 'Summary' && <PeriodChoice period={period} onPeriod={setPeriod} />}
              <ViewSwitch view={view} onView={setView} />
            </div>
          )}
          <div className="report-caption">
            <h2 className="report-caption-title">
              {ledger.name}
              {view === 'Summary' ? ` (${period})` : ''}
            </h2>
            <span>
              {formatDate(range.from)} to {formatDate(range.to)}
            </span>
          </div>
          <PrintTitle>
            <h2>{ledger.name} Book</h2>
          </PrintTitle>
          {loading && !book ? (
            <p className="report-status">💵 Fetching Entries...</p>
          ) : !book ? null : view === 'Detailed' ? (
            <BookTable book={book} lines={screen.visible} searching={searching} closing={closing} loading={loading} screen={screen} />
          ) : (
            <PeriodSummaryTable
              label="Book summary"
              lines={buckets}
              headings={{ period: `Period (${period})`, first: 'Debit (Receipts)', second: 'Credit (Payments)' }}
              firstOf={(bucket) => bucket.inward}
              secondOf={(bucket) => bucket.outward}
              onOpen={openBucket}
              grandTotal={false}
            />
          )}
          {book && !searching && (
            <ClosingBox
              debit={view === 'Detailed' ? amountValue(book.total_inward) : summaryTotals(buckets).inward}
              credit={view === 'Detailed' ? amountValue(book.total_outward) : summaryTotals(buckets).outward}
              closing={
                view === 'Detailed'
                  ? closing
                  : buckets.length > 0
                    ? { amount: buckets[buckets.length - 1].closing, side: buckets[buckets.length - 1].side }
                    : closing
              }
            />
          )}
        </>
      )}
      {ledger.id !== '' && !book && !loading && (
        <div className="report-empty">
          <span aria-hidden="true">🏦</span> Select Account to View Book
        </div>
      )}
    </ReportScreenFrame>
  );
}

function AccountList({ ledgers, loading, onChoose }: { ledgers: readonly LedgerRecord[]; loading: boolean; onChoose(ledger: LedgerRecord): void }) {
  const groups = accountGroups(ledgers);
  const balanceClass = (signed: number) => (signed >= 0 ? 'amount-in' : 'amount-out');
  const group = (item: AccountGroup) => (
    <tbody key={item.title}>
      <tr className="account-group">
        <th scope="rowgroup">{item.title}</th>
        <td className={`num ${balanceClass(item.total)}`}>{rupeeBalance(item.total, sideOf(item.total))}</td>
      </tr>
      {item.ledgers.map((record) => (
        <tr key={String(record.ledger_id)} className="data-row account-line" onClick={() => onChoose(record)}>
          <td>
            <button className="row-link" type="button" onClick={() => onChoose(record)}>
              {String(record.ledger_name ?? '')}
            </button>
          </td>
          <td className="num">
            ₹ {amountText(record.opening_balance)} {String(record.balance_type ?? '')}
          </td>
        </tr>
      ))}
    </tbody>
  );
  return (
    <div className="report-table-scroll" role="region" aria-label="Cash and bank accounts">
      <table className="data-table report-table account-list">
        <thead>
          <tr>
            <th>Particulars (Group)</th>
            <th className="num">Live Closing Balance</th>
          </tr>
        </thead>
        {loading ? (
          <tbody>
            <tr>
              <td className="report-status" colSpan={2}>
                Loading Balances...
              </td>
            </tr>
          </tbody>
        ) : (
          <>
            {group(groups.cash)}
            {group(groups.bank)}
          </>
        )}
        <tfoot>
          <tr>
            <td>Grand Total</td>
            <td className={`num ${balanceClass(groups.grandTotal)}`}>{rupeeBalance(groups.grandTotal, sideOf(groups.grandTotal))}</td>
          </tr>
        </tfoot>
      </table>
    </div>
  );
}

function BookTable({
  book,
  lines,
  searching,
  closing,
  loading,
  screen,
}: {
  book: Book | null;
  lines: readonly BookLine[];
  searching: boolean;
  closing: { amount: number; side: string };
  loading: boolean;
  screen: ReturnType<typeof useReportScreen<BookLine>>;
}) {
  return (
    <VirtualTable
      label="Book"
      handle={screen.table}
      rows={lines}
      columns={COLUMNS}
      renderAll={screen.printing}
      rowKey={(line) => line.rowId}
      head={
        <>
          <tr>
            <th>Date</th>
            <th>Vch Type</th>
            <th>Particulars</th>
            <th className="num">Debit (₹)</th>
            <th className="num">Credit (₹)</th>
            <th className="num">Balance (₹)</th>
          </tr>
          {!searching && (
            <tr className="opening-row">
              <td colSpan={5}>Opening Balance</td>
              <td className="num">
                ₹ {amountText(book?.opening_balance)} {book?.balance_type === 'Cr' ? 'Cr' : 'Dr'}
              </td>
            </tr>
          )}
        </>
      }
      placeholder={
        <tr>
          <td className="report-status" colSpan={COLUMNS}>
            {loading ? '💵 Fetching Entries...' : 'No entries in this period.'}
          </td>
        </tr>
      }
      renderRow={(line, index, place) => (
        <SelectableRow key={line.rowId} place={place} row={screen.rowProps(index)} title="Click to Open Voucher">
          <td className="mono">{formatDate(line.date)}</td>
          <td>
            <span className="cell-main">{String(line.entry.vch_type ?? '')}</span>
            <span className="cell-narration mono">{String(line.entry.vch_no ?? '')}</span>
          </td>
          <td>{String(line.entry.particulars ?? '')}</td>
          <td className="num amount-in">{blankIfZero(line.debit)}</td>
          <td className="num amount-out">{blankIfZero(line.credit)}</td>
          <td className="num">{line.balanceText}</td>
        </SelectableRow>
      )}
      foot={
        searching ? undefined : (
          <tr>
            <td colSpan={3}>Total &amp; Closing Balance:</td>
            <td className="num amount-in">₹ {amountText(book?.total_inward)}</td>
            <td className="num amount-out">₹ {amountText(book?.total_outward)}</td>
            <td className="num">
              ₹ {indianAmount(closing.amount)} {closing.side}
            </td>
          </tr>
        )
      }
    />
  );
}

function ClosingBox({ debit, credit, closing }: { debit: number; credit: number; closing: { amount: number; side: string } }) {
  return (
    <section className="closing-box" aria-label="Closing Balance">
      <h3>Closing Balance</h3>
      <span>Debit: ₹ {indianAmount(debit)}</span>
      <span>Credit: ₹ {indianAmount(credit)}</span>
      <strong>
        ₹ {indianAmount(closing.amount)} {closing.side}
      </strong>
    </section>
  );
}
