// Countries offered on the company profile, and the states and union
// territories of India (36), in the order the list shows them.

export const OTHER_COUNTRY = 'Other';
export const INDIA = 'India';

export const COUNTRIES: readonly string[] = [
  'India',
  'United Arab Emirates',
  'United States',
  'United Kingdom',
  'Australia',
  'Singapore',
  'Nepal',
  'Bangladesh',
  'Canada',
];

export const INDIAN_STATES: readonly string[] = [
  'Andaman and Nicobar Islands',
  'Andhra Pradesh',
  'Arunachal Pradesh',
  'Assam',
  'Bihar',
  'Chandigarh',
  'Chhattisgarh',
  'Dadra and Nagar Haveli and Daman and Diu',
  'Delhi',
  'Goa',
  'Gujarat',
  'Haryana',
  'Himachal Pradesh',
  'Jammu and Kashmir',
  'Jharkhand',
  'Karnataka',
  'Kerala',
  'Ladakh',
  'Lakshadweep',
  'Madhya Pradesh',
  'Maharashtra',
  'Manipur',
  'Meghalaya',
  'Mizoram',
  'Nagaland',
  'Odisha',
  'Puducherry',
  'Punjab',
  'Rajasthan',
  'Sikkim',
  'Tamil Nadu',
  'Telangana',
  'Tripura',
  'Uttar Pradesh',
  'Uttarakhand',
  'West Bengal',
];

/** A country typed by hand (not one of the listed names) keeps the manual input shown. */
export function isListedCountry(country: string): boolean {
  return COUNTRIES.includes(country);
}

/** The labels that follow the country: Indian tax and bank codes, or their foreign names. */
export function countryLabels(country: string) {
  const india = country === INDIA;
  return {
    taxId: india ? 'GSTIN / UIN' : 'Tax ID / VAT No.',
    bankCode: india ? 'IFSC Code' : 'SWIFT/BIC Code',
  };
}
