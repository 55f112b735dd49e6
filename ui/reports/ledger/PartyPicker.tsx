import { useEffect, useRef, useState } from 'react';
import { enterChoice, movedHighlight } from '../../frame/widgets/useListKeyboard';
import { findLedger, partyChoices, type LedgerEntry } from './ledgerStatement';

const CLOSE_DELAY_MS = 200;

/**
 * "Party A/c": shows the chosen party; on focus a list of the ledgers opens,
 * filtered by what is typed. Arrow Down and Up move through the list and
 * Enter picks the lit entry (or the only one listed), as in the other lists;
 * a click picks too. Picking chooses the party but does not load the
 * statement (View does). Leaving the field with a name typed and not picked
 * chooses that name: the ledger it names, or the text itself when the list
 * has no such ledger. Text typed before a pick is spent by the pick and is
 * not chosen again when the field later loses the focus. The list closes a
 * moment after the field loses focus, so a click on an entry still lands.
 */
export function PartyPicker({
  party,
  ledgers,
  onPick,
}: {
  party: string;
  ledgers: readonly LedgerEntry[];
  onPick(name: string): void;
}) {
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState('');
  const [highlight, setHighlight] = useState(-1);
  // The text typed since the list opened or since the last pick, waiting to be chosen.
  const unpicked = useRef<string | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const latest = useRef({ party, ledgers, onPick });
  latest.current = { party, ledgers, onPick };
  useEffect(() => () => clearTimeout(closeTimer.current), []);

  const choices = open ? partyChoices(ledgers, typed) : [];

  const pick = (name: string) => {
    clearTimeout(closeTimer.current);
    unpicked.current = null;
    setOpen(false);
    setHighlight(-1);
    onPick(name);
  };

  const openList = (text: string) => {
    clearTimeout(closeTimer.current);
    setTyped(text);
    setHighlight(-1);
    setOpen(true);
  };

  return (
    <div className="party-picker">
      <label className="party-picker-label">
        Party A/c
        <input
          className="input party-picker-input"
          type="text"
          placeholder="Search Party..."
          autoComplete="off"
          value={open ? typed : party}
          onFocus={() => openList(party)}
          onChange={(event) => {
            unpicked.current = event.target.value;
            if (!open) openList(event.target.value);
            setTyped(event.target.value);
            setHighlight(-1);
          }}
          onKeyDown={(event) => {
            if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
              event.preventDefault();
              if (!open) {
                openList(party);
                return;
              }
              setHighlight((current) => movedHighlight(current, event.key as 'ArrowDown' | 'ArrowUp', choices.length));
            } else if (event.key === 'Enter' && open) {
              const chosen = enterChoice(choices, highlight);
              if (chosen) pick(String(chosen.ledger_name ?? ''));
            }
          }}
          onBlur={() => {
            closeTimer.current = setTimeout(() => {
              setOpen(false);
              setHighlight(-1);
              const name = unpicked.current?.trim() ?? '';
              unpicked.current = null;
              const { party: current, ledgers: list, onPick: choose } = latest.current;
              if (name === '') return;
              const ledger = findLedger(name, list);
              const chosen = ledger?.ledger_name !== undefined ? String(ledger.ledger_name) : name;
              if (chosen !== current) choose(chosen);
            }, CLOSE_DELAY_MS);
          }}
        />
      </label>
      {open && (
        <ul className="party-picker-list" role="listbox" aria-label="Parties">
          {choices.length === 0 ? (
            <li className="party-picker-empty">No party found</li>
          ) : (
            choices.map((ledger, index) => (
              <li
                key={String(ledger.ledger_id ?? ledger.ledger_name)}
                role="option"
                aria-selected={index === highlight}
                className={index === highlight ? 'is-lit' : undefined}
                ref={index === highlight ? (element) => element?.scrollIntoView?.({ block: 'nearest' }) : undefined}
              >
                <button
                  className="party-picker-choice"
                  type="button"
                  tabIndex={-1}
                  // Before the field's blur, so the choice is not lost when the list closes.
                  onMouseDown={(event) => {
                    event.preventDefault();
                    pick(String(ledger.ledger_name ?? ''));
                  }}
                >
                  <span className="cell-main">{ledger.ledger_name}</span>
                  <span className="cell-sub">{ledger.group_name}</span>
                </button>
              </li>
            ))
          )}
        </ul>
      )}
    </div>
  );
}
