import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { formatDate, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { PrintTitle, RangeForm } from '../../frame/reports/ReportControls';
import { indianAmount } from '../../frame/reports/reportFormat';
import { ReportScreenFrame, SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { readSession, removeSession, reportCompanyId, writeSession } from '../../frame/reports/reportSession';
import { useLatestRequest, useReportScreen } from '../../frame/reports/useReportScreen';
import { voucherDrillDown } from '../../frame/reports/voucherDrillDown';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import { amountValue } from '../../frame/widgets/indianNumber';
import { bookOf, fetchBook, loadBankLedgers, saveReconciliation, type BankLedger } from '../cashBank/cashBankCalls';
import '../cashBank/cashBank.css';
import {
  brsCsv,
  brsFileName,
  changedRows,
  reconciliationRows,
  restoredRows,
  statementFigures,
  withBankDate,
  type BookEntry,
  type Carried,
  type ReconciliationRow,
} from './brsStatement';

const BANK_KEY = 'erp_brs_bank';
const FROM_KEY = 'erp_brs_from';
const TO_KEY = 'erp_brs_to';
const ROWS_KEY = 'erp_brs_transactions';
const COLUMNS = 6;
const NO_CARRIED: Carried = { withdrawals: 0, deposits: 0 };

type Range = { from: string; to: string };

function monthStart(today = new Date()): string {
  return toIsoDate(new Date(today.getFullYear(), today.getMonth(), 1));
}

const shownAmount = (amount: number) => (amount > 0 ? indianAmount(amount) : '');

/**
 * The bank's book beside the bank's statement: the entries the bank has not
 * cleared, a bank date typed for each one it has, and the balance the bank
 * should show once the uncleared items are set aside.
 */
export function BankReconciliation({ setScreen, activeCompany }: ScreenModuleProps) {
  const [banks, setBanks] = useState<BankLedger[]>([]);
  const [bank, setBank] = useState(() => readSession(BANK_KEY) ?? '');
  const [range, setRange] = useState<Range>(() => ({
    from: readSession(FROM_KEY) || monthStart(),
    to: readSession(TO_KEY) || toIsoDate(new Date()),
  }));
  const [rows, setRows] = useState<ReconciliationRow[]>(() => restoredRows(readSession(ROWS_KEY)));
  const [bookBalance, setBookBalance] = useState(0);
  const [carried, setCarried] = useState<Carried>(NO_CARRIED);
  /** The date the figures are worked to: the range's end of the last fetch. */
  const [asOf, setAsOf] = useState(range.to);
  const [loading, setLoading] = useState(false);
  const [showReconciled, setShowReconciled] = useState(false);
  const requests = useLatestRequest();
  const saving = useRef(false);

  const companyId = activeCompany?.company_id ?? reportCompanyId();
  const companyName = activeCompany?.company_name ? String(activeCompany.company_name) : '';
  const bankName = String(banks.find((candidate) => String(candidate.ledger_id) === bank)?.ledger_name ?? '');

  useEffect(() => {
    if (rows.length > 0) writeSession(ROWS_KEY, JSON.stringify(rows));
  }, [rows]);

  const changeRange = (next: Range) => {
    setRange(next);
    writeSession(FROM_KEY, next.from);
    writeSession(TO_KEY, next.to);
  };

  const open = (row: ReconciliationRow) => {
    const target = voucherDrillDown(row);
    if (target) setScreen(target.screen, target.reference);
  };

  const screen = useReportScreen({ lines: rows, rowId: (row) => row.id, linesActive: true, onOpen: open });
  const { resetLines } = screen;

  const fetchRows = useCallback(
    async (bankId: string, wanted: Range, reconciled: boolean) => {
      if (!bankId) return;
      const ticket = requests.next();
      setLoading(true);
      try {
        const answer = await fetchBook({ ledgerId: bankId, from: wanted.from, to: wanted.to, isBrs: true, showReconciled: reconciled });
        if (!requests.isLatest(ticket)) return;
        if (!answer.success) {
          browser.alert(`❌ Error: ${answer.message}`);
          return;
        }
        const book = bookOf(answer);
        const statement = (book.statement ?? {}) as Record<string, unknown>;
        resetLines();
        setRows(reconciliationRows(Array.isArray(book.entries) ? (book.entries as BookEntry[]) : []));
        setBookBalance(amountValue(book.closing_balance));
        setCarried({ withdrawals: amountValue(statement.carried_withdrawals), deposits: amountValue(statement.carried_deposits) });
        setAsOf(wanted.to);
      } catch (error) {
        console.error('BRS Fetch Error:', error);
      } finally {
        if (requests.isLatest(ticket)) setLoading(false);
      }
    },
    [requests, resetLines],
  );

  // The banks on opening and for another company; the kept bank when it is still one of them.
  const rangeNow = useRef(range);
  rangeNow.current = range;
  useEffect(() => {
    let live = true;
    loadBankLedgers(companyId)
      .then((list) => {
        if (!live || !list) return;
        setBanks(list);
        if (list.length === 0) {
          setBank('');
          setRows([]);
          setBookBalance(0);
          return;
        }
        const kept = readSession(BANK_KEY) ?? '';
        let chosen = kept;
        if (!list.some((candidate) => String(candidate.ledger_id) === kept)) {
          chosen = String(list[0].ledger_id);
          setRows([]);
          removeSession(ROWS_KEY);
        }
        setBank(chosen);
        writeSession(BANK_KEY, chosen);
        void fetchRows(chosen, rangeNow.current, false);
      })
      .catch((error: unknown) => console.error('Bank List Error:', error));
    return () => {
      live = false;
    };
  }, [companyId, fetchRows]);

  const figures = useMemo(() => statementFigures(bookBalance, carried, rows, asOf), [bookBalance, carried, rows, asOf]);

  const chooseBank = (id: string) => {
    setBank(id);
    writeSession(BANK_KEY, id);
  };

  const toggleReconciled = (on: boolean) => {
    setShowReconciled(on);
    void fetchRows(bank, range, on);
  };

  const save = async () => {
    if (saving.current) return;
    const changed = changedRows(rows);
    if (changed.length === 0) {
      browser.alert('⚠️ No changes detected! Please change at least one bank date.');
      return;
    }
    saving.current = true;
    try {
      const answer = await saveReconciliation(bank, changed);
      if (answer.success) {
        browser.alert(`✅ Success! ${changed.length} transactions updated.`);
        await fetchRows(bank, range, showReconciled);
      } else {
        browser.alert(`❌ Error: ${answer.message}`);
      }
    } catch {
      browser.alert('❌ Server Error! Backend API Not Responding.');
    } finally {
      saving.current = false;
    }
  };

  const exportCsv = () => {
    if (rows.length === 0) {
      browser.alert('No data to export!');
      return;
    }
    saveTextFile(brsFileName(bankName), brsCsv(rows, bankName || 'Bank', range));
  };

  const period = `Period: ${formatDate(range.from)} to ${formatDate(range.to)}`;

  return (
    <ReportScreenFrame
      name="BankReconciliation"
      title={`BANK RECO - ${companyName}`}
      onBack={() => setScreen('Back')}
      onExport={exportCsv}
      fullScreen={screen.fullScreen}
      setFullScreen={screen.setFullScreen}
      fullScreenExitLabel="❌ Exit Full Screen"
      actions={
        <button className="btn btn-primary btn-small" type="button" onClick={() => void save()}>
          💾 Save Reco
        </button>
      }
    >
      {!screen.fullScreen && (
        <div className="report-bar no-print">
          <label className="range-form">
            Bank:
            <select className="input" aria-label="Bank" value={bank} onChange={(event) => chooseBank(event.target.value)}>
              <option value="">Choose Bank...</option>
              {banks.map((candidate) => (
                <option key={String(candidate.ledger_id)} value={String(candidate.ledger_id)}>
                  {String(candidate.ledger_name ?? '')}
                </option>
              ))}
            </select>
          </label>
          <RangeForm
            fromLabel="From:"
            toLabel="To:"
            submitLabel="Fetch"
            fromDate={range.from}
            toDate={range.to}
            onFromDate={(from) => changeRange({ ...range, from })}
            onToDate={(to) => changeRange({ ...range, to })}
            loading={loading}
            onSubmit={() => void fetchRows(bank, range, showReconciled)}
          />
          <label className="range-form">
            <input type="checkbox" checked={showReconciled} onChange={(event) => toggleReconciled(event.target.checked)} />
            Show Reconciled
          </label>
        </div>
      )}
      <div className="brs-heading">
        <h2>{companyName || 'COMPANY NAME'}</h2>
        <h3>BANK RECONCILIATION STATEMENT</h3>
        <p>Bank: {bankName || 'N/A'}</p>
        <p>{period}</p>
      </div>
      <PrintTitle>
        <p>{period}</p>
      </PrintTitle>
      <VirtualTable
        label="Reconciliation"
        handle={screen.table}
        rows={screen.visible}
        columns={COLUMNS}
        renderAll={screen.printing}
        rowKey={(row) => row.id}
        head={
          <tr>
            <th>Date</th>
            <th>Particulars (Voucher Type)</th>
            <th>Inst. No.</th>
            <th className="num">Withdrawal (Cr)</th>
            <th className="num">Deposit (Dr)</th>
            <th>Bank Date</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={COLUMNS}>
              {loading ? 'Loading Uncleared Transactions...' : 'No uncleared entries found. Your book is matched! 🎉'}
            </td>
          </tr>
        }
        renderRow={(row, index, place) => (
          <SelectableRow key={row.id} place={place} row={screen.rowProps(index)} title="Click to Open Original Voucher">
            <td className="mono">{formatDate(row.date)}</td>
            <td>
              <span className="cell-main">{row.particulars}</span>
              <span className="cell-narration">{row.vch_type}</span>
            </td>
            <td className="mono">{row.vch_no}</td>
            <td className="num amount-out">{shownAmount(row.withdrawal)}</td>
            <td className="num amount-in">{shownAmount(row.deposit)}</td>
            <td className="brs-bank-date" onClick={(event) => event.stopPropagation()}>
              <input
                className="input no-print"
                type="date"
                aria-label={`Bank date of ${row.vch_no}`}
                value={row.bank_date}
                onChange={(event) => setRows((current) => withBankDate(current, row.id, event.target.value))}
              />
              <span className="cell-narration">{formatDate(row.bank_date)}</span>
            </td>
          </SelectableRow>
        )}
      />
      <section className="brs-statement" aria-label="Reconciliation statement">
        <span>Balance as per Company Books:</span>
        <strong className="num">₹ {indianAmount(Math.abs(figures.bookBalance))}{figures.bookBalance < 0 ? ' Cr' : ''}</strong>
        <span>
          Add: Uncleared Payments / Withdrawals:
          <span className="brs-hint">See &apos;Withdrawal&apos; column in the table above</span>
        </span>
        <strong className="num">₹ {indianAmount(figures.unclearedWithdrawals)}</strong>
        <span>
          Less: Uncleared Receipts / Deposits:
          <span className="brs-hint">See &apos;Deposit&apos; column in the table above</span>
        </span>
        <strong className="num">₹ {indianAmount(figures.unclearedDeposits)}</strong>
        <span className="brs-total">Balance as per Bank Statement:</span>
        <strong className="num brs-total" data-testid="bank-balance">
          ₹ {indianAmount(Math.abs(figures.bankBalance))}{figures.bankBalance < 0 ? ' Cr' : ''}
        </strong>
      </section>
    </ReportScreenFrame>
  );
}
