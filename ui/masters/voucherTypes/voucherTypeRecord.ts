// The voucher type record as the form holds it: defaults, how a loaded record
// opens (its rules may come as JSON text), the rule rows and the save body.

import type { NumberingRule } from '../../frame/numbering';

export const PARENT_TYPES = [
  'Sales',
  'Purchase',
  'Receipt',
  'Payment',
  'Contra',
  'Journal',
  'Debit Note',
  'Credit Note',
  'Quotation',
  'Proforma Invoice',
  'Sales Order',
  'Purchase Order',
] as const;

export const RESTART_CHOICES = [
  { value: 'Yearly', label: 'Every Financial Year (Yearly)' },
  { value: 'Continuous', label: 'Never (Continuous)' },
] as const;

export interface RuleRow {
  applicable_from: string;
  starting_number: number | string;
  prefix: string;
  suffix: string;
  [field: string]: unknown;
}

export interface VoucherTypeForm {
  id: number | string;
  name: string;
  alias: string;
  parent_type: string;
  abbreviation: string;
  is_active: string;
  numbering_method: string;
  numbering_period?: string;
  numbering_rules: RuleRow[];
  retain_original_no: string;
  use_effective_dates: string;
  allow_zero_value: string;
  is_optional_default: string;
  allow_narration: string;
  provide_ledger_narration: string;
  print_after_save: string;
  whatsapp_after_save: string;
  voucher_class: string;
  default_terms: string;
  [field: string]: unknown;
}

export function newRuleRow(): RuleRow {
  return { applicable_from: '', starting_number: 1, prefix: '', suffix: '' };
}

export function newVoucherTypeForm(): VoucherTypeForm {
  return {
    id: '',
    name: '',
    alias: '',
    parent_type: 'Sales',
    abbreviation: '',
    is_active: 'Yes',
    numbering_method: 'Automatic',
    numbering_rules: [{ applicable_from: '2025-04-01', starting_number: 1, prefix: 'TAV/', suffix: '/2025-26' }],
    retain_original_no: 'Yes',
    use_effective_dates: 'No',
    allow_zero_value: 'No',
    is_optional_default: 'No',
    allow_narration: 'Yes',
    provide_ledger_narration: 'No',
    print_after_save: 'No',
    whatsapp_after_save: 'No',
    voucher_class: '',
    default_terms: '',
  };
}

/**
 * The rules of a loaded record as form rows. A list that is missing, empty or
 * unreadable becomes one blank row, so the form always has a row to fill.
 */
export function ruleRowsFrom(value: unknown): RuleRow[] {
  let rules = value;
  if (typeof rules === 'string') {
    try {
      rules = JSON.parse(rules);
    } catch (error) {
      console.warn('numbering rules could not be read', error);
      rules = null;
    }
  }
  if (!Array.isArray(rules) || rules.length === 0) return [newRuleRow()];
  return rules.map((rule: NumberingRule | null) => ({
    ...(rule ?? {}),
    applicable_from: String(rule?.applicable_from ?? '').split('T')[0],
    starting_number: rule?.starting_number ?? '',
    prefix: String(rule?.prefix ?? ''),
    suffix: String(rule?.suffix ?? ''),
  }));
}

export function openVoucherTypeRecord(record: Record<string, unknown>): VoucherTypeForm {
  return { ...(record as VoucherTypeForm), numbering_rules: ruleRowsFrom(record.numbering_rules) };
}

/** Removes a rule row, but never the last one. */
export function withoutRuleRow(rows: readonly RuleRow[], index: number): RuleRow[] {
  if (rows.length <= 1) return [...rows];
  return rows.filter((_row, position) => position !== index);
}

/** The refusal before sending, or null when the record may go. */
export function missingMandatory(form: VoucherTypeForm): string | null {
  if (!String(form.name ?? '').trim() || !String(form.parent_type ?? '').trim()) {
    return 'Name and Voucher Type are mandatory!';
  }
  return null;
}

export function voucherTypeSaveBody(form: VoucherTypeForm, companyId: number): Record<string, unknown> {
  return {
    ...form,
    numbering_rules: Array.isArray(form.numbering_rules) ? form.numbering_rules : [],
    company_id: companyId,
  };
}
