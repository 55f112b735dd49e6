// Accounting vouchers (receipts, payments, contra, journals, notes) and bill-wise references.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> accountingVoucherRoutes(app::Services& /*services*/) { return {}; }

}  // namespace tavrello::http
