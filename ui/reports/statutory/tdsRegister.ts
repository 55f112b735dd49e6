// The TDS and TCS registers as the screen shows them: the register chosen,
// its total payable, and its CSV.

import { formatDate } from '../../frame/dates';
import { sumInPaise } from '../../frame/reports/reportFormat';
import { amountValue } from '../../frame/widgets/indianNumber';
import { csvLine } from '../../frame/widgets/csvDownload';

export type TaxRegister = 'TDS' | 'TCS';

export interface TaxEntry {
  vch_date: string;
  vch_no: string;
  vch_type?: string;
  parent_type?: string;
  unique_id?: string;
  party_name: string;
  pan_no?: string;
  section?: string;
  base_amount: number;
  amount: number;
}

export const REGISTER_HEADINGS: Readonly<Record<TaxRegister, { title: string; note: string; form: string; print: string }>> = {
  TDS: {
    title: 'Form 26Q / 24Q (TDS Register)',
    note: 'TDS deducted on purchases, expenses & professional fees.',
    form: '26Q/24Q (TDS)',
    print: 'FORM 26Q / 24Q (TDS REGISTER)',
  },
  TCS: {
    title: 'Form 27EQ (TCS Register)',
    note: 'TCS collected on sales exceeding threshold limits.',
    form: '27EQ (TCS)',
    print: 'FORM 27EQ (TCS REGISTER)',
  },
};

/** The register's total payable: the sum of its entries' tax, added in paise. */
export function totalPayable(entries: readonly TaxEntry[]): number {
  return sumInPaise(entries, (entry) => amountValue(entry.amount));
}

export function taxRegisterCsv(register: TaxRegister, entries: readonly TaxEntry[], range: { from: string; to: string }): string {
  const lines = [
    `FORM ${REGISTER_HEADINGS[register].form} Register`,
    `Period: ${formatDate(range.from)} to ${formatDate(range.to)}`,
    '',
    `Date,Voucher No.,Party Name (Deductee/Buyer),PAN Number,Base Amount (Rs),${register} Amount (Rs)`,
    ...entries.map((entry) =>
      csvLine([
        formatDate(entry.vch_date),
        String(entry.vch_no ?? ''),
        String(entry.party_name ?? ''),
        String(entry.pan_no ?? ''),
        amountValue(entry.base_amount),
        amountValue(entry.amount),
      ]),
    ),
    `,,,,TOTAL ${register} PAYABLE,${totalPayable(entries)}`,
  ];
  return lines.map((line) => `${line}\n`).join('');
}
