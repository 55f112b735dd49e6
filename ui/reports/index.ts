// The report screens as the navigator's screen table names them.
export { DaybookReport } from './daybook/DaybookReport';
export { LedgerReport } from './ledger/LedgerReport';
export { FinalAccounts } from './finalAccounts/FinalAccounts';
export { GstReports } from './gst/GstReports';
export { StockSummary } from './stock/StockSummary';
