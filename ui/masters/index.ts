// The master screens as the navigator's screen table names them.
export { ItemMaster } from './items/ItemMaster';
export { LedgerMaster } from './ledgers/LedgerMaster';
export { VoucherTypeMaster } from './voucherTypes/VoucherTypeMaster';
export { HubMaster } from './hubs/HubMaster';
export { BomMaster } from './bom/BomMaster';
export { PriceListManager } from './priceLists/PriceListManager';
