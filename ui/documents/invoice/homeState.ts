// Local or interstate supply. A supply inside the company's own state carries
// CGST and SGST, any other IGST. The company's own state comes from its GSTIN
// (the first two digits are the state code), else from the state named on its
// profile; only a company with neither counts as Madhya Pradesh. The server
// decides the same way when it posts the invoice, so the screen and the books
// agree.

import { textOf } from './numbers';

/** GST state codes as the GSTIN and the e-way bill use them. */
export const GST_STATE_CODES: Readonly<Record<string, string>> = Object.freeze({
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
  '26': 'Dadra and Nagar Haveli and Daman and Diu',
  '27': 'Maharashtra',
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
});

export interface HomeState {
  code: string;
  name: string;
}

export const DEFAULT_HOME_STATE: HomeState = Object.freeze({ code: '23', name: 'Madhya Pradesh' });

function codeOfStateName(name: string): string | null {
  const wanted = name.trim().toLowerCase();
  for (const [code, state] of Object.entries(GST_STATE_CODES)) if (state.toLowerCase() === wanted) return code;
  return null;
}

/** The company's own state from its profile record (`gstin`, `state`). */
export function homeStateOf(company: { gstin?: unknown; state?: unknown } | null | undefined): HomeState {
  const gstin = textOf(company?.gstin).trim();
  const code = gstin.slice(0, 2);
  if (/^\d\d$/.test(code)) return { code, name: GST_STATE_CODES[code] ?? textOf(company?.state).trim() };
  const state = textOf(company?.state).trim();
  if (state !== '') return { code: codeOfStateName(state) ?? '', name: state };
  return DEFAULT_HOME_STATE;
}

/**
 * Whether the supply is local. A chosen party's GSTIN decides when it has at
 * least a state code; otherwise the party's state text does, and an empty one
 * (no party chosen yet, or a party without a state) counts as local.
 */
export function isLocalSupply({
  partyGstin,
  partyState,
  home,
}: {
  /** The chosen party record's GSTIN; undefined when no party record is chosen. */
  partyGstin: unknown;
  partyState: string;
  home: HomeState;
}): boolean {
  const gstin = textOf(partyGstin).trim();
  if (gstin.length >= 2) return gstin.slice(0, 2) === home.code;
  const state = partyState.trim().toLowerCase();
  return state === '' || state === home.name.toLowerCase();
}
