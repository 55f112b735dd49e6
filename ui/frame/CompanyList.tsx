import { useEffect, useState } from 'react';
import { Brand, Logo } from './Brand';
import { CenteredCard } from './CenteredCard';
import {
  companyFileName,
  companyInitial,
  loadCompanies,
  type CompanyListResult,
} from './companies';

/** The companies kept by the server this PC is connected to. */
export function CompanyList() {
  const [result, setResult] = useState<CompanyListResult | null>(null);

  useEffect(() => {
    let current = true;
    loadCompanies().then((loaded) => {
      if (current) setResult(loaded);
    });
    return () => {
      current = false;
    };
  }, []);

  return (
    <CenteredCard wide label="Companies">
      <header className="card-header">
        <Logo />
        <div>
          <Brand />
          <div className="muted small">Companies on this server</div>
        </div>
      </header>
      <CompanyListBody result={result} />
    </CenteredCard>
  );
}

function CompanyListBody({ result }: { result: CompanyListResult | null }) {
  if (result === null) return <div className="empty-state">Loading companies...</div>;
  if (!result.ok) return <div className="error-text" role="alert">{result.message}</div>;
  if (result.companies.length === 0) return <div className="empty-state">No company yet.</div>;
  return (
    <ul className="list" aria-label="Companies">
      {result.companies.map((company) => (
        <li className="list-row" key={company.company_id}>
          <span className="badge" aria-hidden="true">
            {companyInitial(company)}
          </span>
          <div className="list-row-main">
            <div className="list-row-title">{company.company_name || 'Unnamed Company'}</div>
            <div className="muted mono">{companyFileName(company)}</div>
          </div>
          <div className="muted small">{company.financial_year || '-'}</div>
        </li>
      ))}
    </ul>
  );
}
