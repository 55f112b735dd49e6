// Bill-wise references: when the screen opens the allocation dialog by
// itself, and what it starts the rows with.

export const REFERENCE_TYPES = ['Agst Ref', 'Advance', 'New Ref', 'On Account'] as const;

export interface BillReference {
  type: string;
  ref_no: string;
  amount: string | number;
}

export interface PartyLedger {
  ledger_id: number | string;
  group_name?: string | null;
}

function numberOf(value: unknown): number {
  const n = typeof value === 'number' ? value : parseFloat(String(value ?? ''));
  return Number.isFinite(n) ? n : 0;
}

export function allocatedTotal(refs: readonly BillReference[]): number {
  return refs.reduce((sum, r) => sum + numberOf(r.amount), 0);
}

export function wholeAmountRow(amount: string | number): BillReference {
  return { type: 'Agst Ref', ref_no: '', amount };
}

export type OpenOutcome =
  | { open: false; message: string }
  | { open: true; refs: BillReference[] };

/** The bill-wise button: refuses without an amount or a party, else keeps the rows or starts one. */
export function openBillAllocation(amountText: string, secondId: string, refs: readonly BillReference[]): OpenOutcome {
  if (!(numberOf(amountText) > 0)) return { open: false, message: 'Please enter Amount first!' };
  if (!secondId) return { open: false, message: 'Please select a Particulars (Party) Ledger first!' };
  return { open: true, refs: refs.length > 0 ? [...refs] : [wholeAmountRow(amountText)] };
}

/**
 * After the amount is entered: a debtor or creditor party is asked for its
 * bills, unless the rows already account for exactly the amount.
 */
export function autoPromptBillAllocation(
  amountText: string,
  secondId: string,
  ledgers: readonly PartyLedger[],
  refs: readonly BillReference[],
): boolean {
  const amount = numberOf(amountText);
  if (!(amount > 0) || !secondId) return false;
  const party = ledgers.find((l) => String(l.ledger_id) === secondId);
  if (!party) return false;
  const group = (party.group_name ?? '').toLowerCase();
  if (!group.includes('debtor') && !group.includes('creditor')) return false;
  if (refs.length > 0 && Math.abs(allocatedTotal(refs) - amount) < 1e-9) return false;
  return true;
}

/** The ❌ button: removes a row, or resets the last one to the whole amount. */
export function removeReference(refs: readonly BillReference[], index: number, amount: string | number): BillReference[] {
  if (refs.length > 1) return refs.filter((_, i) => i !== index);
  return [wholeAmountRow(amount)];
}
