// GST returns and their portal files.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> gstRoutes(app::Services& /*services*/) { return {}; }

}  // namespace tavrello::http
