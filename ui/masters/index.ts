// The master screens as the navigator's screen table names them.
export { ItemMaster } from './items/ItemMaster';
export { LedgerMaster } from './ledgers/LedgerMaster';
export { VoucherTypeMaster } from './voucherTypes/VoucherTypeMaster';
export { HubMaster } from './hubs/HubMaster';
