import type { Ref } from 'react';
import type { SettingsRecord } from '../../frame/settings';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { amountInWords } from './amountInWords';
import { computePrintFigures, halfRateText, homeState, roundOffText, type PrintItem } from './printArithmetic';
import { orDash, readInvoiceHeader, readSeller, shows, type PrintRecordFields } from './printRecord';
import { QrCodeImage } from './QrCodeImage';
import { stateCode } from './stateCodes';

// Column widths of the item table; the rules drawn behind the table use the
// same list so they meet the header's cells exactly.
const COLUMNS: readonly [string, number][] = [
  ['S.N.', 5],
  ['Description of Goods', 28],
  ['HSN/SAC', 10],
  ['Qty', 8],
  ['Rate', 9],
  ['Taxable Amt', 11],
  ['GST%', 6],
  ['Tax Amt', 10],
  ['Total Amt', 13],
];

const amount = formatIndianAmount;

function StateLine({ label = 'State:', state }: { label?: string; state: string }) {
  return (
    <div>
      <span className="ip-label">{label}</span> {state} ({stateCode(state)})
    </div>
  );
}

function Detail({ label, value }: { label: string; value: string }) {
  return (
    <div className="ip-detail">
      <div className="ip-detail-label">{label}</div>
      <div className="ip-detail-value">{orDash(value)}</div>
    </div>
  );
}

function ItemRow({ index, item, net, tax, total, taxPercent }: {
  index: number;
  item: PrintItem;
  net: number;
  tax: number;
  total: number;
  taxPercent: number;
}) {
  const description = typeof item.description === 'string' ? item.description : '';
  const unit = typeof item.unit === 'string' && item.unit !== '' ? item.unit : 'Nos';
  const qty = item.qty === null || item.qty === undefined ? '' : String(item.qty);
  return (
    <tr className="ip-item-row">
      <td className="ip-center">{index + 1}</td>
      <td>
        <div className="ip-strong">{String(item.item_name ?? '')}</div>
        {description && <div className="ip-description">{description}</div>}
      </td>
      <td className="ip-center">{String(item.hsn_code ?? '')}</td>
      <td className="ip-center">
        <div className="ip-strong">{qty}</div>
        <div className="ip-unit">{unit}</div>
      </td>
      <td className="ip-num">{amount(item.rate)}</td>
      <td className="ip-num">{amount(net)}</td>
      <td className="ip-center">{taxPercent === 0 ? '-' : `${taxPercent}%`}</td>
      <td className="ip-num">{amount(tax)}</td>
      <td className="ip-num ip-strong">{amount(total)}</td>
    </tr>
  );
}

export interface InvoiceSheetProps {
  invoice: PrintRecordFields;
  items: readonly PrintItem[];
  /** The company profile (or the invoice's `companyInfo`); empty while none is known. */
  profile: PrintRecordFields;
  settings?: SettingsRecord;
  sheetRef?: Ref<HTMLDivElement>;
}

/** The invoice on A4: seller, document details, parties, goods, transport, tax and totals. */
export function InvoiceSheet({ invoice, items, profile, settings, sheetRef }: InvoiceSheetProps) {
  const header = readInvoiceHeader(invoice);
  const seller = readSeller(profile);
  const companyState = homeState(seller.state);
  const companyName = seller.name || 'COMPANY NAME';
  const figures = computePrintFigures(items, header.buyerState, companyState, invoice.is_local);
  const buyerState = header.buyerState || companyState;
  const roundOff = roundOffText(figures.roundOff);
  const showEInvoice = header.irn !== '' || header.ewayBillNo !== '' || header.signedQrCode !== '';

  return (
    <div className="ip-sheet" ref={sheetRef} data-testid="invoice-sheet">
      <div className="ip-frame">
        <div className="ip-title">{header.title}</div>

        {showEInvoice && (
          <div className="ip-einvoice">
            <div className="ip-einvoice-text">
              {header.irn && (
                <div>
                  <span className="ip-label">IRN:</span> <span className="ip-mono">{header.irn}</span>
                </div>
              )}
              {header.ewayBillNo && (
                <div>
                  <span className="ip-label">E-Way Bill No:</span> {header.ewayBillNo}
                </div>
              )}
            </div>
            {header.signedQrCode && <QrCodeImage text={header.signedQrCode} />}
          </div>
        )}

        <div className="ip-halves ip-rule-below">
          <div className="ip-seller">
            <div className="ip-company">{companyName}</div>
            {seller.address && <div className="ip-address">{seller.address}</div>}
            <StateLine state={companyState} />
            <div>
              <span className="ip-label">Email:</span> {orDash(seller.email)}
            </div>
            <div>
              <span className="ip-label">GSTIN/UIN:</span> <span className="ip-strong">{orDash(seller.gstin)}</span>
            </div>
          </div>
          <div className="ip-details">
            <Detail label="Invoice No." value={header.number} />
            <Detail label="Dated" value={header.date} />
            <Detail label="Delivery Note No." value={header.deliveryNoteNo} />
            <Detail label="Delivery Note Date" value={header.deliveryNoteDate} />
            <Detail label="Supplier's Ref / Ref No." value={header.supplierRef} />
            <Detail label="Mode/Terms of Payment" value={header.paymentTerms} />
            <Detail label="Buyer's Order No." value={header.buyerOrderNo} />
            <Detail label="Mode of Dispatch" value={header.dispatchedThrough} />
          </div>
        </div>

        <div className="ip-halves ip-rule-below">
          <div className="ip-party" data-testid="buyer">
            <div className="ip-caption">Billed To (Buyer)</div>
            <div className="ip-company ip-party-name">{header.buyerName}</div>
            <div className="ip-address">{orDash(header.buyerAddress)}</div>
            <StateLine state={buyerState} />
            <div>
              <span className="ip-label">GSTIN/UIN:</span> <span className="ip-strong">{header.buyerGstin || 'Unregistered'}</span>
            </div>
            {header.buyerPhone && <div>📞 Mobile/Contact: +91 {header.buyerPhone}</div>}
          </div>
          <div className="ip-party" data-testid="consignee">
            <div className="ip-caption">Shipped To (Consignee)</div>
            {header.consigneeName ? (
              <>
                <div className="ip-company ip-party-name">{header.consigneeName}</div>
                <div className="ip-address">{header.consigneeAddress}</div>
                <StateLine state={header.consigneeState || buyerState} />
                <div>
                  <span className="ip-label">GSTIN/UIN:</span> {header.consigneeGstin || 'Unregistered'}
                </div>
              </>
            ) : (
              <div className="ip-muted">Same as Billed To Details</div>
            )}
          </div>
        </div>

        <div className="ip-items">
          <div className="ip-column-rules" aria-hidden="true">
            {COLUMNS.map(([name, width]) => (
              <div key={name} style={{ width: `${width}%` }} />
            ))}
          </div>
          <table className="ip-item-table">
            <colgroup>
              {COLUMNS.map(([name, width]) => (
                <col key={name} style={{ width: `${width}%` }} />
              ))}
            </colgroup>
            <thead>
              <tr>
                {COLUMNS.map(([name]) => (
                  <th key={name}>{name}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {figures.goodsRows.map((row, index) => (
                <ItemRow key={index} index={index} {...row} />
              ))}
            </tbody>
          </table>
        </div>

        <div className="ip-transport ip-rule-above">
          <Detail label="Transporter / Carrier" value={header.transporter} />
          <Detail label="LR / GR / Bilty No." value={header.lrNo} />
          <Detail label="Vehicle / Gadi No." value={header.vehicleNo} />
          <Detail label="Destination" value={header.destination} />
        </div>

        <div className="ip-bottom ip-rule-above">
          <div className="ip-bottom-left">
            <div className="ip-caption">Amount Chargeable (in words)</div>
            <div className="ip-words" data-testid="amount-in-words">
              INR {amountInWords(figures.roundedTotal)}
            </div>
            {shows(settings?.print_showBank) && (
              <div className="ip-bank">
                <div className="ip-caption">Company's Bank Details</div>
                <div>
                  <span className="ip-label">Bank Name:</span> {orDash(seller.bankName)}
                </div>
                <div>
                  <span className="ip-label">A/c No.:</span> {orDash(seller.accountNo)}
                </div>
                <div>
                  <span className="ip-label">IFSC &amp; Branch:</span> {orDash(seller.ifsc)}
                </div>
              </div>
            )}
          </div>
          <div className="ip-totals" data-testid="totals">
            <div className="ip-total-line">
              <span>Total Taxable Value:</span>
              <span>{amount(figures.totalTaxable)}</span>
            </div>
            {figures.lumpSumRows.map((row, index) => (
              <div className="ip-total-line" key={index}>
                <span>{row.name}:</span>
                <span className={row.amount < 0 ? 'ip-negative' : undefined}>₹ {amount(row.amount)}</span>
              </div>
            ))}
            {figures.rateSummary.map((rate) =>
              figures.local ? (
                [
                  <div className="ip-total-line" key={`c${rate.rate}`}>
                    <span>Add: Central Tax (CGST) @ {halfRateText(rate.rate)}%</span>
                    <span>{amount(rate.tax / 2)}</span>
                  </div>,
                  <div className="ip-total-line" key={`s${rate.rate}`}>
                    <span>Add: State Tax (SGST) @ {halfRateText(rate.rate)}%</span>
                    <span>{amount(rate.tax / 2)}</span>
                  </div>,
                ]
              ) : (
                <div className="ip-total-line" key={`i${rate.rate}`}>
                  <span>Add: Integrated Tax (IGST) @ {rate.rate}%</span>
                  <span>{amount(rate.tax)}</span>
                </div>
              ),
            )}
            {roundOff && (
              <div className="ip-total-line">
                <span>Round Off:</span>
                <span>{roundOff}</span>
              </div>
            )}
            <div className="ip-total-line ip-grand-total">
              <span>Total Amount (Net)</span>
              <span>₹ {amount(figures.roundedTotal)}</span>
            </div>
          </div>
        </div>

        <div className="ip-footer ip-rule-above">
          <div className="ip-terms">
            <div className="ip-caption">Terms &amp; Conditions / Narration:</div>
            {header.terms && <div className="ip-address">{header.terms}</div>}
            {header.narration && (
              <div className="ip-address">
                <span className="ip-label">Narration:</span> {header.narration}
              </div>
            )}
          </div>
          <div className="ip-sign">
            <div className="ip-strong">For {companyName}</div>
            <div className="ip-sign-line">Authorised Signatory</div>
          </div>
        </div>
      </div>
    </div>
  );
}
