#include "app/company_access.hpp"

namespace tavrello::app {

bool SameCompanyOnly::crossCompanyAllowed(const Session& /*session*/, std::int64_t /*company_id*/) const {
  // No company keeps a user list yet, so there is no same-named user in the
  // other company to act as.
  return false;
}

}  // namespace tavrello::app
