import { describe, expect, it } from 'vitest';
import { passesGate, type UserAccess } from '../menu/gates';
import { resolveNavigatorKey, stopsKey, type KeyAction, type KeyContext, type KeyPress } from './keyboard';

function press(key: string, code: string, modifiers: Partial<KeyPress> = {}): KeyPress {
  return { key, code, altKey: false, ctrlKey: false, shiftKey: false, metaKey: false, ...modifiers };
}

const ALT = { altKey: true };
const CTRL = { ctrlKey: true };

const onSales: KeyContext = {
  focus: 'other',
  currentScreen: 'Sales',
  companyType: 'Trading',
  bugReportOpen: false,
  toolPanelOpen: false,
  toolBarShown: false,
};

const open = (screen: string, stop: boolean): KeyAction => ({ kind: 'open', screen, stop });

describe('navigator key table', () => {
  it.each<[string, KeyPress, Partial<KeyContext>, KeyAction | null]>([
    ['Enter in an input moves on', press('Enter', 'Enter'), { focus: 'field' }, { kind: 'focusNext' }],
    ['Enter in a text area keeps its default', press('Enter', 'Enter'), { focus: 'textarea' }, null],
    ['Enter on a button keeps its default', press('Enter', 'Enter'), { focus: 'button' }, null],
    ['F11 with any modifier', press('F11', 'F11', { ctrlKey: true, shiftKey: true }), {}, open('CompanyProfile', false)],
    ['F8 Sales', press('F8', 'F8'), {}, open('Sales', false)],
    ['F9 Purchase', press('F9', 'F9'), {}, open('Purchase', false)],
    ['F6 Receipt', press('F6', 'F6'), {}, open('Receipt', false)],
    ['F5 Payment', press('F5', 'F5'), {}, open('Payment', false)],
    ['F4 Contra', press('F4', 'F4'), {}, open('Contra', false)],
    ['F7 Journal', press('F7', 'F7'), {}, open('Journal', false)],
    ['Shift+F8 is still Sales', press('F8', 'F8', { shiftKey: true }), {}, open('Sales', false)],
    ['Alt+F8 is the delivery note', press('F8', 'F8', ALT), {}, open('DeliveryNote', true)],
    ['Alt+F9 is the receipt note', press('F9', 'F9', ALT), {}, open('ReceiptNote', true)],
    ['Alt+F6 is rejection out', press('F6', 'F6', ALT), {}, open('RejectionOut', true)],
    ['Ctrl+F6 is rejection in', press('F6', 'F6', CTRL), {}, open('RejectionIn', true)],
    ['Ctrl+F8 is nothing here', press('F8', 'F8', CTRL), {}, null],
    ['Alt+K toggles the calculator', press('k', 'KeyK', ALT), {}, { kind: 'toggleCalculator' }],
    ['Alt+1 physical stock (by code)', press('¡', 'Digit1', ALT), {}, open('PhysicalStock', true)],
    ['Alt+2 GSTR-2B match', press('2', 'Digit2', ALT), {}, open('Gstr2bReconciliation', true)],
    ['Alt+S by code', press('ß', 'KeyS', ALT), {}, open('ItemWiseSalesReport', true)],
    ['Alt+S by character', press('S', 'KeyX', ALT), {}, open('ItemWiseSalesReport', true)],
    ['Alt+A accounting voucher', press('a', 'KeyA', ALT), {}, open('AccountingVoucher', true)],
    ['Alt+U users', press('u', 'KeyU', ALT), {}, open('UserMaster', true)],
    ['Alt+3 sales order', press('3', 'Digit3', ALT), {}, open('SalesOrder', true)],
    ['Alt+L ledger report', press('l', 'KeyL', ALT), {}, open('LedgerReport', true)],
    ['Alt+Shift+A is not in the table', press('A', 'KeyA', { altKey: true, shiftKey: true }), {}, null],
    ['Ctrl+Alt+A is not in the table', press('a', 'KeyA', { altKey: true, ctrlKey: true }), {}, null],
    ['Alt+Q is not in the table', press('q', 'KeyQ', ALT), {}, null],
    ['Alt+S on the order register is its tab', press('s', 'KeyS', ALT), { currentScreen: 'OrderRegister' }, null],
    ['Alt+P on the order register is its tab', press('p', 'KeyP', ALT), { currentScreen: 'OrderRegister' }, null],
    ['Alt+P elsewhere opens the proforma invoice', press('p', 'KeyP', ALT), {}, open('ProformaInvoice', true)],
    ['Alt+E on the order register still opens its screen', press('e', 'KeyE', ALT), { currentScreen: 'OrderRegister' }, open('EstimateRegister', true)],
    ['Ctrl+M on a manufacturing company', press('m', 'KeyM', CTRL), { companyType: 'Manufacturing' }, open('Manufacturing', true)],
    ['Ctrl+M on a trading company passes on', press('m', 'KeyM', CTRL), { companyType: 'Trading' }, null],
    ['a plain letter passes on', press('s', 'KeyS'), {}, null],
    ['Escape closes the bug report first', press('Escape', 'Escape'), { bugReportOpen: true, toolPanelOpen: true }, { kind: 'closeBugReport' }],
    ['then a tool panel', press('Escape', 'Escape'), { toolPanelOpen: true, toolBarShown: true }, { kind: 'closeToolPanel' }],
    ['then the tool bar', press('Escape', 'Escape'), { toolBarShown: true }, { kind: 'hideToolBar' }],
    ['then Back from a screen', press('Escape', 'Escape'), {}, { kind: 'back' }],
    ['and on the dashboard leaves it to the dashboard', press('Escape', 'Escape'), { currentScreen: 'Dashboard' }, null],
  ])('%s', (_title, key, context, expected) => {
    expect(resolveNavigatorKey(key, { ...onSales, ...context })).toEqual(expected);
  });

  it.each<[KeyAction, boolean]>([
    [{ kind: 'focusNext' }, false],
    [open('Sales', false), false],
    [open('PhysicalStock', true), true],
    [{ kind: 'closeBugReport' }, false],
    [{ kind: 'closeToolPanel' }, true],
    [{ kind: 'hideToolBar' }, true],
    [{ kind: 'back' }, true],
  ])('stops %j: %s', (action, stops) => {
    expect(stopsKey(action)).toBe(stops);
  });
});

describe('keyboard gates', () => {
  const admin: UserAccess = { role: 'Admin', permissions: null };
  const clerk: UserAccess = { role: 'Staff', permissions: { screens: ['Sales', 'Registers'] } };
  const accountant: UserAccess = { role: 'Staff', permissions: { screens: ['AccountingVoucher', 'StockJournal'] } };
  const noRights: UserAccess = { role: 'Staff', permissions: { canAdd: true } };

  it.each<[string, UserAccess, string, boolean]>([
    ['Admin passes an Admin screen', admin, 'UserMaster', true],
    ['Admin passes a permission screen', admin, 'DaybookReport', true],
    ['staff is kept from an Admin screen', clerk, 'CompanyProfile', false],
    ['staff with the screen passes', clerk, 'Sales', true],
    ['staff without the screen is kept out', clerk, 'Purchase', false],
    ['order screens take their entry\'s permission', clerk, 'ProformaInvoice', true],
    ['purchase order needs Purchase', clerk, 'PurchaseOrder', false],
    ['Receipt takes the accounting voucher gate', accountant, 'Receipt', true],
    ['Journal too, and is refused without it', clerk, 'Journal', false],
    ['manufacturing takes Stock Journal (not the company type)', accountant, 'Manufacturing', true],
    ['an always-shown entry has no gate', noRights, 'LedgerReport', true],
    ['a setting-only entry has no gate', noRights, 'MsmeReport', true],
    ['a screen with no menu entry has no gate', noRights, 'InvoicePrint', true],
    ['permissions without screens grant nothing', noRights, 'Sales', false],
    ['TDS is Admin only', clerk, 'TdsReports', false],
  ])('%s', (_title, access, screen, passes) => {
    expect(passesGate(access, screen)).toBe(passes);
  });
});
