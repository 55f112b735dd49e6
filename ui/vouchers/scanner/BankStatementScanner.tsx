import { useEffect, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { arrayOf } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { apiKeyOf, SCAN_SERVER_ERROR } from './BillScanner';
import { loadAllLedgers, loadBankLedgers, postBankEntries, scanStatement } from './scannerCalls';
import {
  bankOptionLabel,
  reviewedEntries,
  statementAmountText,
  type BankLedgerRecord,
  type ScannedBankEntry,
} from './scannerReview';
import { UploadArea } from './UploadArea';
import './scanner.css';

interface StatementInfo {
  balance_chain?: string;
  broken_lines?: number;
  layout?: string;
}

interface LedgerChoice {
  ledger_id?: unknown;
  ledger_name?: unknown;
}

/**
 * A bank statement (CSV, PDF or photo) read by the server for the chosen
 * bank: its lines with a suggested ledger each and the running balance
 * checked, then posted as receipts, payments and contra in one go; lines
 * without a ledger go to the suspense account, and lines already in the
 * books are marked cleared instead of entered twice.
 */
export function BankStatementScanner({ setScreen, settings }: ScreenModuleProps) {
  const [banks, setBanks] = useState<BankLedgerRecord[]>([]);
  const [bank, setBank] = useState('');
  const [ledgers, setLedgers] = useState<LedgerChoice[]>([]);
  const [busy, setBusy] = useState(false);
  const [posting, setPosting] = useState(false);
  const [entries, setEntries] = useState<ScannedBankEntry[] | null>(null);
  const [statement, setStatement] = useState<StatementInfo>({});
  const [chosen, setChosen] = useState<Record<number, string>>({});

  useEffect(() => {
    let live = true;
    void loadBankLedgers(reportCompanyId())
      .then((answer) => {
        if (!live || !answer.success) return;
        const list = arrayOf<BankLedgerRecord>(answer.data);
        setBanks(list);
        if (list.length > 0) setBank(String(list[0].ledger_id));
      })
      .catch((error: unknown) => console.error(error));
    void loadAllLedgers()
      .then((answer) => {
        if (live && answer.success) setLedgers(arrayOf<LedgerChoice>(answer.data));
      })
      .catch((error: unknown) => console.error(error));
    return () => {
      live = false;
    };
  }, []);

  const scan = async (file: File) => {
    if (!bank) {
      browser.alert('Pehle Bank Account select karein jiska ye statement hai!');
      return;
    }
    setBusy(true);
    try {
      const answer = await scanStatement(file, apiKeyOf(settings));
      if (answer.success) {
        setEntries(arrayOf<ScannedBankEntry>(answer.data));
        setStatement((answer.body.statement ?? {}) as StatementInfo);
        setChosen({});
      } else {
        browser.alert(`Scan Failed: ${answer.message}`);
      }
    } catch {
      browser.alert(SCAN_SERVER_ERROR);
    } finally {
      setBusy(false);
    }
  };

  const post = async () => {
    if (!entries || posting) return;
    setPosting(true);
    try {
      const answer = await postBankEntries({
        company_id: reportCompanyId(),
        ledger_id: Number(bank),
        entries: reviewedEntries(entries, chosen),
      });
      if (!answer.success) {
        browser.alert(answer.message);
        return;
      }
      const result = (answer.data ?? {}) as Record<string, unknown>;
      browser.alert(
        `✅ Total ${String(result.posted ?? 0)} entries successfully posted to Ledger!\n\n(Unknown parties went to Suspense A/c)\n${answer.message}`,
      );
      setScreen('Registers');
    } catch {
      browser.alert(SCAN_SERVER_ERROR);
    } finally {
      setPosting(false);
    }
  };

  const ledgerChoice = (entry: ScannedBankEntry, index: number) =>
    index in chosen ? chosen[index] : String(entry.suggested_ledger_id ?? '');

  return (
    <main className="screen scan-screen" aria-label="BankScanner">
      <ScreenHeader title="🏦 AI Bank Statement Scanner" onBack={() => setScreen('Back')} />
      <label className="scan-field">
        Select Bank Account
        <select className="input" aria-label="Select Bank Account" value={bank} onChange={(event) => setBank(event.target.value)}>
          <option value="" disabled>
            -- Select Bank --
          </option>
          {banks.map((candidate) => (
            <option key={String(candidate.ledger_id)} value={String(candidate.ledger_id)}>
              {bankOptionLabel(candidate)}
            </option>
          ))}
        </select>
      </label>
      {entries === null ? (
        <UploadArea
          icon="📄"
          title="Upload Statement (PDF / Image / CSV)"
          hint="AI will automatically extract Date, Narration, Deposits & Withdrawals."
          busyTitle="AI is reading bank entries..."
          busyHint="Mapping narrations & finding suspicious entries."
          accept=".pdf,image/*,.csv"
          busy={busy}
          disabled={!bank}
          onBlocked={() => browser.alert('Pehle Bank Account select karein jiska ye statement hai!')}
          onFile={(file) => void scan(file)}
        />
      ) : (
        <section className="scan-review">
          <div className="scan-review-head">
            <h2>
              ✅ AI Extraction Completed ({entries.length} Entries)
            </h2>
            <button className="btn btn-secondary" type="button" onClick={() => setEntries(null)}>
              Scan Another File
            </button>
          </div>
          {statement.balance_chain === 'broken' && (
            <p className="scan-chain-broken">
              ⚠️ The running balance does not follow on {statement.broken_lines} line(s); check the marked lines against
              the statement.
            </p>
          )}
          <table className="scan-table">
            <thead>
              <tr>
                <th>Date</th>
                <th>Bank Narration (Exact)</th>
                <th>AI Suggested Ledger</th>
                <th className="num">Withdrawal (Cr)</th>
                <th className="num">Deposit (Dr)</th>
              </tr>
            </thead>
            <tbody>
              {entries.map((entry, index) => (
                <tr key={index} className={entry.balance_ok === false ? 'scan-row-broken' : undefined}>
                  <td>{entry.date}</td>
                  <td>"{entry.narration}"</td>
                  <td>
                    <select
                      className="input"
                      aria-label={`Ledger of line ${index + 1}`}
                      value={ledgerChoice(entry, index)}
                      onChange={(event) => setChosen((old) => ({ ...old, [index]: event.target.value }))}
                    >
                      <option value="">Suspense A/c</option>
                      {ledgers.map((ledger) => (
                        <option key={String(ledger.ledger_id)} value={String(ledger.ledger_id)}>
                          {String(ledger.ledger_name ?? '')}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td className="num">{statementAmountText(entry.withdrawal)}</td>
                  <td className="num">{statementAmountText(entry.deposit)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <p className="scan-note">Review entries. Suspense accounts can be adjusted later.</p>
          <div className="scan-actions">
            <button className="btn btn-primary" type="button" disabled={posting} onClick={() => void post()}>
              💾 Post Entries to Ledger
            </button>
          </div>
        </section>
      )}
    </main>
  );
}
