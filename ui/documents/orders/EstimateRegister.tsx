import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { ESTIMATE_FIELDS, exportEstimateRegister } from './registerRows';
import { TradeRegister, type TradeRegisterConfig } from './TradeRegister';

const CONFIG: TradeRegisterConfig = {
  family: 'estimate',
  title: '📚 Pre-Sales Register',
  fields: ESTIMATE_FIELDS,
  tabs: [
    { type: 'Quotation', label: 'Quotations', tone: 'fuchsia', screen: 'Quotation' },
    { type: 'Proforma Invoice', label: 'Proforma Invoices', tone: 'violet', screen: 'ProformaInvoice' },
  ],
  fetchLabel: 'Fetch Details',
  storageKeys: { from: 'erp_out_from', to: 'erp_out_to' },
  itemsHeading: 'Items Included',
  numberHeading: 'Doc No.',
  showsStatus: false,
  printError: 'Error printing document!',
  extraActions: (rows, tab, range) => (
    <button
      className="btn btn-secondary btn-small"
      type="button"
      onClick={() => {
        if (!exportEstimateRegister(rows, tab.type, range)) browser.alert('No data to export!');
      }}
    >
      📊 Export Excel
    </button>
  ),
};

export function EstimateRegister(props: ScreenModuleProps) {
  return <TradeRegister config={CONFIG} props={props} />;
}
