import { describe, expect, it } from 'vitest';
import { passesGate } from '../menu/gates';
import type { KeyPress } from '../navigator/keyboard';
import { gatedScreen, resolveDashboardKey, stopsDashboardKey, type DashboardKeyContext } from './dashboardKeys';

const press = (key: string, code: string, mods: Partial<KeyPress> = {}): KeyPress => ({
  key,
  code,
  altKey: false,
  ctrlKey: false,
  shiftKey: false,
  metaKey: false,
  ...mods,
});
const CTRL = { ctrlKey: true };
const ALT = { altKey: true };
const idle: DashboardKeyContext = {
  typing: false,
  menuOpen: false,
  periodDialogOpen: false,
  salesTabsShown: false,
  fullScreen: false,
  companyType: 'Trading',
};
const open = (screen: string, stop = true, closeMenu = true) => ({ kind: 'open', screen, closeMenu, stop });

describe('dashboard keys', () => {
  it.each<[string, KeyPress, Partial<DashboardKeyContext>, unknown]>([
    ['L opens the ledger master', press('l', 'KeyL'), {}, open('LedgerMaster')],
    ['R opens the registers', press('r', 'KeyR'), {}, open('Registers')],
    ['G opens the GST returns', press('g', 'KeyG'), {}, open('GstReports')],
    ['the physical key counts, not the layout', press('д', 'KeyD'), {}, open('DaybookReport')],
    ['S opens the sales tabs', press('s', 'KeyS'), {}, { kind: 'salesTabs' }],
    ['B on a trading company does nothing', press('b', 'KeyB'), {}, null],
    ['B on a manufacturing company opens the BOM', press('b', 'KeyB'), { companyType: 'Manufacturing' }, open('BomMaster')],
    ['Shift+L is not a letter key', press('L', 'KeyL', { shiftKey: true }), {}, null],
    ['letters wait while the period dialog is open', press('l', 'KeyL'), { periodDialogOpen: true }, null],
    ['letters typed into a field stay there', press('l', 'KeyL'), { typing: true }, null],
    ['Ctrl+M toggles the menu', press('m', 'KeyM', CTRL), {}, { kind: 'toggleMenu' }],
    ['Alt+M toggles the menu', press('µ', 'KeyM', ALT), {}, { kind: 'toggleMenu' }],
    ['Ctrl+X opens the settings', press('x', 'KeyX', CTRL), {}, open('Settings')],
    ['Ctrl+N on a trading company does nothing', press('n', 'KeyN', CTRL), {}, null],
    ['Ctrl+N on a manufacturing company', press('n', 'KeyN', CTRL), { companyType: 'Manufacturing' }, open('Manufacturing')],
    ['Ctrl+3 by its code', press('3', 'Digit3', CTRL), {}, open('SalesOrder')],
    ['Ctrl+F6 by its code', press('F6', 'F6', CTRL), {}, open('RejectionIn')],
    ['Ctrl+Shift+X is not Ctrl+X', press('X', 'KeyX', { ctrlKey: true, shiftKey: true }), {}, null],
    ['Alt+F2 opens the period dialog', press('F2', 'F2', ALT), {}, { kind: 'periodDialog' }],
    ['Alt+F3 switches company', press('F3', 'F3', ALT), {}, open('SelectCompany', false, false)],
    ['Alt+F6 rejection out, left to the navigator too', press('F6', 'F6', ALT), {}, open('RejectionOut', false)],
    ['Alt+E is the MSME report here, stopped', press('e', 'KeyE', ALT), {}, open('MsmeReport')],
    ['F11 with the menu open', press('F11', 'F11'), { menuOpen: true }, open('CompanyProfile', false)],
    ['Escape closes the menu first', press('Escape', 'Escape'), { menuOpen: true, salesTabsShown: true, fullScreen: true }, { kind: 'closeMenu' }],
    ['Escape then hides the sales tabs', press('Escape', 'Escape'), { salesTabsShown: true, fullScreen: true }, { kind: 'hideSalesTabs' }],
    ['Escape then leaves full screen', press('Escape', 'Escape'), { fullScreen: true }, { kind: 'leaveFullScreen' }],
    ['Escape with nothing open is left alone', press('Escape', 'Escape'), {}, null],
    ['Escape works from a field', press('Escape', 'Escape'), { typing: true, menuOpen: true }, { kind: 'closeMenu' }],
    ['Escape belongs to the open period dialog', press('Escape', 'Escape'), { periodDialogOpen: true, menuOpen: true }, null],
    ['Down in the open menu moves on', press('ArrowDown', 'ArrowDown'), { menuOpen: true }, { kind: 'moveFocus', step: 1 }],
    ['Left in the open menu moves back', press('ArrowLeft', 'ArrowLeft'), { menuOpen: true }, { kind: 'moveFocus', step: -1 }],
    ['Tab in the open menu moves on', press('Tab', 'Tab'), { menuOpen: true }, { kind: 'moveFocus', step: 1 }],
    ['Shift+Tab in the open menu moves back', press('Tab', 'Tab', { shiftKey: true }), { menuOpen: true }, { kind: 'moveFocus', step: -1 }],
    ['arrows with the menu closed are left alone', press('ArrowDown', 'ArrowDown'), {}, null],
  ])('%s', (_title, key, context, expected) => {
    expect(resolveDashboardKey(key, { ...idle, ...context })).toEqual(expected);
  });

  it.each<[string, string, string[], boolean]>([
    ['R for staff without Registers', 'KeyR', ['Sales'], false],
    ['R for staff with Registers', 'KeyR', ['Registers'], true],
    ['S for staff with Sales', 'KeyS', ['Sales', 'DaybookReport'], true],
    ['S for staff without Sales', 'KeyS', ['DaybookReport'], false],
    ['V (voucher types) for staff', 'KeyV', ['Sales'], false],
    ['G (no gate) for staff with nothing', 'KeyG', [], true],
  ])('gate: %s', (_title, code, screens, allowed) => {
    const action = resolveDashboardKey(press(code.slice(3).toLowerCase(), code), idle);
    expect(action).not.toBeNull();
    const screen = gatedScreen(action!);
    expect(screen).not.toBeNull();
    expect(passesGate({ role: 'Staff', permissions: { screens } }, screen!)).toBe(allowed);
  });

  it('the sales tabs and the stopped screen keys never reach the navigator', () => {
    expect(stopsDashboardKey({ kind: 'salesTabs' })).toBe(true);
    expect(stopsDashboardKey(open('MsmeReport') as never)).toBe(true);
    expect(stopsDashboardKey(open('RejectionOut', false) as never)).toBe(false);
    expect(stopsDashboardKey({ kind: 'toggleMenu' })).toBe(false);
  });
});
