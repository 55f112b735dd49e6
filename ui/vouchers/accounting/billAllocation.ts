// Bill-wise references: when the screen opens the allocation dialog by
// itself, and what it starts the rows with.

export const REFERENCE_TYPES = ['Agst Ref', 'Advance', 'New Ref', 'On Account'] as const;

export interface BillReference {
  type: string;
  ref_no: string;
  amount: string | number;
  /** Kept from a saved reference, so an update does not lose it. */
  due_date?: string;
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
 * bills, unless there are rows already. Changing the amount clears the rows,
 * so rows that are there were made (or saved) for this very amount: asking
 * again, each time the cursor leaves the amount field, would throw away an
 * allocation the user left short on purpose (the dialog does not require the
 * whole amount).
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
  return refs.length === 0;
}

/** The ❌ button: removes a row, or resets the last one to the whole amount. */
export function removeReference(refs: readonly BillReference[], index: number, amount: string | number): BillReference[] {
  if (refs.length > 1) return refs.filter((_, i) => i !== index);
  return [wholeAmountRow(amount)];
}

/**
 * The references a saved voucher answers (a list, or its JSON text), as the
 * dialog's rows: an update sends them back unless the user changes them.
 */
export function savedReferences(value: unknown): BillReference[] {
  let rows: unknown = value;
  if (typeof rows === 'string') {
    try {
      rows = JSON.parse(rows);
    } catch {
      return [];
    }
  }
  if (!Array.isArray(rows)) return [];
  return rows
    .filter((row): row is Record<string, unknown> => typeof row === 'object' && row !== null)
    .map((row) => {
      const ref: BillReference = {
        type: String(row.type ?? row.ref_type ?? 'Agst Ref'),
        ref_no: String(row.ref_no ?? ''),
        amount: typeof row.amount === 'number' ? row.amount : String(row.amount ?? ''),
      };
      if (typeof row.due_date === 'string' && row.due_date !== '') ref.due_date = row.due_date;
      return ref;
    });
}
