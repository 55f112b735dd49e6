#pragma once

#include <cstdint>

#include "app/session.hpp"

namespace tavrello::app {

// Decides whether a session opened for one company may act on another.
// The rule the product wants: only when a user of the same name exists in
// the other company, whose role then applies. Company users do not exist
// yet, so the one implementation today refuses every cross-company call;
// the users work replaces it with one that looks the user up. It is only
// asked about companies other than the session's own.
class CompanyAccessPolicy {
 public:
  virtual ~CompanyAccessPolicy() = default;
  virtual bool crossCompanyAllowed(const Session& session, std::int64_t company_id) const = 0;
};

class SameCompanyOnly final : public CompanyAccessPolicy {
 public:
  bool crossCompanyAllowed(const Session& session, std::int64_t company_id) const override;
};

}  // namespace tavrello::app
