// Final accounts: trial balance, trading and profit and loss, balance sheet, cash and fund flow.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> finalAccountsRoutes(app::Services& /*services*/) { return {}; }

}  // namespace tavrello::http
