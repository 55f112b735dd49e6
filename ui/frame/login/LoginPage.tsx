import { useEffect, useState } from 'react';
import { Brand, Logo } from '../Brand';
import { companyFileName, companyInitial, loadCompanies, type CompanyRecord } from '../companies';
import type { ActiveCompany } from '../navigator/screenTypes';
import type { SettingsRecord } from '../settings';
import { ACTIVE_COMPANY_KEY, TOKEN_KEY, writeStored } from '../storageKeys';
import { DataPathBox } from './DataPath';
import { LoginDialog, type LoginSuccess } from './LoginDialog';
import { RestoreBackupButton } from './RestoreBackupButton';

export interface LoginPageProps {
  activeCompany: ActiveCompany | null;
  setActiveCompany(company: ActiveCompany | null): void;
  onLoginSuccess(role: unknown, permissions: unknown): void;
  onCreateCompany(): void;
  settings: SettingsRecord;
  setSettings(record: SettingsRecord): void;
}

/**
 * The first page: the companies in the server's data folder, the login to one
 * of them, and the tools a new installation needs (create, restore, move the
 * data folder).
 */
export function LoginPage({ setActiveCompany, onLoginSuccess, onCreateCompany }: LoginPageProps) {
  const [companies, setCompanies] = useState<CompanyRecord[]>([]);
  const [loading, setLoading] = useState(true);
  const [chosen, setChosen] = useState<CompanyRecord | null>(null);
  // Each opening of the dialog starts it empty, even for the same company.
  const [dialogRound, setDialogRound] = useState(0);

  useEffect(() => {
    let current = true;
    loadCompanies().then((result) => {
      if (!current) return;
      if (result.ok) setCompanies(result.companies);
      else console.warn('companies could not be listed:', result.message);
      setLoading(false);
    });
    return () => {
      current = false;
    };
  }, []);

  const choose = (company: CompanyRecord) => {
    setChosen(company);
    setDialogRound((round) => round + 1);
  };

  const loggedIn = (company: CompanyRecord, result: LoginSuccess) => {
    if (result.token) writeStored(TOKEN_KEY, result.token);
    setActiveCompany(company as ActiveCompany);
    writeStored(ACTIVE_COMPANY_KEY, String(company.company_id));
    onLoginSuccess(result.role, result.permissions);
  };

  return (
    <main className="login-page">
      <div className="login-shell">
        <header className="login-header">
          <Logo className="login-logo" />
          <div className="login-heading">
            <Brand />
            <div className="login-subtitle">Select Company</div>
          </div>
          <div className="login-header-actions">
            <button className="btn btn-primary" type="button" onClick={onCreateCompany}>
              <span aria-hidden="true">✨</span> Create Company
            </button>
            <RestoreBackupButton restoringText="Restoring...">Restore Backup</RestoreBackupButton>
          </div>
        </header>

        <DataPathBox />

        <section className="company-table-wrap" aria-label="Companies">
          <table className="company-table">
            <thead>
              <tr>
                <th>Company Name</th>
                <th>Financial Year</th>
                <th>Database File</th>
              </tr>
            </thead>
            <tbody>
              {loading ? (
                <tr>
                  <td colSpan={3} className="empty-state">
                    Loading Companies...
                  </td>
                </tr>
              ) : companies.length === 0 ? (
                <tr>
                  <td colSpan={3} className="empty-state">
                    No companies found in this location! Create one.
                  </td>
                </tr>
              ) : (
                companies.map((company) => (
                  <CompanyRow key={company.company_id} company={company} onChoose={() => choose(company)} />
                ))
              )}
            </tbody>
          </table>
        </section>
      </div>

      {chosen && (
        <LoginDialog
          key={dialogRound}
          company={chosen}
          onClose={() => setChosen(null)}
          onLoggedIn={(result) => loggedIn(chosen, result)}
        />
      )}
    </main>
  );
}

function CompanyRow({ company, onChoose }: { company: CompanyRecord; onChoose(): void }) {
  const fileName = companyFileName(company);
  return (
    <tr
      className="company-row"
      tabIndex={0}
      onClick={onChoose}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onChoose();
        }
      }}
    >
      <td>
        <div className="company-cell">
          <span className="badge" aria-hidden="true">
            {companyInitial(company)}
          </span>
          <div className="list-row-main">
            <div className="list-row-title">{company.company_name || 'Unnamed Company'}</div>
            <div className="muted mono small">{fileName}</div>
          </div>
        </div>
      </td>
      <td className="muted">{company.financial_year || '-'}</td>
      <td className="mono muted">{fileName}</td>
    </tr>
  );
}
