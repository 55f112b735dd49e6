// One item's movements with the running balance: the item ledger of the
// stock summary, also opened from the stock aging report.

import type { RefObject } from 'react';
import { formatDate } from '../../frame/dates';
import { SelectableRow } from '../../frame/reports/ReportScreenFrame';
import { VirtualTable, type VirtualTableHandle } from '../../frame/reports/VirtualTable';
import { movementQuantity, quantityText, type ItemLedgerRow } from './stockModel';

export interface ItemLedgerTableProps {
  rows: readonly ItemLedgerRow[];
  loading: boolean;
  loadingText: string;
  selected: number;
  setSelected(index: number): void;
  onOpen(row: ItemLedgerRow): void;
  handle: RefObject<VirtualTableHandle | null>;
  printing: boolean;
}

export function ItemLedgerTable({ rows, loading, loadingText, selected, setSelected, onOpen, handle, printing }: ItemLedgerTableProps) {
  return (
    <VirtualTable
      label="Item ledger"
      handle={handle}
      rows={loading ? [] : rows}
      columns={7}
      renderAll={printing}
      rowKey={(row) => row.key}
      head={
        <tr>
          <th>Date</th>
          <th>Particulars (Party Name)</th>
          <th>Vch Type</th>
          <th>Vch No.</th>
          <th className="num">Inward Qty</th>
          <th className="num">Outward Qty</th>
          <th className="num">Balance</th>
        </tr>
      }
      placeholder={
        <tr className="no-print">
          <td className="report-status" colSpan={7}>
            {loading ? loadingText : 'No transactions found in this period.'}
          </td>
        </tr>
      }
      renderRow={(row, index, place) => (
        <SelectableRow
          key={row.key}
          place={place}
          row={{ selected: index === selected, onSelect: () => setSelected(index), onOpen: () => onOpen(row) }}
        >
          <td className="mono">{row.opening ? '-' : formatDate(row.date)}</td>
          <td className="cell-main">{row.party}</td>
          <td className="nowrap">{row.vchType}</td>
          <td className="mono">{row.vchNo}</td>
          <td className="num amount-in">{movementQuantity(row.inward)}</td>
          <td className="num amount-out">{movementQuantity(row.outward)}</td>
          <td className={`num${row.balance < 0 ? ' is-negative' : ''}`}>{quantityText(row.balance)}</td>
        </SelectableRow>
      )}
    />
  );
}
