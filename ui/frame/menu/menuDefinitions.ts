// The main menu as data: every entry with its label, hint, the screen it opens
// and the condition under which it is shown. The dashboard draws the menu from
// this table and the keyboard takes its gates from it, so a screen that a user
// cannot see in the menu cannot be reached by a key either.

/**
 * When an entry is shown. All given parts must hold.
 * - `perm`: the user may open that screen name (Admin always may).
 * - `admin`: the role is "Admin".
 * - `mfg`: the active company's nature is "Manufacturing".
 * - `settings`: these flags of the settings record are on.
 * Only `perm` and `admin` make the entry's gate; settings and the company's
 * nature hide an entry but do not lock its screen's shortcut key.
 */
export interface MenuCondition {
  perm?: string;
  admin?: boolean;
  mfg?: boolean;
  settings?: readonly string[];
}

/** What choosing an entry does, besides opening a screen by name. */
export type MenuAction =
  | { kind: 'screen'; screen: string }
  | { kind: 'salesTabs'; screen: 'Sales' }
  | { kind: 'shareCatalog' };

export interface MenuEntry {
  label: string;
  hint?: string;
  action: MenuAction;
  when?: MenuCondition;
}

export interface MenuSection {
  /** Icon and title are drawn apart ("⚙️" and " Masters Info"). */
  icon?: string;
  title: string;
  /** Shown only when this holds; `anyPerm` passes when one of the names is allowed. */
  when?: MenuCondition & { anyPerm?: readonly string[] };
  /** A titled group inside the section, drawn before the section's other entries. */
  group?: { title: string; entries: readonly MenuEntry[] };
  entries: readonly MenuEntry[];
}

const open = (screen: string): MenuAction => ({ kind: 'screen', screen });
const ADVANCED_INVENTORY = ['enableAdvancedInventory'] as const;

export const MENU_SECTIONS: readonly MenuSection[] = [
  {
    icon: '⚙️',
    title: ' Masters Info',
    entries: [
      { label: '📘 Ledger Master', hint: 'L', action: open('LedgerMaster'), when: { perm: 'LedgerMaster' } },
      { label: '📦 Item Master', hint: 'I', action: open('ItemMaster'), when: { perm: 'ItemMaster' } },
      { label: '🏷️ Price List Manager', hint: 'Pro', action: open('PriceListManager'), when: { settings: ['enablePriceLevel'] } },
      { label: '🧾 Voucher Types', hint: 'V', action: open('VoucherTypeMaster'), when: { admin: true } },
      { label: '📍 Hubs / Branches', action: open('HubMaster'), when: { settings: ['enableSmartHubs'], perm: 'LedgerMaster' } },
      { label: '⚙️ BOM (Recipe)', hint: 'B', action: open('BomMaster'), when: { mfg: true, perm: 'BomMaster' } },
      { label: '🔗 Share Catalog', hint: 'WA', action: { kind: 'shareCatalog' } },
    ],
  },
  {
    title: 'Pre-Sales & Order Processing',
    when: { settings: ['enableOrderProcessing'], anyPerm: ['Sales', 'Registers'] },
    entries: [
      { label: '📝 Quotation', hint: 'Q', action: open('Quotation'), when: { perm: 'Sales' } },
      { label: '📄 Proforma Invoice', hint: 'Ctrl+P', action: open('ProformaInvoice'), when: { perm: 'Sales' } },
      { label: '📦 Sales Order', hint: 'Ctrl+3', action: open('SalesOrder'), when: { perm: 'Sales' } },
      { label: '📑 Purchase Order', hint: 'Ctrl+4', action: open('PurchaseOrder'), when: { perm: 'Purchase' } },
      { label: '📚 Estimates Register', hint: 'Ctrl+Q', action: open('EstimateRegister'), when: { perm: 'Registers' } },
      { label: '📋 Order Register', hint: 'Ctrl+O', action: open('OrderRegister'), when: { perm: 'Registers' } },
    ],
  },
  {
    icon: '💸',
    title: ' Transactions',
    entries: [
      { label: '💸 Accounting Voucher', hint: 'Alt+A', action: open('AccountingVoucher'), when: { perm: 'AccountingVoucher' } },
      { label: '🧾 Sales', hint: 'S / F8', action: { kind: 'salesTabs', screen: 'Sales' }, when: { perm: 'Sales' } },
      { label: '🛒 Purchase', hint: 'P / F9', action: open('Purchase'), when: { perm: 'Purchase' } },
      { label: '📦 Item Credit Note', hint: 'Alt+C', action: open('CreditNote'), when: { perm: 'Sales' } },
      { label: '📦 Item Debit Note', hint: 'Alt+D', action: open('DebitNote'), when: { perm: 'Purchase' } },
      { label: '📥 B2B Inbox', hint: 'New', action: open('B2BInbox'), when: { perm: 'Purchase' } },
    ],
  },
  {
    title: 'Inventory Vouchers',
    entries: [
      { label: '📦 Stock Journal', hint: 'Alt+J', action: open('StockJournal'), when: { perm: 'StockJournal' } },
      { label: '⚖️ Physical Stock', hint: 'Alt+1', action: open('PhysicalStock'), when: { perm: 'StockJournal' } },
      { label: '📥 Receipt Note (Challan)', hint: 'Alt+F9', action: open('ReceiptNote'), when: { settings: ADVANCED_INVENTORY, perm: 'StockJournal' } },
      { label: '📤 Delivery Note (Challan)', hint: 'Alt+F8', action: open('DeliveryNote'), when: { settings: ADVANCED_INVENTORY, perm: 'StockJournal' } },
      { label: '↩️ Rejection In (Return)', hint: 'Ctrl+F6', action: open('RejectionIn'), when: { settings: ADVANCED_INVENTORY, perm: 'StockJournal' } },
      { label: '↪️ Rejection Out (Return)', hint: 'Alt+F6', action: open('RejectionOut'), when: { settings: ADVANCED_INVENTORY, perm: 'StockJournal' } },
      { label: '🏭 Manufacturing', hint: 'Ctrl+M', action: open('Manufacturing'), when: { mfg: true, perm: 'StockJournal' } },
    ],
  },
  {
    icon: '📊',
    title: ' Reports & Analysis',
    entries: [
      { label: '🧾 Item-wise Sales Register', hint: 'Ctrl+S', action: open('ItemWiseSalesReport'), when: { perm: 'Registers' } },
      { label: '📈 Comparative MIS', hint: 'Ctrl+Z', action: open('ComparativeMIS'), when: { perm: 'FinalAccounts' } },
      { label: '📘 Ledger Statement', hint: 'Ctrl+L', action: open('LedgerReport') },
      { label: '📁 Group Statement', hint: 'Ctrl+G', action: open('GroupStatement') },
      { label: '⚖️ Final Accounts', hint: 'F', action: open('FinalAccounts'), when: { perm: 'FinalAccounts' } },
      { label: '📅 Daybook', hint: 'D', action: open('DaybookReport'), when: { perm: 'DaybookReport' } },
      { label: '👻 Provisional Vouchers', hint: 'Ctrl+V', action: open('ProvisionalVouchers'), when: { perm: 'Registers' } },
      { label: '📦 Rejection Register', hint: 'Ctrl+R', action: open('RejectionRegister'), when: { settings: ADVANCED_INVENTORY, perm: 'Registers' } },
      { label: '💵 Cash / Bank Book', hint: 'C', action: open('CashBankBook'), when: { perm: 'Registers' } },
      { label: '📚 All Registers', hint: 'R', action: open('Registers'), when: { perm: 'Registers' } },
      { label: '📦 Stock Summary', hint: 'T', action: open('StockSummary'), when: { perm: 'StockSummary' } },
      { label: '🕰️ Stock Aging (Old Stock)', hint: 'Ctrl+H', action: open('StockAgingReport'), when: { settings: ['enableStockAging'], perm: 'StockSummary' } },
      { label: '☠️ Batch Expiry Report', hint: 'Ctrl+E', action: open('ExpiryReport'), when: { settings: ['enableBatchAndExpiry'], perm: 'StockSummary' } },
      { label: '⏳ Outstanding', hint: 'O', action: open('OutstandingReport'), when: { perm: 'Registers' } },
      { label: '📈 Interest Calc.', hint: 'Ctrl+I', action: open('InterestCalculation'), when: { perm: 'Registers' } },
      { label: '🏦 Bank Reconciliation', hint: 'Alt+B', action: open('BankReconciliation'), when: { perm: 'Registers' } },
      { label: '🏭 Store Consumption Report', hint: 'Alt+R', action: open('StoreReport'), when: { settings: ['enableStoreManagement'], perm: 'StockSummary' } },
    ],
  },
  {
    title: 'Tax Compliance',
    entries: [
      { label: '🏛️ All GST Returns', hint: 'G', action: open('GstReports') },
      { label: '🏢 MSME Form 1 (>45 Days)', hint: 'Alt+E', action: open('MsmeReport'), when: { settings: ['enableMsmeTracking'] } },
      { label: '🚚 E-Way Bill Report', hint: 'Alt+W', action: open('EwayBillReport') },
      { label: '📊 GSTR-2B Match', hint: 'Alt+2', action: open('Gstr2bReconciliation') },
      { label: '✂️ TDS / TCS', hint: 'Alt+T', action: open('TdsReports'), when: { admin: true } },
    ],
  },
  {
    icon: '🛠️',
    title: ' Utilities',
    when: { admin: true },
    group: {
      title: '🧠 AI Brain Features',
      entries: [
        { label: '📸 Purchase Scanner', action: open('AiScanner'), when: { admin: true } },
        { label: '🏦 Bank Scanner', action: open('BankScanner'), when: { admin: true } },
        { label: '🕵️ AI Auditor', hint: 'Scan', action: open('AiAuditor'), when: { admin: true } },
        { label: "👁️ Auditor's Magic Eye", hint: 'Alt+Z', action: open('AuditorEye'), when: { admin: true } },
        { label: '📱 WhatsApp Bot', action: open('WhatsAppBot'), when: { admin: true } },
      ],
    },
    entries: [
      { label: '🔄 Tally Sync', hint: 'Ctrl+Y', action: open('TallySync'), when: { admin: true } },
      { label: '🔐 Security Control', hint: 'Ctrl+U', action: open('UserMaster'), when: { admin: true } },
      { label: '⚙️ Settings & Backup', hint: 'Ctrl+X', action: open('Settings'), when: { admin: true } },
      { label: '🏢 Company Profile', hint: 'F11', action: open('CompanyProfile'), when: { admin: true } },
      { label: '🛠️ Support Console', hint: 'Root', action: open('AdminSupport'), when: { admin: true } },
    ],
  },
];

/** Every entry of the menu, group entries included, in menu order. */
export function allMenuEntries(sections: readonly MenuSection[] = MENU_SECTIONS): MenuEntry[] {
  return sections.flatMap((section) => [...(section.group?.entries ?? []), ...section.entries]);
}

/** The screen name an entry stands for (the sales tabs stand for `Sales`). */
export function entryScreen(entry: MenuEntry): string | null {
  return entry.action.kind === 'shareCatalog' ? null : entry.action.screen;
}
