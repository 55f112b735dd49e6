// The report screens as the navigator's screen table names them.
export { DaybookReport } from './daybook/DaybookReport';
export { LedgerReport } from './ledger/LedgerReport';
export { FinalAccounts } from './finalAccounts/FinalAccounts';
export { GstReports } from './gst/GstReports';
export { OutstandingReport } from './outstanding/OutstandingReport';
export { InterestCalculation } from './outstanding/InterestCalculation';
export { GroupStatement } from './groupStatement/GroupStatement';
export { StockSummary } from './stock/StockSummary';
export { CashBankBook } from './cashBank/CashBankBook';
export { BankReconciliation } from './bankReco/BankReconciliation';
export { Registers } from './registers/Registers';
export { StockAgingReport } from './aging/StockAgingReport';
export { ExpiryReport } from './expiry/ExpiryReport';
export { StoreReport } from './store/StoreReport';
export { ComparativeMIS } from './mis/ComparativeMIS';
