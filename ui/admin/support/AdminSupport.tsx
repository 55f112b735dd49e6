import { useCallback, useEffect, useState } from 'react';
import { browser } from '../../frame/browser';
import { ADMIN_ROLE } from '../../frame/menu/gates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { cleanGhostEntries, fetchBugReports, fetchDbHealth, repairDatabase } from '../adminCalls';
import { bugReportRows, type BugReportRow } from './bugReports';
import { FIRST_LOG_LINE, withLine, type LogKind } from './supportLog';
import './support.css';

interface Health {
  dbSize?: unknown;
  ledgers?: unknown;
  items?: unknown;
  vouchers?: unknown;
}

/**
 * Database health of the active company and the two repairs, each step written
 * to a terminal-like log. The repairs never delete a voucher: the cleaner removes
 * rows that belong to no voucher and lists zero-amount vouchers for review.
 */
export function AdminSupport({ setScreen, userRole, activeCompany }: ScreenModuleProps) {
  const [health, setHealth] = useState<Health | null>(null);
  const [log, setLog] = useState<string[]>([FIRST_LOG_LINE]);
  const [busy, setBusy] = useState(false);
  const [reports, setReports] = useState<BugReportRow[] | null>(null);
  const isAdmin = userRole === ADMIN_ROLE;
  const companyId = activeCompany?.company_id ?? 1;

  const write = useCallback((kind: LogKind, message: string) => setLog((lines) => withLine(lines, kind, message)), []);

  const refresh = useCallback(async () => {
    write('info', 'Fetching Database Health Status...');
    try {
      const answer = await fetchDbHealth();
      if (answer.success && answer.data && typeof answer.data === 'object') {
        setHealth(answer.data as Health);
        write('success', 'Database Health fetched successfully.');
      } else if (answer.message) {
        write('error', answer.message);
      }
    } catch {
      write('error', 'Failed to connect to Local Server.');
    }
  }, [write]);

  const loadReports = useCallback(async () => {
    try {
      const answer = await fetchBugReports();
      if (answer.success) {
        setReports(bugReportRows(answer.data));
      } else {
        setReports([]);
        if (answer.message) write('error', answer.message);
      }
    } catch {
      setReports([]);
      write('error', 'Bug reports could not be loaded.');
    }
  }, [write]);

  useEffect(() => {
    if (!isAdmin) return;
    refresh();
    void loadReports();
  }, [isAdmin, refresh, loadReports]);

  if (!isAdmin) {
    return (
      <main className="screen" aria-label="AdminSupport">
        <div className="empty-state">🛑 Access Denied! Admin Only.</div>
      </main>
    );
  }

  const runAction = async (start: string, call: () => ReturnType<typeof repairDatabase>, networkError: string) => {
    setBusy(true);
    write('info', start);
    try {
      const answer = await call();
      write(answer.success ? 'success' : 'error', answer.message);
      if (answer.success) await refresh();
    } catch {
      write('error', networkError);
    } finally {
      setBusy(false);
    }
  };

  const repair = () => {
    if (!browser.confirm('⚠️ This will run VACUUM & REINDEX on the database. It may take a few seconds. Continue?')) return;
    runAction('Initiating Database VACUUM & REINDEX protocol...', () => repairDatabase(companyId), 'Repair Request Failed (Network Error).');
  };

  const clean = () => {
    if (
      !browser.confirm(
        '⚠️ This will remove entries that belong to no voucher and list vouchers of zero (0) amount for your review. No voucher is deleted. Continue?',
      )
    ) {
      return;
    }
    runAction('Scanning for Ghost Entries & Zero-Value Vouchers...', cleanGhostEntries, 'Cleanup Request Failed.');
  };

  const stat = (value: unknown) => (value === undefined || value === null ? '-' : String(value));
  return (
    <main className="screen support-screen" aria-label="AdminSupport">
      <header className="screen-header">
        <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Back')}>
          ← Exit Console
        </button>
        <h1 className="screen-title">🛠️ Support Console</h1>
        <span className="tag support-root">Root Access</span>
      </header>
      <div className="screen-body support-layout">
        <div>
          <section className="box" aria-label="Database Health">
            <h2 className="box-title">
              🩺 Database Health{' '}
              <button className="btn btn-secondary btn-small" type="button" onClick={refresh}>
                🔄 Refresh
              </button>
            </h2>
            {health === null ? (
              <div className="empty-state">Loading Statistics...</div>
            ) : (
              <dl className="support-stats">
                <dt>DB File Size</dt>
                <dd>{stat(health.dbSize)}</dd>
                <dt>Total Ledgers</dt>
                <dd>{stat(health.ledgers)}</dd>
                <dt>Total Items</dt>
                <dd>{stat(health.items)}</dd>
                <dt>Total Vouchers</dt>
                <dd>{stat(health.vouchers)}</dd>
              </dl>
            )}
          </section>
          <section className="box" aria-label="Emergency Tools">
            <h2 className="box-title">
              ⚠️ Emergency Tools <span className="muted small">(Use with caution)</span>
            </h2>
            <div className="support-tool">
              <div>
                <strong>1. Auto-Repair & Re-Index</strong>
                <p className="muted small">Fixes "Insertion Failure", App Lag, and corrupted indexes. A backup is written first.</p>
              </div>
              <button className="btn btn-primary" type="button" disabled={busy} onClick={repair}>
                🛠️ Run Fix
              </button>
            </div>
            <div className="support-tool">
              <div>
                <strong>2. Ghost Entry Cleaner</strong>
                <p className="muted small">
                  Removes stuck entries of vouchers that no longer exist and lists ₹0 vouchers for review.
                </p>
              </div>
              <button className="btn btn-danger" type="button" disabled={busy} onClick={clean}>
                🧹 Clean
              </button>
            </div>
          </section>
          <section className="box" aria-label="Bug Reports">
            <h2 className="box-title">
              🐞 Bug Reports{' '}
              <button className="btn btn-secondary btn-small" type="button" onClick={() => void loadReports()}>
                🔄 Refresh
              </button>
            </h2>
            {reports === null ? (
              <div className="empty-state">Loading Reports...</div>
            ) : reports.length === 0 ? (
              <div className="empty-state">No bug reports yet.</div>
            ) : (
              <ol className="support-reports">
                {reports.map((report) => (
                  <li key={report.id}>
                    <div className="muted small">
                      {report.reportedAt} UTC · {report.screen} · {report.who}
                    </div>
                    <div className="support-report-text">{report.message}</div>
                  </li>
                ))}
              </ol>
            )}
          </section>
        </div>
        <section className="support-terminal" aria-label="Terminal">
          <div className="support-terminal-title">Terminal - root@tavrello:~</div>
          <ol className="support-terminal-log" aria-label="Terminal log">
            {log.map((line, index) => (
              <li key={`${log.length - index}`}>&gt; {line}</li>
            ))}
          </ol>
          <div className="support-terminal-footer">Engineered for Tavrello CA Support</div>
        </section>
      </div>
    </main>
  );
}
