import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { MasterList } from '../kit/MasterList';
import { shownBalance, shownSide, type LedgerRow } from './ledgerSearch';

const COLUMNS = [
  { header: '#', className: 'center' },
  { header: 'Ledger Name' },
  { header: 'Group' },
  { header: 'Contact Details' },
  { header: 'Reg. Type / GSTIN' },
  { header: 'Opening Balance', className: 'num' },
];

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
  return (
    <MasterList
      label="Ledger list"
      countLabel="Ledgers:"
      total={total}
      search={{
        value: search,
        onChange: onSearch,
        label: 'Search ledgers',
        placeholder: 'Search name, group, GSTIN, city, mobile… or > 5000',
      }}
      columns={COLUMNS}
      rows={ledgers}
      rowKey={(ledger, index) => String(ledger.ledger_id ?? `row-${index}`)}
      emptyText="No ledgers match your search."
      onOpen={onOpen}
      onDelete={onDelete}
      keyboardActive={keyboardActive}
      cells={(ledger, index) => (
        <>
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
        </>
      )}
    />
  );
}
