/*
 * Maps a session onto the user of the same name in the target company's file, taking that user's
 * name, role and permissions and keeping the token's expiry.
 */
#include "app/company_access.hpp"

#include "platform/log.hpp"
#include "store/users_store.hpp"

namespace tavrello::app {

std::optional<Session> SameNamedUserPolicy::sessionFor(const Session& session, std::int64_t company_id) const {
  std::optional<store::UserRow> user;
  try {
    const auto company = databases_.open(company_id);
    // With no company file, only the token's own company is served, with the session as it is; any
    // other company is refused.
    if (!company) return company_id == session.company_id ? std::optional(session) : std::nullopt;
    user = company->withReader([&](store::Database& db) { return store::findUserByName(db, session.user); });
  } catch (const store::StoreError& e) {
    platform::logWarning("company " + std::to_string(company_id) + " could not be checked for access: " + e.what());
    return std::nullopt;
  }
  if (!user) return std::nullopt;
  Session as_user;
  // The name is taken from the stored row, not from the token.
  as_user.user = user->username;
  as_user.company_id = company_id;
  as_user.role = user->role;
  as_user.expires_at = session.expires_at;
  as_user.permissions_json = user->permissions_json;
  return as_user;
}

}  // namespace tavrello::app
