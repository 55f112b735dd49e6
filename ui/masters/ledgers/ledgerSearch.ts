// The ledger list's search: an amount comparison ("> 5000", ">= 5000", "= 0")
// over the shown balance, or a piece of text in the fields people look for.

export interface LedgerRow {
  ledger_name?: string;
  group_name?: string;
  gstin?: string;
  pan_no?: string;
  city?: string;
  mobile_no?: string | number;
  opening_balance?: number | string | null;
  balance_type?: string;
  base_balance?: number | string | null;
  base_type?: string | null;
  [field: string]: unknown;
}

const present = (value: unknown) => value !== undefined && value !== null;

/** The balance this screen shows: the ledger's own opening when the list gives it. */
export function shownBalance(ledger: LedgerRow): number | string {
  if (present(ledger.base_balance)) return ledger.base_balance as number | string;
  if (present(ledger.opening_balance)) return ledger.opening_balance as number | string;
  return 0;
}

export function shownSide(ledger: LedgerRow): string {
  return (present(ledger.base_type) ? ledger.base_type : ledger.balance_type) ?? '';
}

// Longer operators first, so ">= 5000" is never read as "> =5000".
const OPERATORS = ['>=', '<=', '>', '<', '='] as const;
type Operator = (typeof OPERATORS)[number];

const COMPARE: Record<Operator, (left: number, right: number) => boolean> = {
  '>=': (left, right) => left >= right,
  '<=': (left, right) => left <= right,
  '>': (left, right) => left > right,
  '<': (left, right) => left < right,
  '=': (left, right) => left === right,
};

function numberFrom(text: string): number {
  if (text.trim() === '') return Number.NaN;
  return Number(text);
}

export function ledgerPassesSearch(ledger: LedgerRow, search: string): boolean {
  const text = search.toLowerCase().trim();
  if (text === '') return true;
  const balance = shownBalance(ledger);
  const operator = OPERATORS.find((candidate) => text.startsWith(candidate));
  if (operator) {
    const wanted = numberFrom(text.slice(operator.length).trim());
    // An empty balance is no balance at all, so "= 0" finds it.
    const value = balance === '' ? 0 : Number(balance);
    if (Number.isNaN(wanted) || Number.isNaN(value)) return false;
    return COMPARE[operator](value, wanted);
  }
  const lowered = [ledger.ledger_name, ledger.group_name, ledger.gstin, ledger.pan_no, ledger.city].map((field) =>
    typeof field === 'string' ? field.toLowerCase() : '',
  );
  if (lowered.some((field) => field.includes(text))) return true;
  if (present(ledger.mobile_no) && String(ledger.mobile_no).includes(text)) return true;
  return String(balance).includes(text);
}

/** The ledgers that pass, in locale order of their names. */
export function visibleLedgers<T extends LedgerRow>(ledgers: readonly T[], search: string): T[] {
  return ledgers
    .filter((ledger) => ledgerPassesSearch(ledger, search))
    .sort((a, b) => (a.ledger_name ?? '').localeCompare(b.ledger_name ?? ''));
}
