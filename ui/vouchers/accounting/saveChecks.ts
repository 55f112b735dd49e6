// The checks a voucher passes before it is sent, in the order the user meets
// their messages. The first that fails is the one shown.

export interface SaveCheckInput {
  typeName: string;
  typeRecord?: { allow_zero_value?: string | null } | null;
  firstId: string;
  secondId: string;
  amountText: string;
  smartHubs: boolean;
  activeHubId?: string | number | null;
}

export const FILL_MANDATORY = 'Please fill mandatory fields!';
export const HUB_BLOCKED =
  "🛑 Accounting Blocked!\n\nYou cannot create a voucher in 'All Branches' view. Please select a specific Branch or Hub from the Top Bar.";

export function zeroValueBlock(typeName: string): string {
  return `❌ Rule Block: '${typeName}' does not allow Zero-valued transactions!`;
}

/** The refusal for this voucher, or null when it may be sent. */
export function saveRefusal(v: SaveCheckInput): string | null {
  const amount = parseFloat(v.amountText);
  if (v.typeRecord?.allow_zero_value === 'No' && (Number.isNaN(amount) ? 0 : amount) === 0) {
    return zeroValueBlock(v.typeName);
  }
  if (!v.firstId || !v.secondId || v.amountText.trim() === '') return FILL_MANDATORY;
  if (v.smartHubs && String(v.activeHubId ?? '') === 'ALL') return HUB_BLOCKED;
  return null;
}
