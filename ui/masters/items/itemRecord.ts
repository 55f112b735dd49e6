// The stock item record as the form holds it, the category rules and the body
// a save sends.

export const NOT_APPLICABLE = 'Not Applicable';
export const DEFAULT_ITEM_GROUP = 'Primary';
export const CATEGORY_SEPARATOR = ', ';

/**
 * The GST rates an item may carry. 40 percent joined the slabs on 22 September
 * 2025 (luxury and sin goods), beside the older rates still found on stock
 * bought before.
 */
export const ITEM_GST_RATES = ['0', '0.1', '0.25', '3', '5', '12', '18', '28', '40'] as const;
export const TAXABILITY_TYPES = ['Taxable', 'Exempt', 'Nil Rate', 'Non-GST'] as const;
export const SUPPLY_TYPES = ['Goods', 'Services', 'Capital Goods'] as const;

export const DEFAULT_CATEGORIES = ['Not Applicable', 'Mobiles', 'Laptops', 'Shirts', 'Sports Shoes'] as const;
export const DEFAULT_UNITS = ['Nos', 'Pcs', 'Kg', 'Mtr', 'Box', 'Sq.Ft', 'Bag', 'Ltr', 'Pairs'] as const;
export const DEFAULT_UQC = [
  'Not Applicable',
  'BAG-BAGS',
  'BAL-BALE',
  'NOS-NUMBERS',
  'PCS-PIECES',
  'KGS-KILOGRAMS',
  'LTR-LITRES',
  'MTR-METERS',
  'PRS-PAIRS',
] as const;

export interface ItemForm {
  item_id: number | string;
  item_name: string;
  item_group: string;
  item_category: string;
  item_size: string;
  unit: string;
  uqc: string;
  maintain_batches: boolean;
  maintain_expiry: boolean;
  gst_applicability: string;
  hsn_source: string;
  hsn_code: string;
  hsn_description: string;
  taxability_type: string;
  gst_rate: number | string;
  type_of_supply: string;
  opening_value: number | string;
  purchase_price: number | string;
  [field: string]: unknown;
}

export function newItemForm(): ItemForm {
  return {
    item_id: '',
    item_name: '',
    item_group: DEFAULT_ITEM_GROUP,
    item_category: NOT_APPLICABLE,
    item_size: '',
    unit: 'Nos',
    uqc: 'NOS-NUMBERS',
    maintain_batches: false,
    maintain_expiry: false,
    gst_applicability: 'Applicable',
    hsn_source: 'Specify details here',
    hsn_code: '',
    hsn_description: '',
    taxability_type: 'Taxable',
    gst_rate: '18',
    type_of_supply: 'Goods',
    opening_value: '',
    purchase_price: '',
  };
}

// Choices that decide which parts of the form show. A record saved before a
// choice existed lacks it; the form then shows the choice's default rather
// than a section that neither shows nor hides.
const CHOICE_DEFAULTS: readonly [keyof ItemForm & string, string][] = [
  ['item_category', NOT_APPLICABLE],
  ['gst_applicability', 'Applicable'],
  ['hsn_source', 'Specify details here'],
  ['taxability_type', 'Taxable'],
  ['type_of_supply', 'Goods'],
];

/**
 * A loaded item opens as it is; only the list's stock figure (an answer, not a
 * field) stays behind, and missing choices take their defaults.
 */
export function openItemRecord(record: Record<string, unknown>): ItemForm {
  const form = { ...record } as ItemForm;
  delete form.current_stock;
  for (const [field, fallback] of CHOICE_DEFAULTS) {
    if (form[field] === undefined || form[field] === null || form[field] === '') form[field] = fallback;
  }
  return form;
}

/** A change of the form; leaving "Taxable" drops the rate to 0 at once. */
export function applyItemChange(form: ItemForm, field: string, value: unknown): ItemForm {
  const next: ItemForm = { ...form, [field]: value };
  if (field === 'taxability_type' && value !== 'Taxable') next.gst_rate = '0';
  return next;
}

/** The categories chosen in the field's text; none for "Not Applicable". */
export function chosenCategories(field: string): string[] {
  if (!field || field === NOT_APPLICABLE) return [];
  return field.split(CATEGORY_SEPARATOR);
}

/** A category is ticked when its name occurs in the field's text. */
export function isCategoryChecked(field: string, category: string): boolean {
  return (field ?? '').includes(category);
}

/**
 * Ticks or unticks a category. "Not Applicable" stands alone: ticking it clears
 * the others, ticking another removes it, and clearing the last category
 * brings it back.
 */
export function toggleCategory(field: string, category: string): string {
  let chosen = chosenCategories(field);
  if (isCategoryChecked(field, category)) {
    chosen = chosen.filter((name) => name !== category);
  } else if (category === NOT_APPLICABLE) {
    chosen = [NOT_APPLICABLE];
  } else {
    chosen = [...chosen.filter((name) => name !== NOT_APPLICABLE), category];
  }
  return chosen.length === 0 ? NOT_APPLICABLE : chosen.join(CATEGORY_SEPARATOR);
}

function numberOrZero(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
}

export function itemSaveBody(form: ItemForm, companyId: number): Record<string, unknown> {
  return {
    ...form,
    gst_rate: form.taxability_type === 'Taxable' ? numberOrZero(form.gst_rate) : 0,
    company_id: companyId,
  };
}

/**
 * What the HSN search brings into the form: the code when given, the rate when
 * given and not zero, the taxability from the rate (0 makes the item exempt,
 * so it is saved at 0 whatever rate is still chosen), and a description.
 */
export function applyHsnAnswer(form: ItemForm, data: Record<string, unknown>): ItemForm {
  const next: ItemForm = { ...form };
  if (data.hsn_code !== undefined && data.hsn_code !== null && data.hsn_code !== '') next.hsn_code = String(data.hsn_code);
  const rate = Number(data.gst_rate);
  if (data.gst_rate !== undefined && data.gst_rate !== null && data.gst_rate !== '' && rate !== 0) {
    next.gst_rate = String(data.gst_rate);
  }
  next.taxability_type = Number.isFinite(rate) && rate > 0 ? 'Taxable' : 'Exempt';
  next.hsn_source = 'Specify details here';
  if (!next.hsn_description) next.hsn_description = form.item_name;
  return next;
}
