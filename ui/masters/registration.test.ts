import { describe, expect, it } from 'vitest';
import { moduleComponent } from '../frame/navigator/ScreenView';
import { SCREEN_TABLE } from '../frame/navigator/screenTable';
import { BomMaster, HubMaster, ItemMaster, LedgerMaster, PriceListManager, VoucherTypeMaster } from './index';

describe('the navigator knows the master screens', () => {
  it.each<[string, unknown]>([
    ['LedgerMaster', LedgerMaster],
    ['ItemMaster', ItemMaster],
    ['VoucherTypeMaster', VoucherTypeMaster],
    ['HubMaster', HubMaster],
    ['BomMaster', BomMaster],
    ['PriceListManager', PriceListManager],
  ])('%s', (name, component) => {
    expect(moduleComponent(SCREEN_TABLE[name].module)).toBe(component);
  });
});
