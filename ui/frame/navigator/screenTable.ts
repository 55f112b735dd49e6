// Every screen name the navigator knows: which module shows it and which of the
// navigator's properties it gets. Names that share a module (Sales and
// Purchase, Receipt and Payment...) keep one module instance when the user moves
// between them; the module sees its new `type` or `defaultVchType` and
// re-initialises itself.

import type { FixedScreenProps, NavigatorPropName, NavigatorProps, ScreenModuleProps } from './screenTypes';

export interface ScreenDefinition {
  module: string;
  props: readonly NavigatorPropName[];
  fixed?: FixedScreenProps;
}

const DASHBOARD_PROPS: readonly NavigatorPropName[] = [
  'setPrintData',
  'activeCompany',
  'setActiveCompany',
  'onLogout',
  'userRole',
  'userPermissions',
  'settings',
  'activeHub',
  'setActiveHub',
];
const INVOICE_PROPS: readonly NavigatorPropName[] = ['setPrintData', 'settings', 'editVchNo', 'activeHub'];
const REJECTION_PROPS: readonly NavigatorPropName[] = ['setPrintData', 'activeHub', 'editVchNo'];
const ORDER_PROPS: readonly NavigatorPropName[] = ['setPrintData', 'settings', 'activeHub', 'editVchNo'];
const ESTIMATE_PROPS: readonly NavigatorPropName[] = ['setPrintData', 'settings', 'editVchNo'];
const ACCOUNTING_PROPS: readonly NavigatorPropName[] = ['setPrintData', 'settings', 'activeHub', 'editVchNo'];
const RANGE_PROPS: readonly NavigatorPropName[] = ['fromDate', 'setFromDate', 'toDate', 'setToDate'];

const table: Record<string, ScreenDefinition> = {
  Dashboard: { module: 'Dashboard', props: DASHBOARD_PROPS },
  InvoicePrint: { module: 'InvoicePrint', props: ['printData', 'setPrintData', 'editVchNo', 'settings'] },
  OrderRegister: { module: 'OrderRegister', props: ['setPrintData'] },
  EstimateRegister: { module: 'EstimateRegister', props: ['setPrintData'] },
  Registers: { module: 'Registers', props: ['setPrintData', 'activeHub', ...RANGE_PROPS] },
  RejectionRegister: { module: 'RejectionRegister', props: [] },
  B2BInbox: { module: 'B2BInbox', props: [] },
  ItemWiseSalesReport: { module: 'ItemWiseSalesReport', props: ['fromDate', 'toDate'] },
  AccountingVoucher: { module: 'AccountingVoucher', props: ACCOUNTING_PROPS },
  StockJournal: { module: 'StockJournal', props: ['activeHub', 'editVchNo'] },
  PhysicalStock: { module: 'PhysicalStock', props: ['activeHub', 'editVchNo'] },
  Manufacturing: { module: 'Manufacturing', props: ['settings', 'activeHub'] },
  CashBankBook: { module: 'CashBankBook', props: [] },
  BankReconciliation: { module: 'BankReconciliation', props: ['activeCompany'] },
  AiScanner: { module: 'AiScanner', props: ['settings'] },
  BankScanner: { module: 'BankScanner', props: ['settings', 'activeCompany'] },
  LedgerMaster: { module: 'LedgerMaster', props: ['settings'] },
  ItemMaster: { module: 'ItemMaster', props: ['settings', 'activeCompany'] },
  VoucherTypeMaster: { module: 'VoucherTypeMaster', props: [] },
  BomMaster: { module: 'BomMaster', props: [] },
  HubMaster: { module: 'HubMaster', props: ['activeCompany'] },
  PriceListManager: { module: 'PriceListManager', props: ['settings'] },
  DaybookReport: { module: 'DaybookReport', props: ['activeHub', ...RANGE_PROPS] },
  LedgerReport: {
    module: 'LedgerReport',
    props: [...RANGE_PROPS, 'selectedParty', 'setSelectedParty', 'reportView', 'setReportView'],
  },
  FinalAccounts: { module: 'FinalAccounts', props: ['activeCompany', 'activeHub', 'setSelectedParty'] },
  GroupStatement: { module: 'GroupStatement', props: ['activeCompany', 'activeHub', 'setSelectedParty'] },
  StockSummary: { module: 'StockSummary', props: ['settings', 'activeHub'] },
  StockAgingReport: { module: 'StockAgingReport', props: ['settings'] },
  ExpiryReport: { module: 'ExpiryReport', props: ['settings'] },
  ComparativeMIS: { module: 'ComparativeMIS', props: ['activeCompany'] },
  MsmeReport: { module: 'MsmeReport', props: ['activeCompany'] },
  GstReports: { module: 'GstReports', props: [] },
  OutstandingReport: { module: 'OutstandingReport', props: ['activeHub'] },
  InterestCalculation: { module: 'InterestCalculation', props: ['activeHub'] },
  TdsReports: { module: 'TdsReports', props: [] },
  EwayBillReport: { module: 'EwayBillReport', props: [] },
  ProvisionalVouchers: { module: 'ProvisionalVouchers', props: [] },
  StoreReport: { module: 'StoreReport', props: ['activeHub'] },
  SelectCompany: { module: 'SelectCompany', props: ['setActiveCompany'] },
  Settings: { module: 'Settings', props: ['settings', 'setSettings', 'activeCompany'] },
  CompanyProfile: { module: 'CompanyProfile', props: ['companyId', 'activeCompany', 'setActiveCompany'] },
  UserMaster: { module: 'UserMaster', props: ['userRole'] },
  AdminSupport: { module: 'AdminSupport', props: ['userRole', 'activeCompany'] },
  TallySync: { module: 'TallySync', props: [] },
  WhatsAppBot: { module: 'WhatsAppBot', props: [] },
  Gstr2bReconciliation: { module: 'Gstr2bReconciliation', props: [] },
  AiAuditor: { module: 'AiAuditor', props: ['settings', 'activeHub'] },
  AuditorEye: { module: 'AuditorEye', props: ['activeCompany'] },
};

// Families: one module, a fixed property per name.
function family(module: string, props: readonly NavigatorPropName[], key: keyof FixedScreenProps, names: Record<string, string>) {
  for (const [name, value] of Object.entries(names)) table[name] = { module, props, fixed: { [key]: value } };
}

// The invoice entry serves the item invoices and the rejections alike.
family('InvoiceEntry', INVOICE_PROPS, 'type', {
  Sales: 'Sales',
  Purchase: 'Purchase',
  CreditNote: 'Credit Note',
  DebitNote: 'Debit Note',
});
family('InvoiceEntry', REJECTION_PROPS, 'type', { RejectionIn: 'Rejection In', RejectionOut: 'Rejection Out' });
family('OrderEntry', ORDER_PROPS, 'type', { SalesOrder: 'Sales Order', PurchaseOrder: 'Purchase Order' });
family('EstimateEntry', ESTIMATE_PROPS, 'type', { Quotation: 'Quotation', ProformaInvoice: 'Proforma Invoice' });
family('ChallanEntry', ORDER_PROPS, 'type', { DeliveryNote: 'Delivery Note', ReceiptNote: 'Receipt Note' });
family('AccountingVoucher', ACCOUNTING_PROPS, 'defaultVchType', {
  AccountingPurchase: 'Purchase',
  AccountingSales: 'Sales',
  AccCreditNote: 'Credit Note',
  AccDebitNote: 'Debit Note',
  Contra: 'Contra',
  Receipt: 'Receipt',
  Payment: 'Payment',
  Journal: 'Journal',
});

export const SCREEN_TABLE: Readonly<Record<string, ScreenDefinition>> = Object.freeze(table);

/** The definition of a name; a name no screen has shows the dashboard. */
export function screenDefinitionFor(name: string): ScreenDefinition {
  return Object.hasOwn(SCREEN_TABLE, name) ? SCREEN_TABLE[name] : SCREEN_TABLE.Dashboard;
}

/** The properties a screen gets: `setScreen`, its fixed ones, and those the table names. */
export function propsForScreen(name: string, definition: ScreenDefinition, navigator: NavigatorProps): ScreenModuleProps {
  const props: Record<string, unknown> = { screenName: name, setScreen: navigator.setScreen, ...definition.fixed };
  for (const prop of definition.props) props[prop] = navigator[prop];
  return props as unknown as ScreenModuleProps;
}
