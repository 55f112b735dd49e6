import { useRef, useState, type KeyboardEvent } from 'react';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { matchingLedgers, type LedgerLine, type LedgerRecord } from './lines';
import { arrowHighlight, enterChoice, SuggestionList } from './SuggestionList';
import { CLOSE_DELAY_MS } from './ItemGrid';

export interface LedgerLinesProps {
  heading: string;
  lines: readonly LedgerLine[];
  ledgers: readonly LedgerRecord[];
  onChange<K extends keyof LedgerLine>(index: number, field: K, value: LedgerLine[K]): void;
  onRemove(index: number): void;
  onCreateLedger(): void;
}

/** Charges, discounts and services: any ledger, an amount and its GST rate. */
export function LedgerLines({ heading, lines, ledgers, onChange, onRemove, onCreateLedger }: LedgerLinesProps) {
  const [openRow, setOpenRow] = useState<number | null>(null);
  const [highlight, setHighlight] = useState(-1);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const entries = openRow === null ? [] : matchingLedgers(ledgers, lines[openRow]?.ledger_name ?? '');

  const choose = (index: number, ledger: LedgerRecord) => {
    onChange(index, 'ledger_name', ledger.ledger_name);
    setOpenRow(null);
    setHighlight(-1);
  };
  const onNameKey = (index: number, event: KeyboardEvent<HTMLInputElement>) => {
    if (openRow !== index) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setHighlight((current) => arrowHighlight(current, event.key as 'ArrowDown' | 'ArrowUp', entries.length));
    } else if (event.key === 'Enter') {
      const chosen = enterChoice(entries, highlight);
      if (chosen) choose(index, chosen);
    }
  };

  return (
    <section className="inv-ledgers" aria-label={heading}>
      <h2 className="inv-section-title">{heading}</h2>
      <table className="inv-grid">
        <thead>
          <tr>
            <th className="inv-col-no">#</th>
            <th>Ledger Name</th>
            <th className="inv-col-disc">GST %</th>
            <th className="inv-col-rcm">RCM</th>
            <th className="inv-col-amount">Amount (₹)</th>
            <th className="inv-col-remove">✖</th>
          </tr>
        </thead>
        <tbody>
          {lines.map((line, index) => (
            <tr key={line.id} aria-label={`Ledger line ${index + 1}`}>
              <td className="inv-col-no">{index + 1}</td>
              <td className="inv-name-cell">
                <input
                  className="input inv-input"
                  placeholder="Select Ledger... (Alt+C)"
                  aria-label="Ledger Name"
                  data-creates="ledger"
                  value={line.ledger_name}
                  onFocus={() => {
                    if (closeTimer.current) clearTimeout(closeTimer.current);
                    setOpenRow(index);
                    setHighlight(-1);
                  }}
                  onBlur={() => {
                    closeTimer.current = setTimeout(() => setOpenRow(null), CLOSE_DELAY_MS);
                  }}
                  onChange={(event) => {
                    onChange(index, 'ledger_name', event.target.value);
                    setOpenRow(index);
                    setHighlight(-1);
                  }}
                  onKeyDown={(event) => onNameKey(index, event)}
                />
                {openRow === index && (
                  <SuggestionList
                    label="Ledgers List"
                    header={
                      <>
                        <span>Ledgers List</span>
                        <button
                          className="inv-suggest-create"
                          type="button"
                          tabIndex={-1}
                          onMouseDown={(event) => {
                            event.preventDefault();
                            onCreateLedger();
                          }}
                        >
                          [+] Create
                        </button>
                      </>
                    }
                    entries={entries}
                    highlight={highlight}
                    onChoose={(ledger) => choose(index, ledger)}
                    render={(ledger) => (
                      <>
                        <span className="inv-suggest-name">{ledger.ledger_name}</span>
                        <span className="inv-suggest-meta">{ledger.group_name}</span>
                      </>
                    )}
                  />
                )}
              </td>
              <td>
                <NumberInput
                  className="input inv-input num-input"
                  placeholder="0"
                  aria-label="GST %"
                  value={line.taxRate}
                  onValue={(text) => onChange(index, 'taxRate', text)}
                />
              </td>
              <td className="center">
                <input
                  type="checkbox"
                  aria-label="RCM"
                  title="Tick if Reverse Charge Mechanism is Applicable"
                  checked={line.is_rcm}
                  onChange={(event) => onChange(index, 'is_rcm', event.target.checked)}
                />
              </td>
              <td>
                <NumberInput
                  className="input inv-input num-input"
                  negative
                  placeholder="0.00"
                  aria-label="Ledger Amount (₹)"
                  value={line.amount}
                  onValue={(text) => onChange(index, 'amount', text)}
                />
              </td>
              <td className="inv-col-remove">
                <button className="btn btn-icon inv-remove" type="button" tabIndex={-1} aria-label={`Remove ledger line ${index + 1}`} onClick={() => onRemove(index)}>
                  ✖
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <p className="inv-hint">Hint: Type positive amount for Freight/Charges. Use minus (-) for Discounts.</p>
    </section>
  );
}
