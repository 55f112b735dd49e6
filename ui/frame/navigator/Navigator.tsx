import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'react';
import { mayLeave } from '../entry/unsavedChanges';
import { routePathname } from '../pageHost';
import { LanPanel } from '../LanPanel';
import { FloatingTools } from '../tools/FloatingTools';
import { StatusFrame } from '../StatusFrame';
import { LoginPage } from '../login/LoginPage';
import type { UserPermissions } from '../menu/gates';
import { useSettingsRecord } from '../settings';
import { OPEN_MENU_ON_BACK_KEY, TOKEN_KEY, removeStored, writeSession } from '../storageKeys';
import { applyDarkMode } from '../theme';
import { useGlobalRange } from './globalRange';
import { catalogueCompanyId, PublicCatalogue } from './PublicCatalogue';
import { ScreenView } from './ScreenView';
import type { ActiveCompany, Hub, NavigatorProps, PrintData, SetScreen } from './screenTypes';
import { applySetScreen, BACK, currentScreen, INITIAL_STACK_STATE, stackReducer, type VchRef } from './stack';
import { CreationProfile } from './CreationProfile';
import { useGlobalKeyboard } from './useGlobalKeyboard';
import { useSessionCheck } from './useSessionCheck';

/**
 * The root of the UI once the server answers: who is logged in to which
 * company, the settings record, the global range and the screen stack, and
 * what the window shows of them.
 */
export function Navigator({ pathname = routePathname() }: { pathname?: string }) {
  const [stackState, dispatch] = useReducer(stackReducer, INITIAL_STACK_STATE);
  const stackNow = useRef(stackState);
  stackNow.current = stackState;
  const [activeCompany, setActiveCompanyState] = useState<ActiveCompany | null>(null);
  const [loggedIn, setLoggedIn] = useState(false);
  const [userRole, setUserRole] = useState('');
  const [userPermissions, setUserPermissions] = useState<UserPermissions | null>(null);
  const [activeHub, setActiveHub] = useState<Hub | null>(null);
  const [creationMode, setCreationMode] = useState(false);
  const [printData, setPrintData] = useState<PrintData | null>(null);
  const [reportView, setReportView] = useState('Monthly');
  const [loginRound, setLoginRound] = useState(0);
  const { fromDate, setFromDate, toDate, setToDate } = useGlobalRange();
  const [settings, setSettings] = useSettingsRecord(activeCompany?.company_id);

  useEffect(() => applyDarkMode(settings.darkMode === true), [settings.darkMode]);

  const setScreen = useCallback<SetScreen>((name, vchNo = null, party = null) => {
    // Leaving an entry screen (another screen, or the same one for another
    // voucher) throws away what was typed there: the user is asked first.
    const before = stackNow.current;
    const after = applySetScreen(before, name, vchNo as VchRef, party);
    const leaves = currentScreen(after) !== currentScreen(before) || after.editVchNo !== before.editVchNo;
    if (leaves && !mayLeave()) return;
    // The dashboard reads this when it is created and opens its menu: coming
    // back with Back lands where the user chose the last screen from.
    if (name === BACK) writeSession(OPEN_MENU_ON_BACK_KEY, 'true');
    dispatch({ kind: 'setScreen', name, vchNo: vchNo as VchRef, party });
  }, []);

  const setSelectedParty = useCallback((party: string) => dispatch({ kind: 'setSelectedParty', party }), []);
  const setActiveCompany = useCallback((company: ActiveCompany | null) => setActiveCompanyState(company), []);

  const onLogout = useCallback(() => {
    setLoggedIn(false);
    setActiveCompanyState(null);
    setUserRole('');
    setUserPermissions(null);
    dispatch({ kind: 'logout' });
    removeStored(TOKEN_KEY);
  }, []);

  const onLoginSuccess = useCallback((role: unknown, permissions: unknown) => {
    setUserRole(typeof role === 'string' ? role : '');
    setUserPermissions(permissions && typeof permissions === 'object' ? (permissions as UserPermissions) : null);
    setLoggedIn(true);
    setLoginRound((round) => round + 1);
  }, []);

  const screensShown = loggedIn && activeCompany !== null && !creationMode;
  const screen = currentScreen(stackState);
  const access = useMemo(() => ({ role: userRole, permissions: userPermissions }), [userRole, userPermissions]);

  useSessionCheck(loggedIn, stackState.stack, loginRound, onLogout);
  useGlobalKeyboard(screensShown, {
    currentScreen: screen,
    companyType: activeCompany?.company_type,
    access,
    setScreen,
  });

  const publicCompanyId = catalogueCompanyId(pathname);
  if (publicCompanyId !== null) return <PublicCatalogue publicCompanyId={publicCompanyId} />;

  if (creationMode) return <CreationProfile onBack={() => setCreationMode(false)} />;

  if (!screensShown) {
    return (
      <StatusFrame status={<LanPanel loggedIn={false} />}>
        <LoginPage
          activeCompany={activeCompany}
          setActiveCompany={setActiveCompany}
          onLoginSuccess={onLoginSuccess}
          onCreateCompany={() => setCreationMode(true)}
          settings={settings}
          setSettings={setSettings}
        />
      </StatusFrame>
    );
  }

  const navigatorProps: NavigatorProps = {
    setScreen,
    setPrintData,
    printData,
    activeCompany,
    setActiveCompany,
    onLogout,
    userRole,
    userPermissions,
    settings,
    setSettings,
    activeHub,
    setActiveHub,
    editVchNo: stackState.editVchNo,
    fromDate,
    setFromDate,
    toDate,
    setToDate,
    selectedParty: stackState.selectedParty,
    setSelectedParty,
    reportView,
    setReportView,
    companyId: activeCompany?.company_id ?? null,
  };

  return (
    <StatusFrame
      status={
        <>
          <LanPanel loggedIn />
          <FloatingTools
            companyId={activeCompany?.company_id ?? null}
            companyName={activeCompany?.company_name ?? ''}
            screenName={screen}
            userRole={userRole}
            aiApiKey={typeof settings.aiApiKey === 'string' ? settings.aiApiKey : ''}
          />
        </>
      }
    >
      <ScreenView name={screen} navigator={navigatorProps} />
    </StatusFrame>
  );
}
