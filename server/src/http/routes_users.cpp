// Login, password recovery with the company's PIN, and the Admin's users.

#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {
namespace {

// Login fields are read as plain text: a missing field is simply a failed
// login, not a different answer that would tell a guesser something.
std::string loginText(const nlohmann::json& body, std::string_view name) {
  // Only an object body is searched; a non-object body, a missing field or a non-string value such
  // as {"username": 5} all give "".
  const auto found = body.is_object() ? body.find(name) : body.end();
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::vector<Route> userRoutes(app::Services& services) {
  return {
      {"POST", "/api/login", CompanyFrom::Body, Access::Public, BodyKind::Json,
       [&services](const RequestContext& request) {
         // The company is the body's; the token and permissions go only at the top level, and the
         // role goes there as well, while the data carries user, company_id and role.
         const auto login = services.users.login(*request.companyId(), loginText(request.body(), "username"),
                                                 loginText(request.body(), "password"), platform::unixSecondsNow());
         return ok({{"user", login.username}, {"company_id", *request.companyId()}, {"role", login.role}},
                   "Login successful.",
                   {{"token", login.token}, {"role", login.role}, {"permissions", login.permissions}});
       }},

      {"POST", "/api/reset-password", CompanyFrom::Body, Access::Public, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto& body = request.body();
         // Username, new password and PIN are read like the login fields, so a missing one is
         // passed on as "" rather than answered differently.
         services.users.resetPassword(*request.companyId(), loginText(body, "username"),
                                      loginText(body, "new_password"), loginText(body, "security_pin"),
                                      platform::unixSecondsNow());
         return ok(nlohmann::json::object(), "✅ Password changed. Please log in with your new password.");
       }},

      {"GET", "/api/users", CompanyFrom::Query, Access::Admin, BodyKind::None,
       [&services](const RequestContext& request) { return ok(services.users.list(*request.companyId())); }},

      {"POST", "/api/users", CompanyFrom::BodyOrToken, Access::Admin, BodyKind::Json,
       [&services](const RequestContext& request) {
         // Admin-only; the company is taken from the body or the token, and the text the service
         // returns becomes the reply's message.
         const auto message = services.users.save(*request.companyId(), request.body(), platform::unixSecondsNow());
         return ok(nlohmann::json::object(), message);
       }},
  };
}

}  // namespace tavrello::http
