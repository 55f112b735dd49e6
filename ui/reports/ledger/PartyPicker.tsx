import { useEffect, useRef, useState } from 'react';
import { partyChoices, type LedgerEntry } from './ledgerStatement';

const CLOSE_DELAY_MS = 200;

/**
 * "Party A/c": shows the chosen party; on focus a list of the ledgers opens,
 * filtered by what is typed. Picking an entry chooses the party but does not
 * load the statement (View does); so does leaving the field with a name
 * typed that the list does not hold. The list closes a moment after the field
 * loses focus, so a click on an entry still lands.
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
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(closeTimer.current), []);

  const choices = open ? partyChoices(ledgers, typed) : [];

  const pick = (name: string) => {
    clearTimeout(closeTimer.current);
    setOpen(false);
    onPick(name);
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
          onFocus={() => {
            clearTimeout(closeTimer.current);
            setTyped(party);
            setOpen(true);
          }}
          onChange={(event) => setTyped(event.target.value)}
          onBlur={() => {
            // A name typed but not picked (a party missing from the list) is taken as typed.
            const name = typed.trim();
            closeTimer.current = setTimeout(() => {
              setOpen(false);
              if (name !== '' && name !== party) onPick(name);
            }, CLOSE_DELAY_MS);
          }}
        />
      </label>
      {open && (
        <ul className="party-picker-list" role="listbox" aria-label="Parties">
          {choices.length === 0 ? (
            <li className="party-picker-empty">No party found</li>
          ) : (
            choices.map((ledger) => (
              <li key={String(ledger.ledger_id ?? ledger.ledger_name)} role="option" aria-selected={ledger.ledger_name === party}>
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
