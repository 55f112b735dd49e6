import { describe, expect, it } from 'vitest';
import { moduleComponent } from '../frame/navigator/ScreenView';
import { SCREEN_TABLE } from '../frame/navigator/screenTable';
import { HubMaster, ItemMaster, LedgerMaster, VoucherTypeMaster } from './index';

describe('the navigator knows the master screens', () => {
  it.each<[string, unknown]>([
    ['LedgerMaster', LedgerMaster],
    ['ItemMaster', ItemMaster],
    ['VoucherTypeMaster', VoucherTypeMaster],
    ['HubMaster', HubMaster],
  ])('%s', (name, component) => {
    expect(moduleComponent(SCREEN_TABLE[name].module)).toBe(component);
  });
});
