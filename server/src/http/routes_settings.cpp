// The company's settings record.

#include "http/routes.hpp"

namespace tavrello::http {

std::vector<Route> settingsRoutes(app::Services& services) {
  return {
      // Public so the login page can follow dark mode before anybody logs
      // in; the guard leaves a session in the request only when the token
      // grants this company, and only then is the whole record answered.
      {"GET", "/api/settings/:company_id", CompanyFrom::LastSegment, Access::Public, BodyKind::None,
       [&services](const RequestContext& request) {
         const auto id = *request.companyId();
         return ok(request.session() ? services.settings.maskedRecord(id) : services.settings.publicRecord(id));
       }},

      {"POST", "/api/settings", CompanyFrom::Body, Access::Admin, BodyKind::Json,
       [&services](const RequestContext& request) {
         services.settings.save(*request.companyId(), request.body());
         return ok(nlohmann::json::object(), "✅ Settings saved.");
       }},
  };
}

}  // namespace tavrello::http
