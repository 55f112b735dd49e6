import type { ReactNode } from 'react';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import type { TreeRow } from './finalAccountsModel';

/** A fixed line beside the trees (gross profit carried over, net profit...). */
export interface FixedLine {
  label: string;
  amount: number;
}

/**
 * How the amounts stand: one column, or (the trial balance) a Debit and a
 * Credit column, where a row's signed amount goes to the debit column when
 * positive and to the credit column when negative, and the foot shows both.
 */
export type AmountColumns =
  | { kind: 'single'; heading?: string; total?: { label: string; amount: number } }
  | { kind: 'debitCredit'; total: { label: string; debit: number; credit: number } };

/**
 * One side of a statement: a heading, the tree's rows (each can take the
 * focus and answers a click), fixed lines, and an optional total.
 */
export function AccountsTree({
  heading,
  columns = { kind: 'single' },
  rows,
  before = [],
  after = [],
  onRow,
}: {
  heading: string;
  columns?: AmountColumns;
  rows: readonly TreeRow[];
  before?: readonly FixedLine[];
  after?: readonly FixedLine[];
  onRow(row: TreeRow): void;
}) {
  const split = columns.kind === 'debitCredit';
  const width = split ? 3 : 2;
  const amountCells = (amount: number): ReactNode =>
    split ? (
      <>
        <td className="num fa-debit">{amount > 0 ? formatIndianAmount(amount) : ''}</td>
        <td className="num fa-credit">{amount < 0 ? formatIndianAmount(-amount) : ''}</td>
      </>
    ) : (
      <td className="num">{formatIndianAmount(amount)}</td>
    );
  const fixed = (line: FixedLine) => (
    <tr key={line.label} className="fa-fixed-row">
      <td>{line.label}</td>
      {amountCells(line.amount)}
    </tr>
  );
  const empty = rows.length === 0 && before.length === 0 && after.length === 0;
  return (
    <div className="fa-side">
      <table className="data-table fa-table" aria-label={heading}>
        <thead>
          <tr>
            <th>{heading}</th>
            {split ? (
              <>
                <th className="num">Debit (₹)</th>
                <th className="num">Credit (₹)</th>
              </>
            ) : (
              <th className="num">{columns.heading ?? 'Amount (₹)'}</th>
            )}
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
              {amountCells(row.amount)}
            </tr>
          ))}
          {after.map(fixed)}
          {empty && (
            <tr>
              <td className="fa-empty" colSpan={width}>
                —
              </td>
            </tr>
          )}
        </tbody>
        {columns.total && (
          <tfoot>
            <tr>
              <td>{columns.total.label}</td>
              {columns.kind === 'debitCredit' ? (
                <>
                  <td className="num">₹ {formatIndianAmount(columns.total.debit)}</td>
                  <td className="num">₹ {formatIndianAmount(columns.total.credit)}</td>
                </>
              ) : (
                <td className="num">₹ {formatIndianAmount(columns.total.amount)}</td>
              )}
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}
