// The summary view shared by the books and registers: one line per period
// with its voucher count, the two sides and the balance after it; a click
// opens the period. Screens differ only in headings, which side reads as
// money in, and whether a grand total closes the table.

import type { ReactNode } from 'react';
import { indianAmount } from './reportFormat';
import { VirtualTable } from './VirtualTable';

export interface SummaryLine {
  key: string;
  name: string;
  count: number;
  closing: number;
  side: string;
}

export type AmountTone = 'in' | 'out';

export interface PeriodSummaryTableProps<T extends SummaryLine> {
  label: string;
  lines: readonly T[];
  headings: { period: string; count?: string; first: string; second: string };
  firstOf(line: T): number;
  secondOf(line: T): number;
  onOpen(line: T): void;
  emptyText?: string;
  /** Colour of each side; a ledger of a creditor reads its credits as money in. */
  tones?: { first: AmountTone; second: AmountTone };
  /** Colour of a balance, where the screen colours balances. */
  closingTone?(line: T): AmountTone | undefined;
  /** Off where the screen shows its totals elsewhere. */
  grandTotal?: boolean;
  /** The closing of an empty table. */
  emptyClosing?: string;
}

const shown = (amount: number) => (amount > 0 ? indianAmount(amount) : '-');
const toneClass = (amount: number, tone: AmountTone) => (amount > 0 ? `amount-${tone}` : 'amount-none');
const closingText = (line: SummaryLine) => (line.closing > 0 ? `${indianAmount(line.closing)} ${line.side}`.trim() : '-');

/** Sums in paise, so a hundred lines of 0.1 total 10.00 and not 9.99…. */
export function summaryColumnTotal<T>(lines: readonly T[], amountOf: (line: T) => number): number {
  return lines.reduce((paise, line) => paise + Math.round(amountOf(line) * 100), 0) / 100;
}

export function PeriodSummaryTable<T extends SummaryLine>(props: PeriodSummaryTableProps<T>): ReactNode {
  const { lines, headings, firstOf, secondOf, onOpen } = props;
  const tones = props.tones ?? { first: 'in', second: 'out' };
  const closingClass = (line: T) => {
    const tone = props.closingTone?.(line);
    return tone ? `num amount-${tone}` : 'num';
  };
  const last = lines[lines.length - 1];
  return (
    <VirtualTable
      label={props.label}
      rows={lines}
      columns={5}
      rowKey={(line) => line.key}
      head={
        <tr>
          <th>{headings.period}</th>
          <th className="num">{headings.count ?? 'Vouchers'}</th>
          <th className="num">{headings.first}</th>
          <th className="num">{headings.second}</th>
          <th className="num">Closing Balance</th>
        </tr>
      }
      placeholder={
        <tr>
          <td className="report-status" colSpan={5}>
            {props.emptyText ?? 'No data found.'}
          </td>
        </tr>
      }
      renderRow={(line, _index, place) => (
        <tr key={line.key} {...place} className="data-row" onClick={() => onOpen(line)}>
          <td className="cell-main">{line.name}</td>
          <td className="num">{line.count}</td>
          <td className={`num ${toneClass(firstOf(line), tones.first)}`}>{shown(firstOf(line))}</td>
          <td className={`num ${toneClass(secondOf(line), tones.second)}`}>{shown(secondOf(line))}</td>
          <td className={closingClass(line)}>{closingText(line)}</td>
        </tr>
      )}
      foot={
        props.grandTotal === false ? undefined : (
          <tr>
            <td colSpan={2}>Grand Total:</td>
            <td className={`num amount-${tones.first}`}>₹ {indianAmount(summaryColumnTotal(lines, firstOf))}</td>
            <td className={`num amount-${tones.second}`}>₹ {indianAmount(summaryColumnTotal(lines, secondOf))}</td>
            <td className="num">{last ? `${indianAmount(last.closing)} ${last.side}`.trim() : (props.emptyClosing ?? '0.00')}</td>
          </tr>
        )
      }
    />
  );
}
