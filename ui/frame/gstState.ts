// GST states and the supply rule, for every screen family: the state code
// table the invoice print shows, and local or interstate supply. A supply
// inside the company's own state carries CGST and SGST, any other IGST. The server posts every invoice with the same
// rule, so what the screen shows is what the books get:
//
// - a place's state code is the first two digits of its GSTIN when they are a
//   GST state code, else the code of its state name;
// - the company's own code comes that way from its profile; only a company
//   with neither counts as Madhya Pradesh ("23");
// - a supply is local when the party's code is the company's, or when the
//   party gives none (no GSTIN, no state: a buyer at the counter);
// - the law makes two supplies interstate whatever the states: an export (a
//   party whose country is set and is not India; place of supply "96") and a
//   supply to an SEZ unit (registration type "Regular - SEZ"; the place stays
//   the unit's state). The GST returns read both the same way.

/** A field as text; absent and null are empty. */
function textOf(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** The codes a GSTIN may begin with, and the state each names. */
export const GSTIN_STATE_NAMES: Readonly<Record<string, string>> = Object.freeze({
  '01': 'Jammu and Kashmir',
  '02': 'Himachal Pradesh',
  '03': 'Punjab',
  '04': 'Chandigarh',
  '05': 'Uttarakhand',
  '06': 'Haryana',
  '07': 'Delhi',
  '08': 'Rajasthan',
  '09': 'Uttar Pradesh',
  '10': 'Bihar',
  '11': 'Sikkim',
  '12': 'Arunachal Pradesh',
  '13': 'Nagaland',
  '14': 'Manipur',
  '15': 'Mizoram',
  '16': 'Tripura',
  '17': 'Meghalaya',
  '18': 'Assam',
  '19': 'West Bengal',
  '20': 'Jharkhand',
  '21': 'Odisha',
  '22': 'Chhattisgarh',
  '23': 'Madhya Pradesh',
  '24': 'Gujarat',
  '25': 'Daman and Diu',
  '26': 'Dadra and Nagar Haveli and Daman and Diu',
  '27': 'Maharashtra',
  '28': 'Andhra Pradesh (Old)',
  '29': 'Karnataka',
  '30': 'Goa',
  '31': 'Lakshadweep',
  '32': 'Kerala',
  '33': 'Tamil Nadu',
  '34': 'Puducherry',
  '35': 'Andaman and Nicobar Islands',
  '36': 'Telangana',
  '37': 'Andhra Pradesh',
  '38': 'Ladakh',
  '97': 'Other Territory',
  '99': 'Centre Jurisdiction',
});

/**
 * GST state codes by state name as people write it on invoices and ledgers
 * (lower case): the one table the supply rule and the invoice print read.
 * Andhra Pradesh keeps 28 (its code before the state was divided; 37 is not
 * listed), and Dadra and Nagar Haveli and Daman and Diu keep their separate
 * codes 26 and 25, as the existing invoices and returns of our users do.
 */
const STATE_CODES: Readonly<Record<string, string>> = Object.freeze({
  'jammu and kashmir': '01',
  'himachal pradesh': '02',
  punjab: '03',
  chandigarh: '04',
  uttarakhand: '05',
  haryana: '06',
  delhi: '07',
  rajasthan: '08',
  'uttar pradesh': '09',
  bihar: '10',
  sikkim: '11',
  'arunachal pradesh': '12',
  nagaland: '13',
  manipur: '14',
  mizoram: '15',
  tripura: '16',
  meghalaya: '17',
  assam: '18',
  'west bengal': '19',
  jharkhand: '20',
  odisha: '21',
  chhattisgarh: '22',
  'madhya pradesh': '23',
  gujarat: '24',
  'daman and diu': '25',
  'dadra and nagar haveli': '26',
  maharashtra: '27',
  'andhra pradesh': '28',
  karnataka: '29',
  goa: '30',
  lakshadweep: '31',
  kerala: '32',
  'tamil nadu': '33',
  puducherry: '34',
  'andaman and nicobar islands': '35',
  telangana: '36',
  ladakh: '38',
});

/**
 * Other spellings the supply rule also reads from a party's state: the old
 * name of Odisha, the merged territory, and the state list's own name for the
 * undivided Andhra Pradesh. The print shows only the table's names' codes.
 */
const STATE_NAME_ALIASES: Readonly<Record<string, string>> = Object.freeze({
  orissa: '21',
  'dadra and nagar haveli and daman and diu': '26',
  'andhra pradesh (old)': '28',
});

/** Printed where a state has no code: an empty name, or a state outside India. */
export const NO_STATE_CODE = '-';

/** The two-digit GST code of a state name (any case, blanks around ignored), else "-". */
export function stateCode(stateName: unknown): string {
  if (typeof stateName !== 'string') return NO_STATE_CODE;
  const key = stateName.trim().toLowerCase();
  return Object.hasOwn(STATE_CODES, key) ? STATE_CODES[key] : NO_STATE_CODE;
}

/** Every listed state name (lower case) with its code, for lists and checks. */
export function stateCodeEntries(): [string, string][] {
  return Object.entries(STATE_CODES);
}

export const FALLBACK_HOME_STATE_CODE = '23';
export const FALLBACK_HOME_STATE_NAME = 'Madhya Pradesh';

export function stateCodeOfName(name: unknown): string | null {
  const key = textOf(name).trim().toLowerCase();
  if (Object.hasOwn(STATE_CODES, key)) return STATE_CODES[key];
  return Object.hasOwn(STATE_NAME_ALIASES, key) ? STATE_NAME_ALIASES[key] : null;
}

/** The state code of a party or company: its GSTIN's first two digits when a known code, else its state name's. */
export function stateCodeOf(gstin: unknown, stateName: unknown): string | null {
  const prefix = textOf(gstin).trim().slice(0, 2);
  if (prefix.length === 2 && Object.hasOwn(GSTIN_STATE_NAMES, prefix)) return prefix;
  return stateCodeOfName(stateName);
}

export interface HomeState {
  code: string;
  /** The state's name, for a party chosen without a state of its own. */
  name: string;
}

/** The company's own state from its profile record (`gstin`, `state`). */
export function homeStateOf(company: { gstin?: unknown; state?: unknown } | null | undefined): HomeState {
  const code = stateCodeOf(company?.gstin, company?.state);
  if (code === null) return { code: FALLBACK_HOME_STATE_CODE, name: FALLBACK_HOME_STATE_NAME };
  const typed = textOf(company?.state).trim();
  return { code, name: stateCodeOfName(typed) === code ? typed : GSTIN_STATE_NAMES[code] };
}

/** Place of supply "Other Countries": goods and services leaving India. */
export const EXPORT_PLACE_OF_SUPPLY = '96';

function folded(text: unknown): string {
  return textOf(text).trim().toLowerCase();
}

/** A party abroad: a country is named and it is not India. */
export function isExportCountry(country: unknown): boolean {
  const name = folded(country);
  return name !== '' && name !== 'india';
}

/** A unit or developer in a special economic zone. */
export function isSezRegistration(registrationType: unknown): boolean {
  return folded(registrationType) === 'regular - sez';
}

/**
 * The party of a supply. `partyGstin`, `partyCountry` and
 * `partyRegistrationType` come from the chosen party record (undefined when
 * no record is chosen); `partyState` is the party state text (the chosen
 * party's, the loaded invoice's, or empty before any party).
 */
export interface SupplyParty {
  partyGstin: unknown;
  partyState: unknown;
  partyCountry?: unknown;
  partyRegistrationType?: unknown;
  home: HomeState;
}

export interface SupplyPlace {
  /** Two-digit place-of-supply code. */
  placeOfSupply: string;
  /** CGST and SGST when true, else IGST. */
  local: boolean;
}

/** Where the supply takes place and whether it is local, as the server books it. */
export function supplyPlaceOf({ partyGstin, partyState, partyCountry, partyRegistrationType, home }: SupplyParty): SupplyPlace {
  // An SEZ unit is in India even when its record also names a country.
  const sez = isSezRegistration(partyRegistrationType);
  if (!sez && isExportCountry(partyCountry)) return { placeOfSupply: EXPORT_PLACE_OF_SUPPLY, local: false };
  const code = stateCodeOf(partyGstin, partyState);
  return { placeOfSupply: code ?? home.code, local: !sez && (code === null || code === home.code) };
}

/** Whether the supply is local (CGST and SGST) rather than interstate (IGST). */
export function isLocalSupply(party: SupplyParty): boolean {
  return supplyPlaceOf(party).local;
}
