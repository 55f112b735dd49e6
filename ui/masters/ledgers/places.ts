// The built-in places of the mailing details, and the choice lists built from
// them and from what the user typed on this PC before.

import { uniqueSorted } from '../shared/masterCalls';

export const PLACE_TABLE: Readonly<Record<string, Readonly<Record<string, readonly string[]>>>> = {
  India: {
    'Madhya Pradesh': ['Indore', 'Bhopal', 'Ujjain', 'Jabalpur', 'Gwalior', 'Sagar', 'Rewa', 'Satna'],
    Maharashtra: ['Mumbai', 'Pune', 'Nagpur', 'Nashik', 'Thane', 'Aurangabad', 'Solapur'],
    Gujarat: ['Ahmedabad', 'Surat', 'Vadodara', 'Rajkot', 'Gandhinagar', 'Bhavnagar'],
    Delhi: ['New Delhi', 'North Delhi', 'South Delhi', 'Dwarka', 'Rohini'],
    Rajasthan: ['Jaipur', 'Jodhpur', 'Udaipur', 'Kota', 'Bikaner', 'Ajmer'],
    'Uttar Pradesh': ['Lucknow', 'Kanpur', 'Noida', 'Agra', 'Varanasi', 'Ghaziabad', 'Meerut'],
    Karnataka: ['Bengaluru', 'Mysuru', 'Mangaluru', 'Hubli'],
    'Tamil Nadu': ['Chennai', 'Coimbatore', 'Madurai', 'Tiruchirappalli'],
    'West Bengal': ['Kolkata', 'Howrah', 'Darjeeling', 'Siliguri'],
  },
  'United Arab Emirates': {
    Dubai: ['Deira', 'Bur Dubai', 'Jumeirah'],
    'Abu Dhabi': ['Al Ain', 'Abu Dhabi City'],
  },
  'United States': {
    California: ['Los Angeles', 'San Francisco', 'San Diego'],
    'New York': ['New York City', 'Buffalo', 'Albany'],
  },
};

export function countryChoices(userCountries: readonly string[]): string[] {
  return uniqueSorted([...Object.keys(PLACE_TABLE), ...userCountries]);
}

/** The chosen country's states, with every state the user added (for any country). */
export function stateChoices(country: string, userStates: readonly string[]): string[] {
  const builtIn = Object.hasOwn(PLACE_TABLE, country) ? Object.keys(PLACE_TABLE[country]) : [];
  return uniqueSorted([...builtIn, ...userStates]);
}

/** The chosen state's cities, with every city the user added (for any state). */
export function cityChoices(state: string, userCities: readonly string[]): string[] {
  const builtIn: string[] = [];
  for (const states of Object.values(PLACE_TABLE)) {
    if (Object.hasOwn(states, state)) builtIn.push(...states[state]);
  }
  return uniqueSorted([...builtIn, ...userCities]);
}

/** A list that also holds `current`, so a stored value outside the choices still shows. */
export function withCurrent(choices: readonly string[], current: string): string[] {
  return current && !choices.includes(current) ? [...choices, current] : [...choices];
}
