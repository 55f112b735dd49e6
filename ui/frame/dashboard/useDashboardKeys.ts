import { useEffect, useRef } from 'react';
import { passesGate, type UserAccess } from '../menu/gates';
import { gatedScreen, resolveDashboardKey, stopsDashboardKey, type DashboardKeyAction, type DashboardKeyContext } from './dashboardKeys';

function isTyping(element: Element | null): boolean {
  return element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement;
}

export interface DashboardKeyState {
  context: Omit<DashboardKeyContext, 'typing'>;
  access: UserAccess;
  perform(action: DashboardKeyAction): void;
}

/**
 * The dashboard's keys, on the window's capture phase: that runs before the
 * navigator's listener (on the document), so the keys the dashboard stops
 * never reach the navigator's table.
 */
export function useDashboardKeys(state: DashboardKeyState): void {
  const latest = useRef(state);
  latest.current = state;

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { context, access, perform } = latest.current;
      const action = resolveDashboardKey(event, { ...context, typing: isTyping(document.activeElement) });
      if (action === null) return;
      const screen = gatedScreen(action);
      // A screen this user may not open: the key does nothing at all.
      if (screen !== null && !passesGate(access, screen)) return;
      event.preventDefault();
      if (stopsDashboardKey(action)) event.stopPropagation();
      perform(action);
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);
}
