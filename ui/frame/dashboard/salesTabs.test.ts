import { describe, expect, it } from 'vitest';
import { NO_SALES_TABS, salesTabsReducer, type SalesTabsEvent, type SalesTabsState } from './salesTabs';

const run = (events: SalesTabsEvent[], from: SalesTabsState = NO_SALES_TABS) => events.reduce(salesTabsReducer, from);
const titles = (state: SalesTabsState) => state.tabs.map((tab) => tab.title);

describe('sales tabs', () => {
  it('opening with no tab adds "Sales 1" under the instant as its id, active and shown', () => {
    const state = run([{ kind: 'open', now: 1000 }]);
    expect(state.tabs).toEqual([{ id: 1000, title: 'Sales 1' }]);
    expect(state).toMatchObject({ activeId: 1000, shown: true });
  });

  it('opening again after hiding shows the same tabs and starts their entries afresh', () => {
    const hidden = run([{ kind: 'open', now: 1000 }, { kind: 'add', now: 2000 }, { kind: 'hide' }]);
    expect(hidden.shown).toBe(false);
    const shown = run([{ kind: 'open', now: 3000 }], hidden);
    expect(titles(shown)).toEqual(['Sales 1', 'Sales 2']);
    expect(shown.activeId).toBe(2000);
    expect(shown.round).toBeGreaterThan(hidden.round);
  });

  it('"+ New" numbers by the tabs before it and activates the new one', () => {
    const state = run([{ kind: 'open', now: 1 }, { kind: 'add', now: 5 }, { kind: 'close', id: 1 }, { kind: 'add', now: 9 }]);
    expect(titles(state)).toEqual(['Sales 2', 'Sales 2']);
    expect(state.activeId).toBe(9);
  });

  it('two tabs added in the same millisecond still get their own ids', () => {
    const state = run([{ kind: 'open', now: 7 }, { kind: 'add', now: 7 }]);
    expect(new Set(state.tabs.map((tab) => tab.id)).size).toBe(2);
  });

  it.each<[string, SalesTabsEvent[], number | null, string[], boolean]>([
    ['closing the active one of three activates the last remaining', [{ kind: 'activate', id: 2 }, { kind: 'close', id: 2 }], 3, ['Sales 1', 'Sales 3'], true],
    ['closing the last (active) tab activates the new last', [{ kind: 'close', id: 3 }], 2, ['Sales 1', 'Sales 2'], true],
    ['closing an inactive tab keeps the active one', [{ kind: 'activate', id: 2 }, { kind: 'close', id: 1 }], 2, ['Sales 2', 'Sales 3'], true],
    ['closing every tab hides the strip', [{ kind: 'close', id: 1 }, { kind: 'close', id: 2 }, { kind: 'close', id: 3 }], null, [], false],
    ['an unknown tab changes nothing', [{ kind: 'close', id: 99 }, { kind: 'activate', id: 98 }], 3, ['Sales 1', 'Sales 2', 'Sales 3'], true],
  ])('%s', (_title, events, activeId, expectedTitles, shown) => {
    const three = run([{ kind: 'open', now: 1 }, { kind: 'add', now: 2 }, { kind: 'add', now: 3 }]);
    const state = run(events, three);
    expect(state.activeId).toBe(activeId);
    expect(titles(state)).toEqual(expectedTitles);
    expect(state.shown).toBe(shown);
  });
});
