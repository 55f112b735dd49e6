// The ledger record as the form holds it: defaults of a new ledger, how a
// loaded ledger is opened, the side effects of field changes, and the body a
// save sends. Pure functions, so every rule can be tested without a screen.

export const CUSTOM = 'Custom';
export const DEFAULT_GROUP = 'Sundry Debtors';
export const BANK_GROUP = 'Bank Accounts';
export const DUTIES_GROUP = 'Duties & Taxes';
export const DUTY_TYPES = ['GST', 'TDS', 'TCS', 'Other'] as const;
export const NOT_APPLICABLE = 'Not Applicable';

export const REGISTRATION_TYPES = [
  'Unknown',
  'Composition',
  'Regular',
  'Unregistered/Consumer',
  'Government entity / TDS',
  'Regular - SEZ',
  'Regular-Deemed Exporter',
  'Regular-Exports (EOU)',
  'e-Commerce Operator',
  'Input Service Distributor',
  'Embassy/UN Body',
  'Non-Resident Taxpayer',
] as const;

export const TAXABILITY_TYPES = ['Taxable', 'Exempt', 'Nil Rate', 'Non-GST'] as const;
export const GSTIN_LENGTH = 15;
export const IFSC_LENGTH = 11;

/** One further mailing address of a party. */
export interface ShippingAddress {
  title: string;
  name: string;
  address: string;
  state: string;
  gstin: string;
  [field: string]: unknown;
}

export interface LedgerForm {
  ledger_id: number | string;
  ledger_name: string;
  group_name: string;
  price_level: string;
  custom_group: string;
  opening_balance: number | string;
  balance_type: string;
  address: string;
  country: string;
  custom_country: string;
  state: string;
  custom_state: string;
  city: string;
  custom_city: string;
  pincode: string;
  mobile_no: string;
  email: string;
  registration_type: string;
  gstin: string;
  pan_no: string;
  bank_account: string;
  bank_ifsc: string;
  bank_name: string;
  branch_name: string;
  is_tds_deductible: boolean;
  is_tcs_applicable: boolean;
  /** The TDS section of a deductee or a TDS ledger ("194C"), which the TDS register reports by. */
  tds_section: string;
  tcs_section: string;
  /** What a Duties & Taxes ledger holds: GST, TDS, TCS or Other (empty: read from its name). */
  duty_type: string;
  activate_interest: string;
  interest_rate: number | string;
  credit_limit: number | string;
  /** The credit period in days: due dates and interest count from it. */
  credit_days: number | string;
  gst_rate: number | string;
  hsn_code: string;
  type_of_supply: string;
  gst_applicability: string;
  hsn_source: string;
  taxability_type: string;
  is_msme: boolean;
  msme_type: string;
  udyam_no: string;
  consignee_name: string;
  consignee_address: string;
  consignee_state: string;
  consignee_gstin: string;
  shipping_addresses: ShippingAddress[];
  /** Whatever else the server keeps (`bill_wise_details`...) rides along untouched. */
  [field: string]: unknown;
}

export function newLedgerForm(): LedgerForm {
  return {
    ledger_id: '',
    ledger_name: '',
    group_name: DEFAULT_GROUP,
    price_level: NOT_APPLICABLE,
    custom_group: '',
    opening_balance: '',
    balance_type: 'Dr',
    address: '',
    country: 'India',
    custom_country: '',
    state: 'Madhya Pradesh',
    custom_state: '',
    city: '',
    custom_city: '',
    pincode: '',
    mobile_no: '',
    email: '',
    registration_type: 'Regular',
    gstin: '',
    pan_no: '',
    bank_account: '',
    bank_ifsc: '',
    bank_name: '',
    branch_name: '',
    is_tds_deductible: false,
    is_tcs_applicable: false,
    tds_section: '',
    tcs_section: '',
    duty_type: '',
    activate_interest: 'No',
    interest_rate: '',
    credit_limit: '',
    credit_days: '',
    gst_rate: '0',
    hsn_code: '',
    type_of_supply: 'Services',
    gst_applicability: 'Applicable',
    hsn_source: 'Specify details here',
    taxability_type: 'Taxable',
    is_msme: false,
    msme_type: '',
    udyam_no: '',
    consignee_name: '',
    consignee_address: '',
    consignee_state: '',
    consignee_gstin: '',
    shipping_addresses: [],
  };
}

const present = (value: unknown) => value !== undefined && value !== null;

/** A list field that may come as JSON text: the list, else an empty one. */
export function listFromServer<T>(value: unknown): T[] {
  if (typeof value === 'string') {
    try {
      const parsed: unknown = JSON.parse(value);
      return Array.isArray(parsed) ? (parsed as T[]) : [];
    } catch {
      return [];
    }
  }
  return Array.isArray(value) ? (value as T[]) : [];
}

/**
 * A loaded ledger ready for the form. The ledger's own opening (`base_*`)
 * replaces the live balance the list answers; a group the screen does not
 * know is shown as a typed custom group, so saving keeps it unchanged.
 */
export function openLedgerRecord(record: Record<string, unknown>, groupNames: readonly string[]): LedgerForm {
  const form = { ...record } as LedgerForm;
  const group = typeof record.group_name === 'string' ? record.group_name : '';
  if (groupNames.includes(group)) {
    form.group_name = group;
  } else {
    form.group_name = CUSTOM;
    form.custom_group = group;
  }
  form.opening_balance = (present(record.base_balance) ? record.base_balance : record.opening_balance) as number | string;
  form.balance_type = (present(record.base_type) ? record.base_type : record.balance_type) as string;
  // The list's balances are answers, not fields: the form carries the opening in their place.
  delete form.base_balance;
  delete form.base_type;
  if (!present(record.country) || record.country === '') form.country = 'India';
  for (const field of [
    'state',
    'city',
    'mobile_no',
    'email',
    'interest_rate',
    'credit_limit',
    'credit_days',
    'msme_type',
    'udyam_no',
    'tds_section',
    'tcs_section',
    'duty_type',
    'consignee_name',
    'consignee_address',
    'consignee_state',
    'consignee_gstin',
  ]) {
    if (!present(record[field])) form[field] = '';
  }
  form.custom_country = '';
  form.custom_state = '';
  form.custom_city = '';
  form.is_tds_deductible = present(record.is_tds_deductible) ? flagOf(record.is_tds_deductible) : false;
  form.is_tcs_applicable = present(record.is_tcs_applicable) ? flagOf(record.is_tcs_applicable) : false;
  form.is_msme = record.is_msme === 1 || record.is_msme === '1' || record.is_msme === true;
  const textDefaults: [string, string][] = [
    ['activate_interest', 'No'],
    ['type_of_supply', 'Services'],
    ['gst_applicability', 'Applicable'],
    ['hsn_source', 'Specify details here'],
    ['taxability_type', 'Taxable'],
  ];
  for (const [field, fallback] of textDefaults) if (!present(record[field])) form[field] = fallback;
  form.shipping_addresses = listFromServer<ShippingAddress>(record.shipping_addresses);
  return form;
}

// Flags come back as 1/0, "1"/"0" or true/false depending on the server's column.
function flagOf(value: unknown): boolean {
  return value === true || value === 1 || value === '1' || value === 'true';
}

/** Parties (debtors and creditors) get credit terms, consignee and further addresses. */
export function isPartyGroup(groupName: string): boolean {
  return groupName.includes('Debtor') || groupName.includes('Creditor');
}

/** The group the form stands for: the typed one when "Custom" is chosen. */
export function effectiveGroup(form: Pick<LedgerForm, 'group_name' | 'custom_group'>): string {
  return form.group_name === CUSTOM ? (form.custom_group ?? '').trim() : form.group_name;
}

/** The natures a main group may have, as the server names them. */
export const GROUP_NATURES = ['Assets', 'Liabilities', 'Expenses', 'Incomes'] as const;

/**
 * Whether the form names a group the server does not have yet (typed, or a
 * guess): the save then creates it with the ledger, where the form says.
 */
export function namesNewGroup(form: Pick<LedgerForm, 'group_name' | 'custom_group'>, serverGroups: readonly string[]): boolean {
  const group = effectiveGroup(form);
  return form.group_name === CUSTOM && group !== '' && !serverGroups.includes(group);
}

/**
 * Where a new group goes, as one choice: "group:{name}" under an existing
 * group, "nature:{nature}" as a main group; empty while not chosen.
 */
export function newGroupPlacement(form: LedgerForm): string {
  const parent = String(form.custom_group_parent ?? '');
  if (parent !== '') return `group:${parent}`;
  const nature = String(form.custom_group_primary_type ?? '');
  return nature !== '' ? `nature:${nature}` : '';
}

export function withNewGroupPlacement(form: LedgerForm, placement: string): LedgerForm {
  const parent = placement.startsWith('group:') ? placement.slice('group:'.length) : '';
  const nature = placement.startsWith('nature:') ? placement.slice('nature:'.length) : '';
  return { ...form, custom_group_parent: parent, custom_group_primary_type: nature };
}

/** A place choice resolved: the typed name for "Custom" (blank counts as not given). */
export function resolvePlace(choice: string, typed: string): string {
  return choice === CUSTOM ? (typed ?? '').trim() : choice;
}

/**
 * A field change with the rules that ride on it: a new country clears state and
 * city, a new state clears the city, a full GSTIN fills the PAN, and an IFSC of
 * eleven characters asks the bank directories (`lookupIfsc` names the code).
 */
export function applyLedgerChange(
  form: LedgerForm,
  field: string,
  value: unknown,
): { form: LedgerForm; lookupIfsc: string | null } {
  const next: LedgerForm = { ...form, [field]: value };
  let lookupIfsc: string | null = null;
  if (field === 'country' && value !== CUSTOM) {
    next.state = '';
    next.city = '';
  }
  if (field === 'state' && value !== CUSTOM) next.city = '';
  if (field === 'gstin' && typeof value === 'string' && value.length >= GSTIN_LENGTH) {
    next.pan_no = panFromGstin(value);
  }
  if (field === 'bank_ifsc' && typeof value === 'string' && value.length === IFSC_LENGTH) {
    lookupIfsc = value.toUpperCase();
  }
  return { form: next, lookupIfsc };
}

/** Characters 3 to 12 of a GSTIN are the holder's PAN. */
export function panFromGstin(gstin: string): string {
  return gstin.slice(2, 12).toUpperCase();
}

/** "Same as Party": the consignee copies the party, or is emptied when unticked. */
export function consigneeSameAsParty(form: LedgerForm, same: boolean): LedgerForm {
  if (!same) return { ...form, consignee_name: '', consignee_address: '', consignee_gstin: '', consignee_state: '' };
  return {
    ...form,
    consignee_name: form.ledger_name,
    consignee_address: form.address,
    consignee_gstin: form.gstin,
    consignee_state: form.state,
  };
}

export function withNewShippingAddress(form: LedgerForm): LedgerForm {
  const entries = form.shipping_addresses ?? [];
  const entry: ShippingAddress = { title: `Address ${entries.length + 1}`, name: '', address: '', state: '', gstin: '' };
  return { ...form, shipping_addresses: [...entries, entry] };
}

/** A typed number: empty or unreadable gives 0. */
export function numberOrZero(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
}

/** What a save sends: every field, places and group resolved, numbers and flags in the server's forms. */
export function ledgerSaveBody(
  form: LedgerForm,
  resolved: { group: string; country: string; state: string; city: string; newGroup?: boolean },
  companyId: number,
): Record<string, unknown> {
  const taxable = form.taxability_type === 'Taxable';
  // Where a new group goes travels only with a new group; the server creates both in one step.
  const { custom_group_parent: parent, custom_group_primary_type: nature, ...fields } = form;
  const placement = resolved.newGroup ? { custom_group_parent: parent ?? '', custom_group_primary_type: nature ?? '' } : {};
  return {
    ...fields,
    ...placement,
    group_name: resolved.group,
    country: resolved.country,
    state: resolved.state,
    city: resolved.city,
    company_id: companyId,
    is_tds_deductible: form.is_tds_deductible ? 1 : 0,
    is_tcs_applicable: form.is_tcs_applicable ? 1 : 0,
    opening_balance: numberOrZero(form.opening_balance),
    credit_limit: numberOrZero(form.credit_limit),
    // Sent as typed: the server refuses what is not a whole number of days.
    credit_days: String(form.credit_days ?? '').trim(),
    interest_rate: numberOrZero(form.interest_rate),
    gst_rate: taxable ? numberOrZero(form.gst_rate) : 0,
    hsn_code: present(form.hsn_code) ? String(form.hsn_code) : '',
    is_msme: form.is_msme === true,
    consignee_name: form.consignee_name,
    consignee_address: form.consignee_address,
    consignee_state: form.consignee_state,
    consignee_gstin: form.consignee_gstin,
    shipping_addresses: Array.isArray(form.shipping_addresses) ? form.shipping_addresses : [],
  };
}

/** The guess of the group service, cleaned: trimmed, one quote mark off each end. */
export function cleanGuess(guess: unknown): string {
  let text = typeof guess === 'string' ? guess.trim() : '';
  if (/^["']/.test(text)) text = text.slice(1);
  if (/["']$/.test(text)) text = text.slice(0, -1);
  return text;
}
