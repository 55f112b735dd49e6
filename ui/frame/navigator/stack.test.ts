import { describe, expect, it } from 'vitest';
import {
  applySetScreen,
  currentScreen,
  INITIAL_STACK_STATE,
  stackReducer,
  type ScreenEntry,
  type StackState,
  type VchRef,
} from './stack';

type Call = [name: string, vchNo?: VchRef, party?: string | null];

function run(calls: Call[], from: StackState = INITIAL_STACK_STATE): StackState {
  return calls.reduce((state, [name, vchNo, party]) => applySetScreen(state, name, vchNo ?? null, party ?? null), from);
}

const entry = (screen: string, vchNo: VchRef = null, party = ''): ScreenEntry => ({ screen, vchNo, party });
const home = entry('Dashboard');

describe('setScreen', () => {
  it.each<[string, Call[], Partial<StackState>]>([
    ['starts on the dashboard', [], { stack: [home], editVchNo: null, selectedParty: '' }],
    ['Back on the single entry leaves the dashboard', [['Back']], { stack: [home], editVchNo: null, selectedParty: '' }],
    ['pushes a screen with its voucher', [['Sales', 'INV-7']], { stack: [home, entry('Sales', 'INV-7')], editVchNo: 'INV-7' }],
    [
      'the same entry twice stays one',
      [['Sales'], ['Sales']],
      { stack: [home, entry('Sales')] },
    ],
    [
      'the same name with another voucher is a new entry',
      [['Sales', 'INV-1'], ['Sales', 'INV-2']],
      { stack: [home, entry('Sales', 'INV-1'), entry('Sales', 'INV-2')], editVchNo: 'INV-2' },
    ],
    [
      'a party given becomes the selected party',
      [['LedgerReport', null, 'Cash']],
      { stack: [home, entry('LedgerReport', null, 'Cash')], selectedParty: 'Cash', editVchNo: null },
    ],
    [
      'the selected party rides along when none is given',
      [['LedgerReport', null, 'Cash'], ['Sales']],
      { stack: [home, entry('LedgerReport', null, 'Cash'), entry('Sales', null, 'Cash')], selectedParty: 'Cash' },
    ],
    [
      'an empty party counts as none',
      [['LedgerReport', null, 'Cash'], ['Sales', 5, '']],
      { stack: [home, entry('LedgerReport', null, 'Cash'), entry('Sales', 5, 'Cash')], selectedParty: 'Cash', editVchNo: 5 },
    ],
    [
      'Back restores the voucher and party of the entry below',
      [['DaybookReport', null, 'Sharma'], ['Sales', 'INV-9', 'Gupta'], ['Back']],
      { stack: [home, entry('DaybookReport', null, 'Sharma')], editVchNo: null, selectedParty: 'Sharma' },
    ],
    [
      'Back to an entry with a voucher',
      [['Sales', 'INV-3'], ['InvoicePrint'], ['Back']],
      { stack: [home, entry('Sales', 'INV-3')], editVchNo: 'INV-3', selectedParty: '' },
    ],
    [
      'Dashboard clears everything down to the dashboard',
      [['LedgerReport', 'V-1', 'Cash'], ['Sales'], ['Dashboard']],
      { stack: [home], editVchNo: null, selectedParty: '' },
    ],
    [
      'an unknown name is pushed like any other (the view shows the dashboard), and Back pops it',
      [['NoSuchScreen'], ['Back']],
      { stack: [home] },
    ],
  ])('%s', (_title, calls, expected) => {
    expect(run(calls)).toMatchObject(expected);
  });

  it('keeps the very same stack object when the same entry comes twice (no re-render of the screen)', () => {
    const once = run([['Sales']]);
    expect(applySetScreen(once, 'Sales').stack).toBe(once.stack);
  });

  it('names the current screen by the top entry', () => {
    expect(currentScreen(run([['Sales'], ['NoSuchScreen']]))).toBe('NoSuchScreen');
    expect(currentScreen(INITIAL_STACK_STATE)).toBe('Dashboard');
  });

  it('logout leaves the dashboard but keeps the selected party and voucher', () => {
    const before = run([['LedgerReport', 'V-1', 'Cash']]);
    expect(stackReducer(before, { kind: 'logout' })).toEqual({ stack: [home], editVchNo: 'V-1', selectedParty: 'Cash' });
  });

  it('setSelectedParty changes only the party', () => {
    const before = run([['Sales']]);
    expect(stackReducer(before, { kind: 'setSelectedParty', party: 'Verma' })).toEqual({ ...before, selectedParty: 'Verma' });
  });
});
