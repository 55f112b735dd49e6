// The voucher registers' tabs and the session key of the chosen one. An
// entry screen that sends the user to the registers after a save writes the
// saved voucher's type there first, so the register opens on that voucher's
// tab rather than on whichever tab was last looked at.

import { writeSession } from '../storageKeys';

export const REGISTER_TABS = [
  'Sales',
  'Purchase',
  'Delivery Note',
  'Receipt Note',
  'Receipt',
  'Payment',
  'Journal',
  'Contra',
  'Credit Note',
  'Debit Note',
] as const;

export const REGISTER_TAB_KEY = 'erp_reg_tab';

/** Makes the registers open on the tab of `voucherType` (or of its parent type); other types leave the choice alone. */
export function openRegisterOn(voucherType: string, parentType = ''): void {
  const tab = REGISTER_TABS.find((name) => name === voucherType) ?? REGISTER_TABS.find((name) => name === parentType);
  if (tab) writeSession(REGISTER_TAB_KEY, tab);
}
