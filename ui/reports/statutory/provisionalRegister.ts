// The provisional vouchers as the screen sorts them: three registers
// (a voucher may be in two), the search, the grand total and the CSV.

import { sumInPaise } from '../../frame/reports/reportFormat';
import { amountValue } from '../../frame/widgets/indianNumber';
import { csvLine, csvRaw } from '../../frame/widgets/csvDownload';

export type ProvisionalRegister = 'Optional' | 'PostDated' | 'PhysicalStock';

export interface ProvisionalVoucher {
  date: string;
  vch_type: string;
  parent_type?: string;
  entry_mode?: string;
  vch_no: string;
  unique_id?: string;
  party_name: string;
  narration?: string;
  amount: number;
  is_optional?: number | boolean;
  is_post_dated?: number | boolean;
}

const flag = (value: unknown) => value === 1 || value === true || value === '1' || value === 'true';
const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export function inRegister(voucher: ProvisionalVoucher, register: ProvisionalRegister): boolean {
  if (register === 'Optional') return flag(voucher.is_optional);
  if (register === 'PostDated') return flag(voucher.is_post_dated);
  return text(voucher.vch_type) === 'Physical Stock' || text(voucher.parent_type) === 'Physical Stock';
}

/**
 * The vouchers of the register that match the search: their number or party
 * (any case), or their amount as plain number text.
 */
export function listedVouchers(
  vouchers: readonly ProvisionalVoucher[],
  register: ProvisionalRegister,
  search: string,
): ProvisionalVoucher[] {
  const wanted = search.toLowerCase();
  return vouchers.filter(
    (voucher) =>
      inRegister(voucher, register) &&
      (wanted === '' ||
        text(voucher.vch_no).toLowerCase().includes(wanted) ||
        text(voucher.party_name).toLowerCase().includes(wanted) ||
        String(amountValue(voucher.amount)).includes(wanted)),
  );
}

export function grandTotal(vouchers: readonly ProvisionalVoucher[]): number {
  return sumInPaise(vouchers, (voucher) => amountValue(voucher.amount));
}

export function provisionalCsv(
  register: ProvisionalRegister,
  vouchers: readonly ProvisionalVoucher[],
  range: { from: string; to: string },
): string {
  const lines = [
    `PROVISIONAL VOUCHERS (${register})`,
    `Period: ${range.from} to ${range.to}`,
    '',
    'Date,Vch Type,Vch No,Particulars,Narration,Amount (Rs)',
    ...vouchers.map((voucher) =>
      csvLine([
        csvRaw(text(voucher.date)),
        csvRaw(text(voucher.vch_type)),
        csvRaw(text(voucher.vch_no)),
        text(voucher.party_name),
        text(voucher.narration),
        csvRaw(text(voucher.amount)),
      ]),
    ),
    `,,,,TOTAL,${grandTotal(vouchers)}`,
  ];
  return lines.map((line) => `${line}\n`).join('');
}
