/*
 * Assembles the single route table by adding every area's routes in a fixed order, then the test
 * routes when asked for.
 */
#include "http/routes.hpp"

namespace tavrello::http {

RouteTable buildRouteTable(app::Services& services, bool with_test_routes) {
  RouteTable table;
  // add throws std::logic_error on a duplicate method and pattern or a contradictory declaration,
  // so one bad route in any area stops the whole build.
  for (auto* area : {&systemRoutes, &companyRoutes, &userRoutes, &settingsRoutes, &backupRoutes, &masterRoutes,
                &bookRoutes, &smartRoutes,
                &voucherRoutes, &accountingVoucherRoutes, &tradeDocumentRoutes, &reportRoutes, &outstandingRoutes, &bankingRoutes,
                &scanningRoutes,
                &finalAccountsRoutes, &stockRoutes,
                &outsideServiceRoutes, &gstRoutes, &adminRoutes, &toolRoutes}) {
    for (auto& route : area(services)) table.add(std::move(route));
  }
  for (auto& route : manufacturingRoutes(services)) table.add(std::move(route));
  for (auto& route : statutoryRoutes(services)) table.add(std::move(route));
  for (auto& route : ediRoutes(services)) table.add(std::move(route));
  for (auto& route : analysisRoutes(services)) table.add(std::move(route));
  // Added last, after every product route.
  if (with_test_routes) {
    for (auto& route : testRoutes(services)) table.add(std::move(route));
  }
  return table;
}

}  // namespace tavrello::http
