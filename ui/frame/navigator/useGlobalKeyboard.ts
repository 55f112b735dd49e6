import { useEffect, useRef } from 'react';
import { passesGate, type UserAccess } from '../menu/gates';
import { floatingTools } from './floatingTools';
import { focusKindOf, focusNextControl } from './focusNext';
import { resolveNavigatorKey, stopsKey, type KeyAction } from './keyboard';
import type { SetScreen } from './screenTypes';

export interface GlobalKeyboardState {
  currentScreen: string;
  companyType: string | undefined;
  access: UserAccess;
  setScreen: SetScreen;
}

/**
 * The shortcut keys that work on every screen, while a user is logged in.
 *
 * The listener sits on the document in the capture phase: it still sees every
 * key before the page's own elements do, and every listener a screen puts on the
 * window's capture phase runs before it (the window is earlier on the capture
 * path than the document), so a screen can act on a key first and stop it from
 * reaching the navigator, whatever order they were installed in.
 */
export function useGlobalKeyboard(active: boolean, state: GlobalKeyboardState): void {
  const latest = useRef(state);
  latest.current = state;

  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const { currentScreen, companyType, access, setScreen } = latest.current;
      const tools = floatingTools();
      const action = resolveNavigatorKey(event, {
        focus: focusKindOf(document.activeElement),
        currentScreen,
        companyType,
        bugReportOpen: tools?.isBugReportOpen() ?? false,
        toolPanelOpen: tools?.isToolPanelOpen() ?? false,
        toolBarShown: tools?.isToolBarShown() ?? false,
      });
      if (action === null) return;
      // A screen the user may not open: the key does nothing at all.
      if (action.kind === 'open' && !passesGate(access, action.screen)) return;

      event.preventDefault();
      if (stopsKey(action)) event.stopPropagation();
      perform(action, setScreen);
    };
    document.addEventListener('keydown', onKeyDown, true);
    return () => document.removeEventListener('keydown', onKeyDown, true);
  }, [active]);
}

function perform(action: KeyAction, setScreen: SetScreen): void {
  const tools = floatingTools();
  switch (action.kind) {
    case 'focusNext':
      if (document.activeElement) focusNextControl(document.activeElement);
      return;
    case 'open':
      setScreen(action.screen);
      return;
    case 'back':
      setScreen('Back');
      return;
    case 'toggleCalculator':
      tools?.toggleCalculator();
      return;
    case 'closeBugReport':
      tools?.closeBugReport();
      return;
    case 'closeToolPanel':
      tools?.closeToolPanel();
      return;
    case 'hideToolBar':
      tools?.hideToolBar();
      return;
  }
}
