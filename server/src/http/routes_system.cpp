// The probe and session calls.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> systemRoutes(app::Services& /*services*/) {
  return {
      // The start-up probe: the page waits for any 2xx here before it shows
      // anything, so it must not depend on a company or a token.
      {"GET", "/", CompanyFrom::None, Access::Public, BodyKind::None,
       [](const RequestContext&) { return plainText(200, "Tavrello server is running\n"); }},

      // Who the token says the caller is.
      {"GET", "/api/session", CompanyFrom::Token, Access::Token, BodyKind::None,
       [](const RequestContext& request) {
         const app::Session& session = *request.session();
         return ok({{"user", session.user},
                    {"company_id", session.company_id},
                    {"role", session.role},
                    {"exp", session.expires_at}});
       }},
  };
}

}  // namespace tavrello::http
