import { describe, expect, it } from 'vitest';
import { itemPassesSearch, itemRate, visibleItems, type ItemRow } from './itemSearch';

const phone: ItemRow = {
  item_name: 'Samsung Galaxy M34',
  item_group: 'Electronics',
  item_category: 'Mobiles',
  item_size: '',
  unit: 'Nos',
  gst_rate: 18,
  opening_value: 16999,
  purchase_price: 14500,
  hsn_code: '8517',
};
const shirt: ItemRow = {
  item_name: 'Cotton Shirt',
  item_group: 'Garments',
  item_category: 'Shirts, Summer',
  item_size: 'XL',
  unit: 'Pcs',
  gst_rate: 5,
  opening_value: '500',
  purchase_price: 320,
  hsn_code: '6205',
};
const rice: ItemRow = { item_name: 'Basmati Rice', item_group: 'Primary', unit: 'Bag', gst_rate: 0, opening_value: 0, purchase_price: 400 };
const sample: ItemRow = { item_name: 'Free Sample', item_group: 'Primary', unit: 'Nos', gst_rate: 0 };
const all = [phone, shirt, rice, sample];

const names = (search: string) => all.filter((item) => itemPassesSearch(item, search)).map((item) => item.item_name);

describe('the rate an item is compared by', () => {
  it.each<[string, ItemRow, number]>([
    ['the selling rate', phone, 16999],
    ['a selling rate in text', shirt, 500],
    ['the purchase rate when the selling rate is 0', rice, 400],
    ['0 with neither', sample, 0],
  ])('%s', (_name, item, rate) => {
    expect(itemRate(item)).toBe(rate);
  });
});

describe('the item search', () => {
  it.each<[string, string, (string | undefined)[]]>([
    ['empty shows all', '', ['Samsung Galaxy M34', 'Cotton Shirt', 'Basmati Rice', 'Free Sample']],
    ['> over the rate', '> 500', ['Samsung Galaxy M34']],
    ['>= takes the equal one', '>= 500', ['Samsung Galaxy M34', 'Cotton Shirt']],
    ['>= without a blank', '>=400', ['Samsung Galaxy M34', 'Cotton Shirt', 'Basmati Rice']],
    ['a purchase rate stands in for a selling rate of 0', '>= 400', ['Samsung Galaxy M34', 'Cotton Shirt', 'Basmati Rice']],
    ['<', '< 400', ['Free Sample']],
    ['<= with a decimal part', '<=400.00', ['Basmati Rice', 'Free Sample']],
    ['= is no comparison: matched as text', '=500', []],
    ['a number with a trailing word is text', '> 500 rs', []],
    ['text in the name', 'galaxy', ['Samsung Galaxy M34']],
    ['text in the group', 'garments', ['Cotton Shirt']],
    ['text in a category', 'summer', ['Cotton Shirt']],
    ['text in the size', 'xl', ['Cotton Shirt']],
    ['text in the unit', 'bag', ['Basmati Rice']],
    ['text in the HSN code', '8517', ['Samsung Galaxy M34']],
    ['text in the purchase rate', '14500', ['Samsung Galaxy M34']],
    ['text in the selling rate', '16999', ['Samsung Galaxy M34']],
    ['the GST rate as text', '18', ['Samsung Galaxy M34']],
    ['text across the seam of two fields is not found', 'electronicsmobiles', []],
  ])('%s: %j', (_name, search, expected) => {
    expect(names(search)).toEqual(expected);
  });

  it('keeps the server\'s order', () => {
    expect(visibleItems([shirt, phone, rice], '').map((item) => item.item_name)).toEqual([
      'Cotton Shirt',
      'Samsung Galaxy M34',
      'Basmati Rice',
    ]);
  });
});
