#include "http/auth_guard.hpp"

#include <algorithm>
#include <cctype>

#include "app/screen_rights.hpp"
#include "http/json_body.hpp"

namespace tavrello::http {
namespace {

[[noreturn]] void refuse(int status, std::string_view message) { throw ApiError(status, std::string(message)); }

std::int64_t requireCompanyId(std::optional<std::int64_t> id, bool present) {
  if (!present) refuse(400, "company_id is required.");
  if (!id) refuse(400, "company_id must be a positive whole number.");
  return *id;
}

}  // namespace

std::string_view bearerToken(std::string_view header) {
  constexpr std::string_view scheme = "bearer";
  if (header.size() <= scheme.size()) return {};
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) return {};
  }
  std::string_view rest = header.substr(scheme.size());
  if (rest.front() != ' ') return {};
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return rest;
}

void AuthGuard::checkAccess(const Route& route, RequestContext& context, std::int64_t now) const {
  const std::string header = context.header("Authorization");
  const std::string_view token = bearerToken(header);
  const auto check = token.empty() ? app::SessionTokens::Check{} : tokens_.verify(token, now);
  if (check.problem == app::SessionTokens::Problem::None) context.setSession(*check.session);
  applyAccess(route.access, context);
}

void AuthGuard::applyAccess(Access access, RequestContext& context) const {
  const bool valid = context.session().has_value();
  const bool token_given = !bearerToken(context.header("Authorization")).empty();
  switch (access) {
    case Access::Public:
      return;  // a token, if any, is only extra information here
    case Access::MainPcOnly:
      if (context.fromLoopback()) return;
      if (!token_given) refuse(403, kMainPcOnlyMessage);
      if (!valid) refuse(401, kSessionInvalidMessage);
      if (!context.session()->isAdmin()) refuse(403, kMainPcOnlyMessage);
      return;
    case Access::Token:
    case Access::Admin:
      if (!token_given) refuse(401, kLoginRequiredMessage);
      if (!valid) refuse(401, kSessionInvalidMessage);
      if (access == Access::Admin && !context.session()->isAdmin()) refuse(403, kAdminOnlyMessage);
      return;
  }
}

void AuthGuard::checkCompany(const Route& route, RequestContext& context) const {
  Access access = route.access;
  std::int64_t company_id = 0;
  const auto bodyCompany = [&]() -> std::optional<std::int64_t> {
    const auto& body = context.body();
    const auto field = body.is_object() ? body.find("company_id") : body.end();
    const bool present = body.is_object() && field != body.end() && !field->is_null() && *field != "";
    if (!present) return std::nullopt;
    return requireCompanyId(positiveIdFromJson(*field), true);
  };
  switch (route.company) {
    case CompanyFrom::None:
      return;
    case CompanyFrom::Token:
      company_id = context.session()->company_id;
      break;
    case CompanyFrom::Query:
      company_id = requireCompanyId(positiveIdFromText(context.query("company_id")), context.hasQuery("company_id"));
      break;
    case CompanyFrom::Body: {
      const auto id = bodyCompany();
      company_id = requireCompanyId(id, id.has_value());
      break;
    }
    case CompanyFrom::BodyOrToken:
      company_id = bodyCompany().value_or(context.session()->company_id);
      break;
    case CompanyFrom::OptionalBody: {
      const auto id = bodyCompany();
      if (!id) return;  // creation: the route's own access class has been applied
      access = route.access_with_company;
      applyAccess(access, context);
      company_id = *id;
      break;
    }
    case CompanyFrom::LastSegment: {
      const std::string_view path = context.path();
      const auto slash = path.rfind('/');
      const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
      company_id = requireCompanyId(positiveIdFromText(last), !last.empty());
      break;
    }
  }
  context.setCompanyId(company_id);

  // Whenever a token is what let the call in, it must grant this company:
  // its own, or another where a user of the same name exists; the role
  // stored there applies (and must still satisfy the route). A caller on
  // the main PC needs no token for MainPcOnly routes; on Public routes a
  // token that does not grant the company is simply not used.
  const auto& session = context.session();
  const bool token_granted = access == Access::Token || access == Access::Admin ||
                             (access == Access::MainPcOnly && !context.fromLoopback());
  if (!session) return;
  auto as_user = company_access_.sessionFor(*session, company_id);
  if (!as_user) {
    if (token_granted) refuse(403, kNoCompanyAccessMessage);
    context.clearSession();
    return;
  }
  context.setSession(std::move(*as_user));
  if (token_granted && !context.session()->isAdmin()) {
    if (access == Access::Admin) refuse(403, kAdminOnlyMessage);
    if (access == Access::MainPcOnly) refuse(403, kMainPcOnlyMessage);
  }
  // The screen gate reads the permissions of the user in this company,
  // which is why it runs only now.
  if (!route.screens.empty()) {
    const bool granted = std::any_of(route.screens.begin(), route.screens.end(), [&](const std::string& screen) {
      return app::mayOpenScreen(*context.session(), screen);
    });
    if (!granted) refuse(403, kScreenNotGrantedMessage);
  }
}

}  // namespace tavrello::http
