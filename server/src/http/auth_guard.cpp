#include "http/auth_guard.hpp"

#include <cctype>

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
  const bool valid = check.problem == app::SessionTokens::Problem::None;
  if (valid) context.setSession(*check.session);

  switch (route.access) {
    case Access::Public:
      return;  // a token, if any, is only extra information here
    case Access::MainPcOnly:
      if (context.fromLoopback()) return;
      if (token.empty()) refuse(403, kMainPcOnlyMessage);
      if (!valid) refuse(401, kSessionInvalidMessage);
      if (!check.session->isAdmin()) refuse(403, kMainPcOnlyMessage);
      return;
    case Access::Token:
    case Access::Admin:
      if (token.empty()) refuse(401, kLoginRequiredMessage);
      if (!valid) refuse(401, kSessionInvalidMessage);
      if (route.access == Access::Admin && !check.session->isAdmin()) refuse(403, kAdminOnlyMessage);
      return;
  }
}

void AuthGuard::checkCompany(const Route& route, RequestContext& context) const {
  std::int64_t company_id = 0;
  switch (route.company) {
    case CompanyFrom::None:
      return;
    case CompanyFrom::Token:
      context.setCompanyId(context.session()->company_id);
      return;
    case CompanyFrom::Query:
      company_id = requireCompanyId(positiveIdFromText(context.query("company_id")), context.hasQuery("company_id"));
      break;
    case CompanyFrom::Body: {
      const auto& body = context.body();
      const auto field = body.is_object() ? body.find("company_id") : body.end();
      const bool present = body.is_object() && field != body.end() && !field->is_null();
      company_id = requireCompanyId(present ? positiveIdFromJson(*field) : std::nullopt, present);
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
  // The company must be the session's own whenever a token is what let the
  // call in; a caller on the main PC itself needs none for MainPcOnly routes.
  const auto& session = context.session();
  const bool token_granted = route.access == Access::Token || route.access == Access::Admin ||
                             (route.access == Access::MainPcOnly && !context.fromLoopback());
  if (token_granted && session->company_id != company_id &&
      !company_access_.crossCompanyAllowed(*session, company_id)) {
    refuse(403, kNoCompanyAccessMessage);
  }
  context.setCompanyId(company_id);
}

}  // namespace tavrello::http
