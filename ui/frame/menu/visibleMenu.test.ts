import { describe, expect, it } from 'vitest';
import type { MenuVisibility } from './gates';
import { allMenuEntries } from './menuDefinitions';
import { visibleEntries, visibleMenu } from './visibleMenu';

const ALL_SETTINGS = {
  enablePriceLevel: true,
  enableSmartHubs: true,
  enableOrderProcessing: true,
  enableAdvancedInventory: true,
  enableStockAging: true,
  enableBatchAndExpiry: true,
  enableStoreManagement: true,
  enableMsmeTracking: true,
};

const admin = (over: Partial<MenuVisibility> = {}): MenuVisibility => ({
  role: 'Admin',
  permissions: null,
  companyType: 'Manufacturing',
  settings: ALL_SETTINGS,
  ...over,
});
const staff = (screens: string[], over: Partial<MenuVisibility> = {}): MenuVisibility => ({
  role: 'Staff',
  permissions: { screens },
  companyType: 'Trading',
  settings: ALL_SETTINGS,
  ...over,
});

const labels = (context: MenuVisibility) => visibleEntries(context).map((entry) => entry.label);

describe('visible menu', () => {
  it('an Admin of a manufacturing company with every setting on sees every entry', () => {
    expect(labels(admin())).toEqual(allMenuEntries().map((entry) => entry.label));
    expect(labels(admin())).toHaveLength(58);
  });

  it.each<[string, MenuVisibility, string[], string[]]>([
    ['Admin of a trading company: no BOM, no manufacturing', admin({ companyType: 'Trading' }), ['🧾 Voucher Types'], ['⚙️ BOM (Recipe)', '🏭 Manufacturing']],
    [
      'Admin with every setting off',
      admin({ settings: {} }),
      ['📘 Ledger Master', '🏛️ All GST Returns', '✂️ TDS / TCS'],
      ['🏷️ Price List Manager', '📍 Hubs / Branches', '📝 Quotation', '📥 Receipt Note (Challan)', '🕰️ Stock Aging (Old Stock)', '☠️ Batch Expiry Report', '🏭 Store Consumption Report', '🏢 MSME Form 1 (>45 Days)', '📦 Rejection Register'],
    ],
    [
      'staff with Sales and DaybookReport',
      staff(['Sales', 'DaybookReport']),
      ['🧾 Sales', '📦 Item Credit Note', '📝 Quotation', '📅 Daybook', '📘 Ledger Statement', '🔗 Share Catalog', '🏛️ All GST Returns'],
      ['🛒 Purchase', '📚 All Registers', '📘 Ledger Master', '🧾 Voucher Types', '✂️ TDS / TCS', '🔐 Security Control', '📚 Estimates Register'],
    ],
    ['staff with Registers only gets the order section for its registers', staff(['Registers']), ['📚 Estimates Register', '📋 Order Register', '📚 All Registers', '📦 Rejection Register'], ['📝 Quotation', '📑 Purchase Order']],
    ['order processing off hides the whole section', staff(['Sales'], { settings: {} }), ['🧾 Sales'], ['📝 Quotation', '📄 Proforma Invoice']],
    ['hubs need the setting and the ledger master', staff(['LedgerMaster']), ['📍 Hubs / Branches'], []],
    ['hubs without the setting', staff(['LedgerMaster'], { settings: {} }), [], ['📍 Hubs / Branches']],
    ['BOM on a manufacturing company with the grant', staff(['BomMaster', 'StockJournal'], { companyType: 'Manufacturing' }), ['⚙️ BOM (Recipe)', '🏭 Manufacturing'], []],
    ['a staff with no permissions at all', { ...staff([]), permissions: null }, ['🔗 Share Catalog', '📘 Ledger Statement', '📊 GSTR-2B Match'], ['🧾 Sales']],
  ])('%s', (_title, context, shown, hidden) => {
    const seen = labels(context);
    for (const label of shown) expect(seen).toContain(label);
    for (const label of hidden) expect(seen).not.toContain(label);
  });

  it('drops sections with nothing to offer and the Admin-only utilities for staff', () => {
    const titles = visibleMenu(staff(['Sales'], { settings: {} })).map(({ section }) => section.title);
    expect(titles).toEqual([' Masters Info', ' Transactions', ' Reports & Analysis', 'Tax Compliance']);
  });

  it('keeps the AI group of the utilities apart from the other entries', () => {
    const utilities = visibleMenu(admin()).find(({ section }) => section.title === ' Utilities');
    expect(utilities?.group?.title).toBe('🧠 AI Brain Features');
    expect(utilities?.group?.entries).toHaveLength(5);
    expect(utilities?.entries.map((entry) => entry.label)[0]).toBe('🔄 Tally Sync');
  });
});
