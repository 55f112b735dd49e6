#pragma once

#include <cstdint>
#include <string_view>

#include "app/company_access.hpp"
#include "app/session_tokens.hpp"
#include "http/route.hpp"

namespace tavrello::http {

inline constexpr std::string_view kLoginRequiredMessage = "Please log in to continue.";
inline constexpr std::string_view kSessionInvalidMessage =
    "Your session has expired or is not valid. Please log in again.";
inline constexpr std::string_view kAdminOnlyMessage = "Only the Admin can do this.";
inline constexpr std::string_view kMainPcOnlyMessage = "This can only be done on the main PC, or by the Admin.";
inline constexpr std::string_view kNoCompanyAccessMessage = "You do not have access to this company.";
inline constexpr std::string_view kScreenNotGrantedMessage =
    "Your user has not been given this screen. Ask an Admin to grant it in Security Control.";

// Applies a route's declared access class and company scope. Runs for
// every request before its handler; 401 only for a missing, malformed,
// forged or expired token, 403 for a valid caller who may not do this.
class AuthGuard {
 public:
  AuthGuard(const app::SessionTokens& tokens, const app::CompanyAccessPolicy& company_access)
      : tokens_(tokens), company_access_(company_access) {}

  // Verifies the token as the route's access class requires and stores the
  // session in the context. Throws ApiError.
  void checkAccess(const Route& route, RequestContext& context, std::int64_t now_unix_seconds) const;

  // Finds the company id where the route says it is, checks that the
  // session may act on it (as the same-named user for another company than
  // the token's), and stores both in the context. Needs the body already
  // parsed for the body-based sources. Throws ApiError.
  void checkCompany(const Route& route, RequestContext& context) const;

 private:
  void applyAccess(Access access, RequestContext& context) const;

  const app::SessionTokens& tokens_;
  const app::CompanyAccessPolicy& company_access_;

};

// The token of an "Authorization: Bearer <token>" header; empty otherwise.
std::string_view bearerToken(std::string_view authorization_header);

}  // namespace tavrello::http
