import { mayLeave } from '../entry/unsavedChanges';
import { useCallback, useEffect, useMemo, useReducer, useState } from 'react';
import type { DateRange } from '../dates';
import { canOpen } from '../menu/gates';
import type { MenuEntry } from '../menu/menuDefinitions';
import type { Hub, ScreenModuleProps } from '../navigator/screenTypes';
import { OPEN_MENU_ON_BACK_KEY, readSession } from '../storageKeys';
import { catalogueShareAddress, openCatalogueShare } from './catalogueShare';
import {
  dashboardCompanyId,
  EMPTY_SUMMARY,
  fetchAlerts,
  fetchHubs,
  fetchSummary,
  hubChoices,
  type BusinessAlert,
  type DashboardSummary,
} from './dashboardCalls';
import { currentDate } from './dashboardDates';
import type { DashboardKeyAction } from './dashboardKeys';
import { MainMenu, moveMenuFocus } from './MainMenu';
import { Overview } from './Overview';
import { PeriodDialog } from './PeriodDialog';
import { NO_SALES_TABS, salesTabsReducer } from './salesTabs';
import { SalesTabsView } from './SalesTabsView';
import { TopBar } from './TopBar';
import { useDashboardKeys } from './useDashboardKeys';
import { readWorkingPeriod, writeWorkingPeriod } from './workingPeriod';
import './dashboard.css';

function forgetOpenMenuFlag(): void {
  try {
    window.sessionStorage.removeItem(OPEN_MENU_ON_BACK_KEY);
  } catch {
    // Storage unavailable: there was no flag to forget.
  }
}

function isFullScreen(): boolean {
  return document.fullscreenElement != null;
}

/**
 * The home screen after login: the period's figures, alerts, the tax calendar
 * and recent vouchers, the main menu, the working period and hub, and the
 * sales tabs. Created afresh each time it becomes the current screen.
 */
export function Dashboard({
  setScreen,
  setPrintData,
  activeCompany = null,
  onLogout,
  userRole = '',
  userPermissions = null,
  settings = {},
  activeHub = null,
  setActiveHub,
}: ScreenModuleProps) {
  // Read in the initializer, forgotten in an effect: coming back with Back
  // opens the menu once, and a double render in development cannot lose it.
  const [menuOpen, setMenuOpen] = useState(() => readSession(OPEN_MENU_ON_BACK_KEY) === 'true');
  useEffect(forgetOpenMenuFlag, []);

  const [period, setPeriod] = useState<DateRange>(() => readWorkingPeriod());
  const [periodDialogOpen, setPeriodDialogOpen] = useState(false);
  const [summary, setSummary] = useState<DashboardSummary>(EMPTY_SUMMARY);
  const [loading, setLoading] = useState(true);
  const [hubs, setHubs] = useState<Hub[]>([]);
  const [alerts, setAlerts] = useState<BusinessAlert[]>([]);
  const [fullScreen, setFullScreen] = useState(false);
  const [tabs, dispatchTabs] = useReducer(salesTabsReducer, NO_SALES_TABS);

  const companyId = dashboardCompanyId(activeCompany);
  const access = useMemo(() => ({ role: userRole, permissions: userPermissions }), [userRole, userPermissions]);
  const hubsEnabled = settings.enableSmartHubs === true;
  const hubId = activeHub?.hub_id;

  useEffect(() => writeWorkingPeriod(period), [period]);

  // Each load drops its answer once a newer one is under way: figures of a
  // period or hub no longer shown must not overwrite those of the current one.
  useEffect(() => {
    let current = true;
    void fetchSummary(companyId, period, activeHub).then(({ answered, summary: data }) => {
      if (!current) return;
      if (data) setSummary(data);
      if (answered) setLoading(false);
    });
    return () => {
      current = false;
    };
    // The hub is read for its id only: a new record with the same id asks nothing new.
  }, [companyId, period, settings, userRole, hubId]);

  useEffect(() => {
    if (!hubsEnabled) return;
    let current = true;
    void fetchHubs(companyId).then((list) => {
      if (!current || list === null) return;
      const choices = hubChoices(list, userRole);
      setHubs(choices);
      if (activeHub === null) setActiveHub?.(choices[0]);
    });
    return () => {
      current = false;
    };
  }, [companyId, period, settings, userRole, hubId, hubsEnabled]);

  useEffect(() => {
    let current = true;
    void fetchAlerts(companyId).then((list) => {
      if (current && list !== null) setAlerts(list);
    });
    return () => {
      current = false;
    };
  }, [companyId]);

  useEffect(() => {
    const onChange = () => {
      if (!isFullScreen()) setFullScreen(false);
    };
    document.addEventListener('fullscreenchange', onChange);
    return () => document.removeEventListener('fullscreenchange', onChange);
  }, []);

  const open = useCallback((screen: string, party?: string) => setScreen(screen, null, party ?? null), [setScreen]);

  const toggleFullScreen = useCallback(() => {
    if (isFullScreen()) {
      void document.exitFullscreen?.().catch((error: unknown) => console.warn('Leaving full screen failed', error));
      setFullScreen(false);
      return;
    }
    setFullScreen(true);
    const request = document.documentElement.requestFullscreen?.();
    void request?.catch((error: unknown) => {
      console.warn('Full screen was refused', error);
      setFullScreen(false);
    });
  }, []);

  const leaveFullScreen = useCallback(() => {
    if (isFullScreen()) void document.exitFullscreen?.().catch((error: unknown) => console.warn('Leaving full screen failed', error));
    setFullScreen(false);
  }, []);

  const openSalesTabs = useCallback(() => dispatchTabs({ kind: 'open', now: Date.now() }), []);

  const chooseEntry = useCallback(
    (entry: MenuEntry) => {
      setMenuOpen(false);
      switch (entry.action.kind) {
        case 'screen':
          setScreen(entry.action.screen);
          return;
        case 'salesTabs':
          openSalesTabs();
          return;
        case 'shareCatalog':
          openCatalogueShare(catalogueShareAddress(activeCompany?.company_id ?? null, activeCompany?.company_name));
          return;
      }
    },
    [activeCompany, openSalesTabs, setScreen],
  );

  const perform = (action: DashboardKeyAction) => {
    switch (action.kind) {
      case 'moveFocus':
        moveMenuFocus(action.step);
        return;
      case 'toggleMenu':
        setMenuOpen((shown) => !shown);
        return;
      case 'open':
        if (action.closeMenu) setMenuOpen(false);
        setScreen(action.screen);
        return;
      case 'salesTabs':
        setMenuOpen(false);
        openSalesTabs();
        return;
      case 'periodDialog':
        setPeriodDialogOpen(true);
        return;
      case 'closeMenu':
        setMenuOpen(false);
        return;
      case 'hideSalesTabs':
        if (mayLeave()) dispatchTabs({ kind: 'hide' });
        return;
      case 'leaveFullScreen':
        leaveFullScreen();
        return;
    }
  };

  useDashboardKeys({
    context: {
      menuOpen,
      periodDialogOpen,
      salesTabsShown: tabs.shown,
      fullScreen,
      companyType: activeCompany?.company_type,
    },
    access,
    perform,
  });

  return (
    <main className="dashboard" aria-label="Dashboard">
      {fullScreen && (
        <button className="btn btn-secondary btn-small dash-exit-full" type="button" onClick={toggleFullScreen}>
          ❌ (Esc)
        </button>
      )}
      {!tabs.shown && (
        <>
          <TopBar
            menuOpen={menuOpen}
            onOpenMenu={() => setMenuOpen(true)}
            period={period}
            onOpenPeriod={() => setPeriodDialogOpen(true)}
            hubsEnabled={hubsEnabled}
            hubs={hubs}
            activeHub={activeHub}
            onChooseHub={(hub) => setActiveHub?.(hub)}
            onManageHubs={() => setScreen('HubMaster')}
            currentDate={currentDate(summary.recentActivity, period)}
            fullScreen={fullScreen}
            onToggleFullScreen={toggleFullScreen}
            onQuit={() => onLogout?.()}
          />
          <Overview
            summary={summary}
            loading={loading}
            alerts={alerts}
            mayOpenRegisters={canOpen(access, 'Registers')}
            mayOpenDaybook={canOpen(access, 'DaybookReport')}
            open={open}
          />
        </>
      )}
      {tabs.shown && (
        <SalesTabsView
            state={tabs}
            onActivate={(id) => dispatchTabs({ kind: 'activate', id })}
            onClose={(id) => dispatchTabs({ kind: 'close', id })}
            onAdd={() => dispatchTabs({ kind: 'add', now: Date.now() })}
            onHide={() => dispatchTabs({ kind: 'hide' })}
            setScreen={setScreen}
            settings={settings}
            activeHub={activeHub}
            setPrintData={setPrintData}
          />
      )}
      {menuOpen && (
        <MainMenu
          visibility={{ role: userRole, permissions: userPermissions, companyType: activeCompany?.company_type, settings }}
          companyName={activeCompany?.company_name ?? ''}
          onChoose={chooseEntry}
          onSwitchCompany={() => {
            setMenuOpen(false);
            setScreen('SelectCompany');
          }}
          onClose={() => setMenuOpen(false)}
        />
      )}
      {periodDialogOpen && (
        <PeriodDialog
          period={period}
          onApply={(next) => {
            setPeriod(next);
            setPeriodDialogOpen(false);
          }}
          onClose={() => setPeriodDialogOpen(false)}
        />
      )}
    </main>
  );
}
