import { describe, expect, it } from 'vitest';
import { buildGateTable, canOpen, conditionHolds, type MenuVisibility } from './gates';
import { allMenuEntries, MENU_SECTIONS } from './menuDefinitions';

describe('canOpen', () => {
  it.each([
    ['Admin, no permissions at all', 'Admin', null, true],
    ['staff with the name', 'Staff', { screens: ['Registers'] }, true],
    ['staff without it', 'Staff', { screens: ['Sales'] }, false],
    ['staff with no permissions', 'Staff', null, false],
    ['staff whose screens is not a list', 'Staff', { screens: 'Registers' }, false],
    ['no role', '', { screens: ['Registers'] }, true],
  ])('%s', (_title, role, permissions, expected) => {
    expect(canOpen({ role, permissions: permissions as never }, 'Registers')).toBe(expected);
  });
});

describe('canOpen for each screen the user master grants', () => {
  const GRANTABLE = ['Sales', 'Purchase', 'AccountingVoucher', 'ItemMaster', 'LedgerMaster', 'BomMaster', 'StockJournal', 'DaybookReport', 'Registers', 'FinalAccounts', 'StockSummary'];
  it.each(GRANTABLE)('%s: Admin yes, staff with it yes, staff with every other one no', (screen) => {
    expect(canOpen({ role: 'Admin', permissions: { screens: [] } }, screen)).toBe(true);
    expect(canOpen({ role: 'Staff', permissions: { screens: [screen] } }, screen)).toBe(true);
    expect(canOpen({ role: 'Staff', permissions: { screens: GRANTABLE.filter((name) => name !== screen) } }, screen)).toBe(false);
    expect(canOpen({ role: 'Staff', permissions: { canAdd: true } }, screen)).toBe(false);
  });
});

describe('menu conditions', () => {
  const staff: MenuVisibility = {
    role: 'Staff',
    permissions: { screens: ['StockJournal'] },
    companyType: 'Trading',
    settings: { enableAdvancedInventory: true },
  };

  it.each<[string, Parameters<typeof conditionHolds>[0], Partial<MenuVisibility>, boolean]>([
    ['no condition', undefined, {}, true],
    ['setting and permission both hold', { settings: ['enableAdvancedInventory'], perm: 'StockJournal' }, {}, true],
    ['setting off', { settings: ['enableAdvancedInventory'], perm: 'StockJournal' }, { settings: {} }, false],
    ['a setting that is not exactly true', { settings: ['enableAdvancedInventory'] }, { settings: { enableAdvancedInventory: 'true' } }, false],
    ['Mfg on a trading company', { mfg: true, perm: 'StockJournal' }, {}, false],
    ['Mfg on a manufacturing company', { mfg: true, perm: 'StockJournal' }, { companyType: 'Manufacturing' }, true],
    ['Admin entry for staff', { admin: true }, {}, false],
    ['any of several permissions', { anyPerm: ['Sales', 'StockJournal'] }, {}, true],
    ['none of several permissions', { anyPerm: ['Sales', 'Registers'] }, {}, false],
  ])('%s', (_title, condition, context, expected) => {
    expect(conditionHolds(condition, { ...staff, ...context })).toBe(expected);
  });

  it('every gated screen of the menu has exactly the gate of its entry', () => {
    const gates = buildGateTable();
    for (const entry of allMenuEntries(MENU_SECTIONS)) {
      if (entry.action.kind === 'shareCatalog') continue;
      const gate = gates.get(entry.action.screen) ?? null;
      if (entry.when?.admin) expect(gate).toEqual({ admin: true });
      else if (entry.when?.perm) expect(gate).toEqual({ perm: entry.when.perm });
      else expect(gate).toBeNull();
    }
  });
});
