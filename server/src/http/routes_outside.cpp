// Calls that reach outside services: e-way bill, WhatsApp, e-mail, dictation.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> outsideServiceRoutes(app::Services& /*services*/) { return {}; }

}  // namespace tavrello::http
