import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { TradeEntry, type TradeEntryConfig } from './TradeEntry';

/** Quotations (fuchsia) and proforma invoices (violet); either may start from a saved quotation. */
export function EstimateEntry(props: ScreenModuleProps) {
  const documentType = props.type === 'Proforma Invoice' ? 'Proforma Invoice' : 'Quotation';
  const config: TradeEntryConfig = {
    family: 'estimate',
    documentType,
    title: `${documentType} Entry`,
    numberLabel: `${documentType} No.`,
    valueHeading: 'Taxable',
    registerScreen: 'EstimateRegister',
    tone: documentType === 'Quotation' ? 'fuchsia' : 'violet',
    showsTaxHeads: true,
    browseLabel: documentType === 'Quotation' ? 'Browse Quotes' : 'Browse Quotations',
    prints: true,
  };
  return <TradeEntry config={config} props={props} />;
}
