// The screen stack: which screen is shown and what `Back` returns to. Pure
// functions, so the rules can be checked case by case without a page.

/** A voucher reference handed to a screen: a voucher number or a record id. */
export type VchRef = string | number | null;

export interface ScreenEntry {
  screen: string;
  vchNo: VchRef;
  party: string;
}

export interface StackState {
  /** Never empty; the last entry is the current screen. */
  stack: readonly ScreenEntry[];
  editVchNo: VchRef;
  selectedParty: string;
}

export const BACK = 'Back';
export const DASHBOARD = 'Dashboard';

const HOME_ENTRY: ScreenEntry = Object.freeze({ screen: DASHBOARD, vchNo: null, party: '' });

export const INITIAL_STACK_STATE: StackState = Object.freeze({
  stack: Object.freeze([HOME_ENTRY]),
  editVchNo: null,
  selectedParty: '',
});

export function currentScreen(state: StackState): string {
  return state.stack[state.stack.length - 1]?.screen || DASHBOARD;
}

/** Only the dashboard left; the voucher and party are forgotten. */
export function backToDashboard(state: StackState): StackState {
  return { ...state, stack: [HOME_ENTRY], editVchNo: null, selectedParty: '' };
}

/**
 * `setScreen(name, vchNo, party)`.
 * - `Back` drops the top entry and restores the voucher and party of the one
 *   below; from the last entry it leaves the dashboard alone.
 * - `Dashboard` empties the stack down to the dashboard.
 * - Any other name is pushed, carrying the party along when none is given; the
 *   same entry twice in a row stays one, since two key handlers may answer one
 *   key press.
 * The caller also sets the "open the menu" mark for `Back`; that is storage, not
 * stack, and stays out of this pure function.
 */
export function applySetScreen(
  state: StackState,
  name: string,
  vchNo: VchRef = null,
  party: string | null = null,
): StackState {
  if (name === BACK) {
    if (state.stack.length <= 1) return backToDashboard(state);
    const stack = state.stack.slice(0, -1);
    const top = stack[stack.length - 1];
    return { stack, editVchNo: top.vchNo ?? null, selectedParty: top.party ?? '' };
  }
  if (name === DASHBOARD) return backToDashboard(state);

  const partyGiven = party !== null && party !== '';
  const entry: ScreenEntry = {
    screen: name,
    vchNo: vchNo ?? null,
    party: partyGiven ? party : state.selectedParty,
  };
  const top = state.stack[state.stack.length - 1];
  const sameAsTop =
    top !== undefined && top.screen === entry.screen && top.vchNo === entry.vchNo && top.party === entry.party;
  return {
    stack: sameAsTop ? state.stack : [...state.stack, entry],
    editVchNo: entry.vchNo,
    selectedParty: partyGiven ? party : state.selectedParty,
  };
}

export function applySetSelectedParty(state: StackState, party: string): StackState {
  return { ...state, selectedParty: party };
}

/** Logging out leaves only the dashboard but keeps the voucher and party. */
export function resetStackKeepingSelection(state: StackState): StackState {
  return { ...state, stack: [HOME_ENTRY] };
}

export type StackAction =
  | { kind: 'setScreen'; name: string; vchNo?: VchRef; party?: string | null }
  | { kind: 'setSelectedParty'; party: string }
  | { kind: 'logout' };

export function stackReducer(state: StackState, action: StackAction): StackState {
  switch (action.kind) {
    case 'setScreen':
      return applySetScreen(state, action.name, action.vchNo ?? null, action.party ?? null);
    case 'setSelectedParty':
      return applySetSelectedParty(state, action.party);
    case 'logout':
      return resetStackKeepingSelection(state);
  }
}
