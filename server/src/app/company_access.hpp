#pragma once

#include <cstdint>
#include <optional>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Decides as whom a session acts in a company, if at all.
class CompanyAccessPolicy {
 public:
  virtual ~CompanyAccessPolicy() = default;
  // The session to act with in `company_id`, or absent when refused.
  virtual std::optional<Session> sessionFor(const Session& session, std::int64_t company_id) const = 0;
};

// The product's rule: a token of company A serves company B when B has a
// user of the same name (case aside); that user's role and permissions
// apply there. This is what lets the company switch work without a new
// login, while a Staff user of B never gains A's Admin rights in B.
//
// The company file is the authority in the token's own company too: a user
// deleted or demoted there loses the rights at once, not when the token
// expires. Only when the token's own company has no file (nothing to
// protect) do the token's claims stand as they are.
class SameNamedUserPolicy final : public CompanyAccessPolicy {
 public:
  explicit SameNamedUserPolicy(store::CompanyDatabases& databases) : databases_(databases) {}
  std::optional<Session> sessionFor(const Session& session, std::int64_t company_id) const override;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
