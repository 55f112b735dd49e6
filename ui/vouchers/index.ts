// Voucher entry modules beside the trading documents.
export * from './accounting/kinds';
export * from './accounting/gst';
export * from './accounting/billAllocation';
export * from './accounting/saveChecks';
export { AccountingVoucherEntry } from './accounting/AccountingVoucherEntry';
export { StockJournal } from './stock/StockJournal';
export { ChallanEntry } from './stock/ChallanEntry';
export { PhysicalStock } from './stock/PhysicalStock';
export { Manufacturing } from './manufacturing/Manufacturing';
export { BillScanner } from './scanner/BillScanner';
export { BankStatementScanner } from './scanner/BankStatementScanner';
