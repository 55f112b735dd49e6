// The checks a voucher passes before it is sent, in the order the user meets
// their messages. The first that fails is the one shown.

/** An account field as the checks see it: its label, the ledger it stands for and what was typed. */
export interface AccountEntry {
  label: string;
  id: string;
  typed: string;
}

export interface SaveCheckInput {
  typeName: string;
  typeRecord?: { allow_zero_value?: string | null } | null;
  first: AccountEntry;
  second: AccountEntry;
  amountText: string;
  smartHubs: boolean;
  activeHubId?: string | number | null;
}

export const FILL_MANDATORY = 'Please fill mandatory fields!';
export const AMOUNT_LABEL = 'Amount (₹)';
export const HUB_BLOCKED =
  "🛑 Accounting Blocked!\n\nYou cannot create a voucher in 'All Branches' view. Please select a specific Branch or Hub from the Top Bar.";

export function zeroValueBlock(typeName: string): string {
  return `❌ Rule Block: '${typeName}' does not allow Zero-valued transactions!`;
}

/**
 * The first field that keeps the voucher from being sent, and what the user
 * is told about it. A field is named, so "fill the mandatory fields" never
 * stands alone over a form that looks filled; text that names no ledger is
 * quoted back, and the screen may offer to create the ledger.
 */
export interface MissingField {
  field: 'first' | 'second' | 'amount';
  message: string;
  /** The typed text that names no ledger; empty when the field is empty. */
  unknownLedger: string;
}

function accountGap(which: 'first' | 'second', account: AccountEntry): MissingField | null {
  if (account.id !== '') return null;
  const typed = account.typed.trim();
  if (typed === '') return { field: which, message: `${FILL_MANDATORY}\n\nChoose the ${account.label}.`, unknownLedger: '' };
  return {
    field: which,
    message: `${FILL_MANDATORY}\n\n${account.label}: "${typed}" is not a ledger in the list. Choose one from the list.`,
    unknownLedger: typed,
  };
}

export function missingField(v: Pick<SaveCheckInput, 'first' | 'second' | 'amountText'>): MissingField | null {
  const gap = accountGap('first', v.first) ?? accountGap('second', v.second);
  if (gap) return gap;
  if (v.amountText.trim() === '') return { field: 'amount', message: `${FILL_MANDATORY}\n\nEnter the ${AMOUNT_LABEL}.`, unknownLedger: '' };
  return null;
}

/** The refusal for this voucher, or null when it may be sent. */
export function saveRefusal(v: SaveCheckInput): string | null {
  const amount = parseFloat(v.amountText);
  if (v.typeRecord?.allow_zero_value === 'No' && (Number.isNaN(amount) ? 0 : amount) === 0) {
    return zeroValueBlock(v.typeName);
  }
  const missing = missingField(v);
  if (missing) return missing.message;
  if (v.smartHubs && String(v.activeHubId ?? '') === 'ALL') return HUB_BLOCKED;
  return null;
}
