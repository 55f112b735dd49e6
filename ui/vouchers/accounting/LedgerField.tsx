// An account field of the accounting voucher: the typed text filters the
// ledgers of its list, arrows move the highlight and Enter chooses.

import { useEffect, useMemo, useRef, useState } from 'react';
import { FormField } from '../../frame/widgets/FormField';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { ledgersForField, type KindLedger, type LedgerList } from './kinds';
import { ledgerOnEnter, movedHighlight, NO_HIGHLIGHT } from './ledgerPicker';

/** What a row of the list shows beside the name. */
export interface ListedLedger extends KindLedger {
  opening_balance?: number | string;
  balance_type?: string;
}

export function LedgerField<L extends ListedLedger>({
  label,
  placeholder,
  ledgers,
  list,
  search,
  onSearch,
  onChoose,
  onCreate,
  testId,
  unmatched,
}: {
  label: string;
  placeholder: string;
  ledgers: readonly L[];
  list: LedgerList;
  search: string;
  onSearch(text: string): void;
  onChoose(ledger: L): void;
  onCreate(): void;
  testId: string;
  /** The text names no ledger of the list. */
  unmatched: boolean;
}) {
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(NO_HIGHLIGHT);
  // Leaving the field closes its list a moment later, so that a press on a
  // row still lands. Coming back or typing within that moment cancels the
  // close: otherwise the list shuts under the user and Enter chooses nothing.
  const closing = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const keepOpen = () => {
    clearTimeout(closing.current);
    closing.current = undefined;
    setOpen(true);
  };
  useEffect(() => () => clearTimeout(closing.current), []);
  const matches = useMemo(() => ledgersForField(ledgers, list, search), [ledgers, list, search]);
  const choose = (ledger: L) => {
    onChoose(ledger);
    setOpen(false);
    setHighlight(NO_HIGHLIGHT);
  };
  return (
    <div className="acc-ledger-field">
      <FormField
        label={label}
        action={
          <button type="button" className="btn btn-tiny" tabIndex={-1} onClick={onCreate}>
            ➕ Create (Alt+C)
          </button>
        }
      >
        <input
          id={testId}
          data-testid={testId}
          className="input"
          autoComplete="off"
          required
          aria-invalid={unmatched}
          aria-describedby={unmatched ? `${testId}-unmatched` : undefined}
          placeholder={placeholder}
          value={search}
          onFocus={keepOpen}
          onBlur={() => {
            clearTimeout(closing.current);
            closing.current = setTimeout(() => setOpen(false), 200);
          }}
          onChange={(e) => {
            onSearch(e.target.value);
            keepOpen();
            setHighlight(NO_HIGHLIGHT);
          }}
          onKeyDown={(e) => {
            if (!open) return;
            const key = e.key;
            if (key === 'ArrowDown' || key === 'ArrowUp') {
              e.preventDefault();
              setHighlight((h) => movedHighlight(key, h, matches.length));
            } else if (key === 'Enter') {
              const pick = ledgerOnEnter(matches, highlight);
              if (pick) {
                e.preventDefault();
                choose(pick);
              }
            }
          }}
        />
      </FormField>
      {unmatched && !open && (
        <div id={`${testId}-unmatched`} className="acc-ledger-unmatched">
          Not a ledger in the list: choose one, or ➕ Create it.
        </div>
      )}
      {open && (
        <div className="acc-ledger-list" role="listbox" aria-label={`${label} ledgers`}>
          <div className="acc-ledger-head">
            <span>List of Ledgers</span>
            <span>Group &amp; Balance</span>
          </div>
          {matches.length === 0 ? (
            <div className="acc-ledger-empty">No matching ledgers</div>
          ) : (
            matches.map((l, i) => (
              <div
                key={String(l.ledger_id)}
                role="option"
                aria-selected={i === highlight}
                className={`acc-ledger-row${i === highlight ? ' is-highlighted' : ''}`}
                onMouseDown={(e) => {
                  e.preventDefault();
                  choose(l);
                }}
              >
                <span className="acc-ledger-name">{l.ledger_name}</span>
                <span className="acc-ledger-group">
                  {l.group_name} · ₹ {formatIndianAmount(l.opening_balance ?? 0)} {l.balance_type ?? ''}
                </span>
              </div>
            ))
          )}
        </div>
      )}
    </div>
  );
}
