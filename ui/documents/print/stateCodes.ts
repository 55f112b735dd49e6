// GST state codes, by state name as people write it on invoices and ledgers.
// One table for every screen that prints or checks a state's code.
//
// Andhra Pradesh keeps 28 (its code before the state was divided; 37 is not
// listed), and Dadra and Nagar Haveli and Daman and Diu keep their separate
// codes 26 and 25, as the existing invoices and returns of our users do.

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
