import { describe, expect, it, vi } from 'vitest';
import { propsForScreen, SCREEN_TABLE, screenDefinitionFor } from './screenTable';
import type { NavigatorProps } from './screenTypes';

const navigator = new Proxy({} as NavigatorProps, {
  // Every property stands for itself, so the picked set is easy to read.
  get: (_target, name) => (name === 'setScreen' ? vi.fn() : `<${String(name)}>`),
});

describe('screen table', () => {
  it.each([
    ['Sales', 'InvoiceEntry', { type: 'Sales' }, ['setPrintData', 'settings', 'editVchNo', 'activeHub']],
    ['RejectionOut', 'InvoiceEntry', { type: 'Rejection Out' }, ['setPrintData', 'activeHub', 'editVchNo']],
    ['Receipt', 'AccountingVoucher', { defaultVchType: 'Receipt' }, ['setPrintData', 'settings', 'activeHub', 'editVchNo']],
    ['AccCreditNote', 'AccountingVoucher', { defaultVchType: 'Credit Note' }, ['setPrintData', 'settings', 'activeHub', 'editVchNo']],
    ['ReceiptNote', 'ChallanEntry', { type: 'Receipt Note' }, ['setPrintData', 'settings', 'activeHub', 'editVchNo']],
    ['CompanyProfile', 'CompanyProfile', undefined, ['companyId', 'activeCompany', 'setActiveCompany']],
    [
      'LedgerReport',
      'LedgerReport',
      undefined,
      ['fromDate', 'setFromDate', 'toDate', 'setToDate', 'selectedParty', 'setSelectedParty', 'reportView', 'setReportView'],
    ],
    ['CashBankBook', 'CashBankBook', undefined, []],
  ])('%s: module %s', (name, module, fixed, props) => {
    const definition = SCREEN_TABLE[name];
    expect(definition.module).toBe(module);
    expect(definition.fixed).toEqual(fixed);
    expect(definition.props).toEqual(props);
  });

  it('hands a screen setScreen, its fixed properties and exactly the named ones', () => {
    const props = propsForScreen('Purchase', SCREEN_TABLE.Purchase, navigator);
    expect(Object.keys(props).sort()).toEqual(
      ['screenName', 'setScreen', 'type', 'setPrintData', 'settings', 'editVchNo', 'activeHub'].sort(),
    );
    expect(props).toMatchObject({ screenName: 'Purchase', type: 'Purchase', settings: '<settings>' });
  });

  it('a name no screen has gets the dashboard', () => {
    expect(screenDefinitionFor('NoSuchScreen')).toBe(SCREEN_TABLE.Dashboard);
    expect(screenDefinitionFor('toString')).toBe(SCREEN_TABLE.Dashboard);
  });

  it('knows every screen the keyboard and the menu can open', async () => {
    const { allMenuEntries, entryScreen } = await import('../menu/menuDefinitions');
    const names = allMenuEntries().map(entryScreen).filter((name): name is string => name !== null);
    for (const name of [...names, 'Receipt', 'Payment', 'Contra', 'Journal', 'RejectionIn', 'SelectCompany', 'InvoicePrint']) {
      expect(SCREEN_TABLE, name).toHaveProperty(name);
    }
  });
});
