// The dashboard, day book and ledger statement.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> reportRoutes(app::Services& /*services*/) { return {}; }

}  // namespace tavrello::http
