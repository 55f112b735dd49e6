import { Brand, Logo } from '../Brand';
import { companyFileName, companyInitial } from '../companies';
import { passesGate } from '../menu/gates';
import type { ScreenModuleProps } from '../navigator/screenTypes';

/**
 * The home screen after login until the full dashboard (figures, alerts, the
 * main menu) takes its place: who is logged in to which company, and the ways
 * on from here.
 */
export function HomeScreen({ activeCompany, userRole = '', userPermissions = null, onLogout, setScreen }: ScreenModuleProps) {
  const companyName = activeCompany?.company_name || 'Unnamed Company';
  const mayEditProfile = passesGate({ role: userRole, permissions: userPermissions }, 'CompanyProfile');
  return (
    <main className="page-center" aria-label="Dashboard">
      <section className="card card-wide home-card" aria-label="Home">
        <header className="card-header">
          <Logo />
          <div>
            <Brand />
            <div className="muted small">Gateway of Tavrello</div>
          </div>
        </header>

        <div className="home-company">
          <span className="badge badge-large" aria-hidden="true">
            {activeCompany ? companyInitial(activeCompany) : 'C'}
          </span>
          <div className="list-row-main">
            <h2 className="home-company-name">{companyName}</h2>
            <div className="muted small">
              {activeCompany ? companyFileName(activeCompany) : ''}
              {activeCompany?.financial_year ? ` · FY ${activeCompany.financial_year}` : ''}
              {activeCompany?.company_type ? ` · ${activeCompany.company_type}` : ''}
            </div>
          </div>
          <span className="role-tag" title="Your role in this company">
            {userRole || 'User'}
          </span>
        </div>

        <div className="home-actions">
          {mayEditProfile && (
            <button className="btn btn-primary" type="button" onClick={() => setScreen('CompanyProfile')}>
              🏢 Company Profile (F11)
            </button>
          )}
          <button className="btn btn-secondary" type="button" onClick={() => setScreen('SelectCompany')}>
            Select Company
          </button>
          <button className="btn btn-secondary btn-danger-text" type="button" onClick={() => onLogout?.()}>
            Logout
          </button>
        </div>

        <p className="muted small home-note">
          Figures, alerts and the main menu will appear here. Shortcut keys open their screens from
          anywhere: F8 Sales, F9 Purchase, F6 Receipt, F5 Payment, F4 Contra, F7 Journal.
        </p>
      </section>
    </main>
  );
}
