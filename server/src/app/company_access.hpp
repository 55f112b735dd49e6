#pragma once

#include <cstdint>
#include <optional>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Decides whether a session opened for one company may act on another, and
// as whom. It is only asked about companies other than the session's own.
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
class SameNamedUserPolicy final : public CompanyAccessPolicy {
 public:
  explicit SameNamedUserPolicy(store::CompanyDatabases& databases) : databases_(databases) {}
  std::optional<Session> sessionFor(const Session& session, std::int64_t company_id) const override;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
