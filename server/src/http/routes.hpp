#pragma once

#include <vector>

#include "app/services.hpp"
#include "http/route_table.hpp"

namespace tavrello::http {

// Routes by area, one file each (routes_<area>.cpp).
std::vector<Route> systemRoutes(app::Services& services);
std::vector<Route> companyRoutes(app::Services& services);
std::vector<Route> userRoutes(app::Services& services);
std::vector<Route> settingsRoutes(app::Services& services);
std::vector<Route> backupRoutes(app::Services& services);
std::vector<Route> masterRoutes(app::Services& services);
std::vector<Route> bookRoutes(app::Services& services);
std::vector<Route> smartRoutes(app::Services& services);
std::vector<Route> voucherRoutes(app::Services& services);
std::vector<Route> accountingVoucherRoutes(app::Services& services);
std::vector<Route> tradeDocumentRoutes(app::Services& services);
std::vector<Route> reportRoutes(app::Services& services);
std::vector<Route> outstandingRoutes(app::Services& services);
std::vector<Route> bankingRoutes(app::Services& services);
std::vector<Route> scanningRoutes(app::Services& services);
std::vector<Route> finalAccountsRoutes(app::Services& services);
std::vector<Route> stockRoutes(app::Services& services);
// Stock aging, batch expiry, store register, item-wise sales, the MIS.
std::vector<Route> analysisRoutes(app::Services& services);
std::vector<Route> manufacturingRoutes(app::Services& services);
std::vector<Route> statutoryRoutes(app::Services& services);
std::vector<Route> ediRoutes(app::Services& services);
std::vector<Route> outsideServiceRoutes(app::Services& services);
std::vector<Route> gstRoutes(app::Services& services);
std::vector<Route> adminRoutes(app::Services& services);
std::vector<Route> toolRoutes(app::Services& services);
// Only when TAVRELLO_TEST_ROUTES=1: calls that exist to let the API tests
// reach paths no product call can (a handler that throws, guard variants).
std::vector<Route> testRoutes(app::Services& services);

// The one place that assembles the server's route table.
RouteTable buildRouteTable(app::Services& services, bool with_test_routes);

}  // namespace tavrello::http
