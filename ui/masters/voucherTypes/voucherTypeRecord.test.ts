import { describe, expect, it, vi } from 'vitest';
import {
  missingMandatory,
  newRuleRow,
  newVoucherTypeForm,
  openVoucherTypeRecord,
  ruleRowsFrom,
  voucherTypeSaveBody,
  withoutRuleRow,
} from './voucherTypeRecord';

const blank = newRuleRow();

describe('rule rows of a loaded type', () => {
  it.each<[string, unknown, number]>([
    ['a list', [{ applicable_from: '2025-04-01', starting_number: 1, prefix: 'A/' }], 1],
    ['JSON text of a list', '[{"applicable_from":"2025-04-01"},{"applicable_from":"2024-04-01"}]', 2],
  ])('%s', (_name, value, count) => {
    expect(ruleRowsFrom(value)).toHaveLength(count);
  });

  it.each<[string, unknown]>([
    ['JSON text of an empty list', '[]'],
    ['an empty list', []],
    ['no rules', undefined],
    ['an object', { prefix: 'X' }],
    ['text that is not JSON', '[{'],
  ])('%s opens with one blank rule row', (_name, value) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(ruleRowsFrom(value)).toEqual([blank]);
  });

  it('dates lose their time part; missing texts are empty', () => {
    expect(ruleRowsFrom([{ applicable_from: '2025-04-01T00:00:00Z', starting_number: 5 }])).toEqual([
      { applicable_from: '2025-04-01', starting_number: 5, prefix: '', suffix: '' },
    ]);
  });

  it('a record opens with its other fields as they were', () => {
    const form = openVoucherTypeRecord({ id: 9, name: 'Cash Sales', numbering_rules: '[]', custom_flag: 'kept' });
    expect(form).toMatchObject({ id: 9, name: 'Cash Sales', custom_flag: 'kept', numbering_rules: [blank] });
  });
});

describe('the form', () => {
  it('a new type: Sales, automatic, one rule from 1 April 2025 with TAV/ and /2025-26', () => {
    expect(newVoucherTypeForm()).toMatchObject({
      parent_type: 'Sales',
      numbering_method: 'Automatic',
      is_active: 'Yes',
      allow_narration: 'Yes',
      retain_original_no: 'Yes',
      numbering_rules: [{ applicable_from: '2025-04-01', starting_number: 1, prefix: 'TAV/', suffix: '/2025-26' }],
    });
    expect(newVoucherTypeForm()).not.toHaveProperty('numbering_period');
  });

  it('a rule row is removed only while another remains', () => {
    const two = [{ ...blank, prefix: 'A/' }, { ...blank, prefix: 'B/' }];
    expect(withoutRuleRow(two, 0)).toEqual([{ ...blank, prefix: 'B/' }]);
    expect(withoutRuleRow([blank], 0)).toEqual([blank]);
  });

  it.each<[string, Record<string, string>, string | null]>([
    ['name and type given', { name: 'Cash Sales', parent_type: 'Sales' }, null],
    ['a blank name', { name: '  ', parent_type: 'Sales' }, 'Name and Voucher Type are mandatory!'],
    ['no type', { name: 'Cash Sales', parent_type: '' }, 'Name and Voucher Type are mandatory!'],
  ])('%s', (_name, fields, refusal) => {
    expect(missingMandatory({ ...newVoucherTypeForm(), ...fields })).toBe(refusal);
  });

  it('the body carries the rules as a list and the company', () => {
    const body = voucherTypeSaveBody({ ...newVoucherTypeForm(), name: 'Cash Sales' }, 2);
    expect(Array.isArray(body.numbering_rules)).toBe(true);
    expect(body).toMatchObject({ name: 'Cash Sales', company_id: 2 });
  });
});
