// Invoices and the calls every voucher shares: save, load, print, cancel, delete.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> voucherRoutes(app::Services& /*services*/) { return {}; }

}  // namespace tavrello::http
