import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { TradeEntry, type TradeEntryConfig } from './TradeEntry';

/** Sales and purchase orders: blue and orange; a sales order may start from a quotation. */
export function OrderEntry(props: ScreenModuleProps) {
  const documentType = props.type === 'Purchase Order' ? 'Purchase Order' : 'Sales Order';
  const config: TradeEntryConfig = {
    family: 'order',
    documentType,
    title: `📦 ${documentType} Processing`,
    numberLabel: 'Order No.',
    valueHeading: 'Value',
    registerScreen: 'OrderRegister',
    tone: documentType === 'Sales Order' ? 'blue' : 'orange',
    showsTaxHeads: false,
    browseLabel: documentType === 'Sales Order' ? 'Browse Quotations' : undefined,
    prints: false,
  };
  return <TradeEntry config={config} props={props} />;
}
