import type { ReactNode } from 'react';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import type { TreeRow } from './finalAccountsModel';

/** A fixed line beside the trees (gross profit carried over, net profit...). */
export interface FixedLine {
  label: string;
  amount: number;
}

/**
 * One side of a statement: a heading, the tree's rows (each can take the
 * focus and answers a click), fixed lines, and an optional total.
 */
export function AccountsTree({
  heading,
  amountHeading,
  rows,
  before = [],
  after = [],
  total,
  onRow,
  amountSuffix,
}: {
  heading: string;
  amountHeading?: string;
  rows: readonly TreeRow[];
  before?: readonly FixedLine[];
  after?: readonly FixedLine[];
  total?: { label: string; amount: number };
  onRow(row: TreeRow): void;
  amountSuffix?(row: TreeRow): ReactNode;
}) {
  const fixed = (line: FixedLine) => (
    <tr key={line.label} className="fa-fixed-row">
      <td>{line.label}</td>
      <td className="num">{formatIndianAmount(line.amount)}</td>
    </tr>
  );
  const empty = rows.length === 0 && before.length === 0 && after.length === 0;
  return (
    <div className="fa-side">
      <table className="data-table fa-table" aria-label={heading}>
        <thead>
          <tr>
            <th>{heading}</th>
            <th className="num">{amountHeading ?? 'Amount (₹)'}</th>
          </tr>
        </thead>
        <tbody>
          {before.map(fixed)}
          {rows.map((row) => (
            <tr
              key={row.rowKey}
              className={`fa-row fa-${row.kind}`}
              tabIndex={0}
              data-fa-row={row.rowKey}
              aria-expanded={row.kind === 'item' ? undefined : row.open}
              onClick={() => onRow(row)}
            >
              <td>
                {row.kind === 'group' && <span className="fa-arrow">{row.open ? '▼' : '▶'}</span>}
                {row.kind === 'subgroup' && (
                  <>
                    <span className="fa-arrow">{row.open ? '▼' : '▶'}</span>
                    {'📁 '}
                  </>
                )}
                {row.kind === 'item' && '• '}
                <span className="fa-name">{row.name}</span>
              </td>
              <td className="num">
                {formatIndianAmount(row.amount)}
                {amountSuffix?.(row)}
              </td>
            </tr>
          ))}
          {after.map(fixed)}
          {empty && (
            <tr>
              <td className="fa-empty" colSpan={2}>
                —
              </td>
            </tr>
          )}
        </tbody>
        {total && (
          <tfoot>
            <tr>
              <td>{total.label}</td>
              <td className="num">₹ {formatIndianAmount(total.amount)}</td>
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}
