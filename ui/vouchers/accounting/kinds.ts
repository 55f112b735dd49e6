// What each voucher kind does with the screen's two account fields: their
// labels, which ledgers each offers and which one is debited. A voucher moves
// one amount between the two, so the kind alone decides the sides.

export interface KindLedger {
  ledger_id: number | string;
  ledger_name: string;
  group_name?: string | null;
}

export type LedgerList = 'all' | 'cashOrBank';

export interface AccountField {
  label: string;
  list: LedgerList;
}

export interface KindLayout {
  first: AccountField;
  second: AccountField;
  /** Which field's ledger is debited; the other is credited. */
  debit: 'first' | 'second';
}

const CASH_BANK = 'Account (Cash/Bank)';
const PARTY = 'Particulars (Party)';

const JOURNAL: KindLayout = {
  first: { label: 'Debit Account (By)', list: 'all' },
  second: { label: 'Credit Account (To)', list: 'all' },
  debit: 'first',
};
const CONTRA: KindLayout = {
  first: { label: CASH_BANK, list: 'cashOrBank' },
  second: { label: CASH_BANK, list: 'cashOrBank' },
  debit: 'first',
};
const PAYMENT: KindLayout = {
  first: { label: CASH_BANK, list: 'cashOrBank' },
  second: { label: PARTY, list: 'all' },
  debit: 'second',
};
// Receipts, notes and item-less invoices: money or value comes in on the
// cash/bank side from the party.
const INWARD: KindLayout = {
  first: { label: CASH_BANK, list: 'cashOrBank' },
  second: { label: PARTY, list: 'all' },
  debit: 'first',
};

/** The layout of a kind; an unknown kind is laid out as a receipt. */
export function kindLayout(kind: string): KindLayout {
  switch (kind.trim()) {
    case 'Journal':
      return JOURNAL;
    case 'Contra':
      return CONTRA;
    case 'Payment':
      return PAYMENT;
    default:
      return INWARD;
  }
}

/** The kind of a voucher type: its record's parent type, else its own name. */
export function voucherKind(typeName: string, record?: { parent_type?: string | null } | null): string {
  const parent = record?.parent_type?.trim();
  return parent ? parent : typeName.trim();
}

export function isCashOrBank(ledger: KindLedger): boolean {
  const group = (ledger.group_name ?? '').toLowerCase();
  return group.includes('cash') || group.includes('bank');
}

/** The ledgers a field offers, filtered by the text typed into it. */
export function ledgersForField<L extends KindLedger>(ledgers: readonly L[], list: LedgerList, search: string): L[] {
  const needle = search.trim().toLowerCase();
  return ledgers.filter(
    (l) => (list === 'all' || isCashOrBank(l)) && l.ledger_name.toLowerCase().includes(needle),
  );
}

/** The debited and credited ledger ids of a voucher of this kind. */
export function sidesOf(kind: string, firstId: string, secondId: string): { debit: string; credit: string } {
  return kindLayout(kind).debit === 'first'
    ? { debit: firstId, credit: secondId }
    : { debit: secondId, credit: firstId };
}

/** Kinds whose screen offers the bill-wise button. */
export function offersBillWise(kind: string, typeName: string): boolean {
  return ['Receipt', 'Payment'].some((k) => k === kind.trim() || k === typeName.trim());
}

export function isTradingKind(kind: string): boolean {
  return kind.trim() === 'Sales' || kind.trim() === 'Purchase';
}
