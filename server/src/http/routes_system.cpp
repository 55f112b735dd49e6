// The probe, the session call and the data path.

#include "http/json_body.hpp"
#include "http/routes.hpp"

namespace tavrello::http {
namespace {

std::string pathField(const nlohmann::json& body, std::string_view name) {
  const JsonFields fields(body);
  return fields.optionalText(name).value_or("");
}

}  // namespace

std::vector<Route> systemRoutes(app::Services& services) {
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

      // The data folder calls belong to the login page of the main PC; a
      // client PC may use them only with an Admin's token.
      {"GET", "/api/system/current-path", CompanyFrom::None, Access::MainPcOnly, BodyKind::None,
       [&services](const RequestContext&) {
         const std::string path = services.data_path.currentPath();
         return ok({{"currentPath", path}}, "", {{"currentPath", path}});
       }},

      {"POST", "/api/system/browse-folders", CompanyFrom::None, Access::MainPcOnly, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto listing = services.data_path.browse(pathField(request.body(), "path"));
         return ok({{"folders", listing.folders}, {"currentPath", listing.current_path}}, "",
                   {{"folders", listing.folders}, {"currentPath", listing.current_path}});
       }},

      {"POST", "/api/system/path", CompanyFrom::None, Access::MainPcOnly, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto chosen = services.data_path.choose(pathField(request.body(), "newPath"));
         return ok({{"newPath", chosen}},
                   "✅ Data path saved. It takes effect the next time Tavrello starts.");
       }},
  };
}

}  // namespace tavrello::http
