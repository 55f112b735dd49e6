// The trading document screens as the navigator's screen table names them,
// and what other screens use of them.
export { InvoicePrint } from './print/InvoicePrint';
export { sendInvoiceInBackground } from './print/backgroundWhatsApp';
export { InvoiceEntry } from './invoice/InvoiceEntry';
export { OrderEntry } from './orders/OrderEntry';
export { OrderRegister } from './orders/OrderRegister';
export { EstimateEntry } from './orders/EstimateEntry';
export { EstimateRegister } from './orders/EstimateRegister';
export { RejectionRegister } from './rejections/RejectionRegister';
export { B2BInbox } from './b2bInbox/B2BInbox';
export { ItemWiseSalesReport } from './itemWise/ItemWiseSalesReport';
