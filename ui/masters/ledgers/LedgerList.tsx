import { useRef } from 'react';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { useListKeyboard } from '../../frame/widgets/useListKeyboard';
import { shownBalance, shownSide, type LedgerRow } from './ledgerSearch';

/**
 * The ledgers that passed the search, with the arrow-key highlight. A click
 * on a row (or its edit button) opens the ledger; the delete button asks first.
 */
export function LedgerList({
  ledgers,
  total,
  search,
  onSearch,
  onOpen,
  onDelete,
  keyboardActive,
}: {
  ledgers: readonly LedgerRow[];
  total: number;
  search: string;
  onSearch(text: string): void;
  onOpen(ledger: LedgerRow): void;
  onDelete(ledger: LedgerRow): void;
  keyboardActive: boolean;
}) {
  const body = useRef<HTMLTableSectionElement>(null);
  const [highlight, setHighlight] = useListKeyboard({
    active: keyboardActive,
    count: ledgers.length,
    onOpen: (index) => onOpen(ledgers[index]),
    rowElement: (index) => body.current?.children[index] as HTMLElement | undefined,
  });

  return (
    <section aria-label="Ledger list">
      <div className="toolbar">
        <h2 className="toolbar-title">
          Ledgers: <span className="count-main">{ledgers.length}</span>
          <span className="count-total">/ {total}</span>
        </h2>
        <div className="search">
          <input
            className="input search-input"
            type="search"
            aria-label="Search ledgers"
            placeholder="Search name, group, GSTIN, city, mobile… or > 5000"
            value={search}
            onChange={(event) => {
              onSearch(event.target.value);
              setHighlight(-1);
            }}
          />
        </div>
      </div>
      <div className="table-wrap">
        <table className="data-table">
          <thead>
            <tr>
              <th className="center">#</th>
              <th>Ledger Name</th>
              <th>Group</th>
              <th>Contact Details</th>
              <th>Reg. Type / GSTIN</th>
              <th className="num">Opening Balance</th>
              <th className="num">Action</th>
            </tr>
          </thead>
          <tbody ref={body}>
            {ledgers.length === 0 ? (
              <tr>
                <td className="empty-state" colSpan={7}>
                  No ledgers match your search.
                </td>
              </tr>
            ) : (
              ledgers.map((ledger, index) => (
                <tr
                  key={String(ledger.ledger_id ?? `row-${index}`)}
                  className={index === highlight ? 'data-row is-highlighted' : 'data-row'}
                  aria-selected={index === highlight}
                  onClick={() => onOpen(ledger)}
                  onMouseEnter={() => setHighlight(index)}
                >
                  <td className="center muted">{index + 1}</td>
                  <td className="cell-main">{ledger.ledger_name}</td>
                  <td>{ledger.group_name}</td>
                  <td>
                    {ledger.mobile_no ? <span className="contact-line">📞 {String(ledger.mobile_no)}</span> : null}
                    {ledger.email ? <span className="cell-sub">✉️ {String(ledger.email)}</span> : null}
                  </td>
                  <td>
                    <span>{String(ledger.registration_type ?? '')}</span>
                    <span className="cell-sub mono">{ledger.gstin || ledger.pan_no || '-'}</span>
                  </td>
                  <td className="num">
                    {formatIndianAmount(shownBalance(ledger))} {shownSide(ledger)}
                  </td>
                  <td>
                    <div className="row-actions">
                      <button
                        className="btn btn-row"
                        type="button"
                        onClick={(event) => {
                          event.stopPropagation();
                          onOpen(ledger);
                        }}
                      >
                        ✏️ Edit
                      </button>
                      <button
                        className="btn btn-row btn-row-danger"
                        type="button"
                        onClick={(event) => {
                          event.stopPropagation();
                          onDelete(ledger);
                        }}
                      >
                        ❌ Del
                      </button>
                    </div>
                  </td>
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>
      <p className="keyboard-hint">⌨️ Keyboard: [↑/↓] Navigate | [Enter] Edit</p>
    </section>
  );
}
