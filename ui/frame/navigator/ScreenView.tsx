import type { ComponentType } from 'react';
import { CompanyProfile } from '../../admin/companyProfile/CompanyProfile';
import { Settings } from '../../admin/settings/Settings';
import { AdminSupport } from '../../admin/support/AdminSupport';
import { UserMaster } from '../../admin/users/UserMaster';
import { Dashboard } from '../dashboard/Dashboard';
import {
  B2BInbox,
  EstimateEntry,
  EstimateRegister,
  InvoiceEntry,
  InvoicePrint,
  ItemWiseSalesReport,
  OrderEntry,
  OrderRegister,
  RejectionRegister,
} from '../../documents';
import { BomMaster, HubMaster, ItemMaster, LedgerMaster, PriceListManager, VoucherTypeMaster } from '../../masters';
import { SelectCompany } from '../SelectCompany';
import {
  BankReconciliation,
  CashBankBook,
  DaybookReport,
  EwayBillReport,
  FinalAccounts,
  GroupStatement,
  GstReports,
  InterestCalculation,
  LedgerReport,
  MsmeReport,
  OutstandingReport,
  ProvisionalVouchers,
  Registers,
  StockSummary,
  TdsReports,
  StockAgingReport,
  ExpiryReport,
  StoreReport,
  ComparativeMIS,
} from '../../reports';
import {
  AccountingVoucherEntry,
  BankStatementScanner,
  BillScanner,
  ChallanEntry,
  Manufacturing,
  PhysicalStock,
  StockJournal,
} from '../../vouchers';
import { ComingScreen } from './ComingScreen';
import { propsForScreen, SCREEN_TABLE, screenDefinitionFor } from './screenTable';
import type { NavigatorProps, ScreenModuleProps } from './screenTypes';

/** The modules built so far; every other module of the screen table is still to come. */
const MODULES: Readonly<Record<string, ComponentType<ScreenModuleProps>>> = {
  Dashboard,
  SelectCompany,
  CompanyProfile,
  Settings,
  UserMaster,
  AdminSupport,
  LedgerMaster,
  ItemMaster,
  VoucherTypeMaster,
  HubMaster,
  BomMaster,
  PriceListManager,
  DaybookReport,
  LedgerReport,
  FinalAccounts,
  GstReports,
  OutstandingReport,
  InterestCalculation,
  GroupStatement,
  StockSummary,
  CashBankBook,
  BankReconciliation,
  Registers,
  MsmeReport,
  TdsReports,
  EwayBillReport,
  ProvisionalVouchers,
  RejectionRegister,
  B2BInbox,
  InvoicePrint,
  InvoiceEntry,
  OrderEntry,
  OrderRegister,
  EstimateEntry,
  EstimateRegister,
  AccountingVoucher: AccountingVoucherEntry,
  StockJournal,
  PhysicalStock,
  ChallanEntry,
  Manufacturing,
  StockAgingReport,
  ExpiryReport,
  StoreReport,
  ComparativeMIS,
  ItemWiseSalesReport,
  AiScanner: BillScanner,
  BankScanner: BankStatementScanner,
};

export function moduleComponent(module: string): ComponentType<ScreenModuleProps> {
  return MODULES[module] ?? ComingScreen;
}

/**
 * The current screen with its properties. The React key is the module, not the
 * screen name: moving between names that one module serves (Sales to Purchase)
 * keeps the module in place with new properties, while moving to another
 * module creates that one afresh.
 */
export function ScreenView({ name, navigator }: { name: string; navigator: NavigatorProps }) {
  const known = Object.hasOwn(SCREEN_TABLE, name);
  const shownName = known ? name : 'Dashboard';
  const definition = screenDefinitionFor(shownName);
  const Module = moduleComponent(definition.module);
  return <Module key={definition.module} {...propsForScreen(shownName, definition, navigator)} />;
}
