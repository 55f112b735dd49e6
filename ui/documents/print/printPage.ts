// What the print dialog gets while the print view is open: the paper size and
// margins of the layout, colours kept as drawn, and nothing of the application
// around the paper (the top bar, the floating tools, the LAN corner, a picture
// being drawn out of sight for WhatsApp).

import { pageRuleFor, type PrintLayout } from './printRecord';

export function printStyleSheet(layout: PrintLayout): string {
  return `${pageRuleFor(layout)}
@media print {
  html, body, #root, .app-frame, .app-screen { background: #ffffff !important; height: auto !important; min-height: 0 !important; overflow: visible !important; }
  .app-screen > :not(.ip-screen), .status-bar, .ip-topbar, .ip-offscreen { display: none !important; }
  .ip-screen, .ip-stage { background: #ffffff !important; padding: 0 !important; margin: 0 !important; overflow: visible !important; }
  * { -webkit-print-color-adjust: exact !important; print-color-adjust: exact !important; }
  ::-webkit-scrollbar { display: none !important; }
}`;
}
