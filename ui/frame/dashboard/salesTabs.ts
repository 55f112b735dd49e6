// Several sales invoices open at once: the tab list as a small state machine.

export interface SalesTab {
  id: number;
  title: string;
}

export interface SalesTabsState {
  tabs: readonly SalesTab[];
  activeId: number | null;
  shown: boolean;
  /** Counts the times the tabs were shown, so hidden entries start afresh. */
  round: number;
}

export const NO_SALES_TABS: SalesTabsState = Object.freeze({ tabs: Object.freeze([]), activeId: null, shown: false, round: 0 });

export type SalesTabsEvent =
  | { kind: 'open'; now: number }
  | { kind: 'add'; now: number }
  | { kind: 'activate'; id: number }
  | { kind: 'close'; id: number }
  | { kind: 'hide' };

function add(state: SalesTabsState, now: number): SalesTabsState {
  // The instant in milliseconds names the tab; two adds in one millisecond
  // still get distinct ids.
  const last = state.tabs.reduce((highest, tab) => Math.max(highest, tab.id), 0);
  const id = Math.max(now, last + 1);
  const tab = { id, title: `Sales ${state.tabs.length + 1}` };
  return { tabs: [...state.tabs, tab], activeId: id, shown: true, round: state.shown ? state.round : state.round + 1 };
}

export function salesTabsReducer(state: SalesTabsState, event: SalesTabsEvent): SalesTabsState {
  switch (event.kind) {
    case 'open':
      if (state.tabs.length === 0) return add(state, event.now);
      return state.shown ? state : { ...state, shown: true, round: state.round + 1 };
    case 'add':
      return add(state, event.now);
    case 'activate':
      return state.tabs.some((tab) => tab.id === event.id) ? { ...state, activeId: event.id } : state;
    case 'close': {
      const tabs = state.tabs.filter((tab) => tab.id !== event.id);
      if (tabs.length === state.tabs.length) return state;
      if (tabs.length === 0) return { ...state, tabs, activeId: null, shown: false };
      const activeId = state.activeId === event.id ? tabs[tabs.length - 1].id : state.activeId;
      return { ...state, tabs, activeId };
    }
    case 'hide':
      return state.shown ? { ...state, shown: false } : state;
  }
}
