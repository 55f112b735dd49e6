import { useEffect, useState } from 'react';
import { Brand, Logo } from './Brand';
import { companyInitial, loadCompanies, type CompanyRecord } from './companies';
import { RestoreBackupButton } from './login/RestoreBackupButton';
import type { ActiveCompany, ScreenModuleProps } from './navigator/screenTypes';
import { ACTIVE_COMPANY_KEY, writeStored } from './storageKeys';

export function yearsOfData(totalYears: unknown): string {
  const years = typeof totalYears === 'number' ? totalYears : Number(totalYears) || 0;
  return `${years} Year${years > 1 ? 's' : ''} Data`;
}

/**
 * Switches to another company without a new login: the token names the user,
 * and the server serves the other company where a user of that name exists.
 */
export function SelectCompany({ setScreen, setActiveCompany }: ScreenModuleProps) {
  const [companies, setCompanies] = useState<CompanyRecord[]>([]);
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let current = true;
    loadCompanies().then((result) => {
      if (!current) return;
      if (result.ok) setCompanies(result.companies);
      setLoading(false);
    });
    return () => {
      current = false;
    };
  }, []);

  const choose = (company: CompanyRecord) => {
    setActiveCompany?.(company as ActiveCompany);
    writeStored(ACTIVE_COMPANY_KEY, String(company.company_id));
    setScreen('Dashboard');
  };

  const createNew = () => {
    setActiveCompany?.(null);
    setScreen('CompanyProfile');
  };

  return (
    <main className="page-center select-company" aria-label="SelectCompany">
      <div className="select-shell">
        <header className="select-header">
          <Logo className="login-logo" />
          <div>
            <Brand />
            <div className="select-tagline">SELECT COMPANY TO CONTINUE</div>
          </div>
        </header>

        <section className="card card-wide select-box" aria-label="List of Companies">
          <div className="select-box-head">
            <h2 className="box-title">List of Companies</h2>
            <button className="btn btn-secondary btn-small" type="button" onClick={createNew}>
              + Create New Company
            </button>
          </div>
          {loading ? (
            <div className="empty-state">Loading Companies...</div>
          ) : companies.length === 0 ? (
            <div className="empty-state">No companies found! Create one or restore a backup to start.</div>
          ) : (
            <ul className="list">
              {companies.map((company) => (
                <li key={company.company_id}>
                  <button className="list-row list-row-button" type="button" onClick={() => choose(company)}>
                    <span className="badge" aria-hidden="true">
                      {companyInitial(company)}
                    </span>
                    <span className="list-row-main">
                      <span className="list-row-title">{company.company_name || 'Unnamed Company'}</span>
                      <span className="muted small select-meta">
                        <span>📅 {company.financial_year || '-'}</span>
                        <span>📁 {yearsOfData(company.total_years)}</span>
                      </span>
                    </span>
                    <span className="login-tag">LOGIN ➔</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>

        <section className="card card-wide select-box data-box" aria-label="Data Management">
          <span className="data-box-icon" aria-hidden="true">
            💾
          </span>
          <div className="list-row-main">
            <h2 className="box-title">Data Management</h2>
            <div className="muted small">Bring your old data to this computer</div>
          </div>
          <RestoreBackupButton restoringText="Restoring Data...">Restore Backup (.tav)</RestoreBackupButton>
        </section>
      </div>
    </main>
  );
}
