import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { ORDER_FIELDS } from './registerRows';
import { TradeRegister, type TradeRegisterConfig } from './TradeRegister';

const CONFIG: TradeRegisterConfig = {
  family: 'order',
  title: '📋 Order Register',
  fields: ORDER_FIELDS,
  tabs: [
    { type: 'Sales Order', label: 'Sales Orders', altKey: 's', tone: 'blue', screen: 'SalesOrder' },
    { type: 'Purchase Order', label: 'Purchase Orders', altKey: 'p', tone: 'orange', screen: 'PurchaseOrder' },
  ],
  fetchLabel: 'Fetch Orders',
  storageKeys: { from: 'erp_order_from', to: 'erp_order_to' },
  itemsHeading: 'Items Ordered',
  numberHeading: 'Order No.',
  showsStatus: true,
  printError: 'Error printing Order!',
};

export function OrderRegister(props: ScreenModuleProps) {
  return <TradeRegister config={CONFIG} props={props} />;
}
