import type { SettingsRecord } from '../../frame/settings';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { amountWithPaiseInWords } from './amountInWords';
import { orDash, readSeller, readVoucherSheet, shows, type PrintRecordFields } from './printRecord';

export interface VoucherSheetProps {
  invoice: PrintRecordFields;
  profile: PrintRecordFields;
  settings?: SettingsRecord;
}

/** A receipt, payment, contra or journal on A5 across: the two accounts, the amount and four signatures. */
export function VoucherSheet({ invoice, profile, settings }: VoucherSheetProps) {
  const voucher = readVoucherSheet(invoice);
  const seller = readSeller(profile);
  const logo = typeof settings?.companyLogo === 'string' ? settings.companyLogo : '';
  const total = formatIndianAmount(invoice.total_amount);
  const stateLine = seller.country ? `${seller.state}, ${seller.country}` : seller.state;

  return (
    <div className="vs-sheet" data-testid="voucher-sheet">
      <div className="vs-frame">
        <div className="vs-heading">
          <div className="vs-seller">
            {shows(settings?.print_showLogo) && logo && <img className="vs-logo" src={logo} alt="" />}
            <div>
              <div className="ip-company">{seller.name || 'COMPANY NAME'}</div>
              {seller.address && <div className="ip-address">{seller.address}</div>}
              {stateLine && <div>{stateLine}</div>}
              {seller.phone && (
                <div>
                  📞 Catalog &amp; Orders: <span className="ip-strong">+91 {seller.phone}</span>
                </div>
              )}
            </div>
          </div>
          <div className="vs-document">
            <div className="vs-title">{voucher.documentType} Voucher</div>
            <div>
              <span className="ip-label">Voucher No:</span> <span className="ip-strong">{voucher.number}</span>
            </div>
            <div>
              <span className="ip-label">Date:</span> {orDash(voucher.date)}
            </div>
          </div>
        </div>

        <table className="vs-body">
          <colgroup>
            <col style={{ width: '80%' }} />
            <col style={{ width: '20%' }} />
          </colgroup>
          <thead>
            <tr>
              <th>Particulars</th>
              <th className="ip-num">Amount (₹)</th>
            </tr>
          </thead>
          <tbody>
            <tr>
              <td>
                <div className="vs-entry">
                  <span className="vs-side">Dr.</span> <span className="ip-strong">{voucher.debit}</span>
                </div>
                <div className="vs-entry vs-credit">
                  <span className="vs-side">Cr.</span> <span className="ip-strong">{voucher.credit}</span>
                </div>
                {shows(settings?.print_showTerms) && (
                  <div className="vs-narration">
                    <div className="ip-caption">On Account Of / Narration:</div>
                    <div className="ip-address">{orDash(voucher.narration)}</div>
                  </div>
                )}
              </td>
              <td className="ip-num">
                <div className="vs-entry">{total}</div>
                <div className="vs-entry vs-credit">{total}</div>
              </td>
            </tr>
          </tbody>
        </table>

        <div className="vs-words">
          <div>
            <span className="ip-label">Amount (in words):</span>{' '}
            <span className="ip-strong" data-testid="amount-in-words">
              INR {amountWithPaiseInWords(invoice.total_amount)}
            </span>
          </div>
          <div className="vs-amount">₹ {total}</div>
        </div>

        <div className="vs-signatures">
          {['Prepared By', 'Checked By', "Receiver's Sign", 'Authorised Signatory'].map((caption) => (
            <div key={caption} className="vs-signature">
              {caption}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
