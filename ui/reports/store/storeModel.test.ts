import { describe, expect, it } from 'vitest';
import { filterStoreLines, storeCsv } from './storeModel';

const lines = [
  { item_name: 'Hand Gloves', opening: 20, purchase: 0, challan_out: 5, closing: 13 },
  { item_name: 'Floor "Pro" Cleaner', opening: 0, purchase: 6, challan_out: 0, closing: 6 },
  { item_name: 'Gloves (Rubber)', opening: null, purchase: '2.5', challan_out: 0, closing: '2.5' },
];

describe('store register', () => {
  it.each([
    ['', 3],
    ['gloves', 2],
    ['CLEANER', 1],
    ['soap', 0],
  ])('a search for %j keeps %i lines', (search, count) => {
    expect(filterStoreLines(lines, search)).toHaveLength(count);
  });

  it('exports only the lines shown, under a title with the range', () => {
    const text = storeCsv(filterStoreLines(lines, 'gloves'), { from: '2025-04-01', to: '2025-04-30' });
    expect(text).toBe(
      'STORE REPORT (2025-04-01 to 2025-04-30)\n' +
        '\n' +
        'Item Name,Opening Stock,Purchased (Inward),Issued via Challan (Outward),Closing Stock\n' +
        '"Hand Gloves",20,0,5,13\n' +
        '"Gloves (Rubber)",0,2.5,0,2.5\n',
    );
    expect(storeCsv(lines.slice(1, 2), { from: 'a', to: 'b' })).toContain('"Floor ""Pro"" Cleaner",0,6,0,6\n');
  });
});
