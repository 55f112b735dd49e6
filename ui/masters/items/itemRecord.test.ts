import { describe, expect, it } from 'vitest';
import {
  applyHsnAnswer,
  applyItemChange,
  chosenCategories,
  isCategoryChecked,
  itemSaveBody,
  newItemForm,
  openItemRecord,
  toggleCategory,
} from './itemRecord';

describe('category toggling', () => {
  it.each<[string, string, string, string]>([
    ['a first category replaces "Not Applicable"', 'Not Applicable', 'Mobiles', 'Mobiles'],
    ['another category is appended', 'Mobiles', 'Laptops', 'Mobiles, Laptops'],
    ['a checked category is removed', 'Mobiles, Laptops', 'Mobiles', 'Laptops'],
    ['clearing the last one brings "Not Applicable" back', 'Laptops', 'Laptops', 'Not Applicable'],
    ['checking "Not Applicable" clears every other', 'Mobiles, Laptops', 'Not Applicable', 'Not Applicable'],
    ['unchecking "Not Applicable" leaves it (nothing else is chosen)', 'Not Applicable', 'Not Applicable', 'Not Applicable'],
    ['an empty field counts as none chosen', '', 'Shirts', 'Shirts'],
  ])('%s', (_name, field, category, result) => {
    expect(toggleCategory(field, category)).toBe(result);
  });

  it('a category is shown checked when its name occurs in the field', () => {
    expect(isCategoryChecked('Mobiles, Sports Shoes', 'Sports Shoes')).toBe(true);
    expect(isCategoryChecked('Mobiles, Sports Shoes', 'Laptops')).toBe(false);
    expect(chosenCategories('Not Applicable')).toEqual([]);
    expect(chosenCategories('Mobiles, Laptops')).toEqual(['Mobiles', 'Laptops']);
  });
});

describe('taxability and rate', () => {
  it.each(['Exempt', 'Nil Rate', 'Non-GST'])('choosing %s drops the rate to 0 at once', (taxability) => {
    expect(applyItemChange(newItemForm(), 'taxability_type', taxability).gst_rate).toBe('0');
  });

  it('choosing Taxable again leaves 0 until another rate is chosen', () => {
    const exempt = applyItemChange(newItemForm(), 'taxability_type', 'Exempt');
    expect(applyItemChange(exempt, 'taxability_type', 'Taxable').gst_rate).toBe('0');
  });

  it.each<[string, string, number]>([
    ['Taxable', '18', 18],
    ['Taxable', '0.25', 0.25],
    ['Taxable', '40', 40],
    ['Exempt', '18', 0],
    ['Taxable', 'x', 0],
  ])('saving %s at %s sends %d', (taxability, rate, sent) => {
    const body = itemSaveBody({ ...newItemForm(), taxability_type: taxability, gst_rate: rate }, 5);
    expect(body.gst_rate).toBe(sent);
    expect(body.company_id).toBe(5);
  });
});

describe('opening an item', () => {
  it('keeps the record, drops the stock figure, fills missing choices', () => {
    const form = openItemRecord({ item_id: 4, item_name: 'Rice', gst_rate: 5, current_stock: 12, extra: 'kept' });
    expect(form).toMatchObject({
      item_id: 4,
      gst_rate: 5,
      extra: 'kept',
      item_category: 'Not Applicable',
      gst_applicability: 'Applicable',
      taxability_type: 'Taxable',
    });
    expect(form).not.toHaveProperty('current_stock');
  });

  it('a stored choice is never replaced', () => {
    expect(openItemRecord({ taxability_type: 'Exempt', hsn_source: 'As per company' })).toMatchObject({
      taxability_type: 'Exempt',
      hsn_source: 'As per company',
    });
  });
});

describe('the HSN search answer', () => {
  const typed = { ...newItemForm(), item_name: 'Basmati Rice', gst_rate: '12', hsn_source: 'As per company' };

  it('takes the code and a rate above 0, and describes the item by its name', () => {
    expect(applyHsnAnswer(typed, { hsn_code: '1006', gst_rate: 5 })).toMatchObject({
      hsn_code: '1006',
      gst_rate: '5',
      taxability_type: 'Taxable',
      hsn_source: 'Specify details here',
      hsn_description: 'Basmati Rice',
    });
  });

  it('a rate of 0 leaves the chosen rate but makes the item exempt, so it saves at 0', () => {
    const form = applyHsnAnswer(typed, { hsn_code: '0713', gst_rate: 0 });
    expect(form).toMatchObject({ gst_rate: '12', taxability_type: 'Exempt' });
    expect(itemSaveBody(form, 1).gst_rate).toBe(0);
  });

  it('a missing code leaves the code; a typed description stays', () => {
    const form = applyHsnAnswer({ ...typed, hsn_code: '9999', hsn_description: 'Long grain' }, { gst_rate: '18' });
    expect(form).toMatchObject({ hsn_code: '9999', hsn_description: 'Long grain', gst_rate: '18', taxability_type: 'Taxable' });
  });
});
