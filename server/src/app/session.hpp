#pragma once

#include <cstdint>
#include <string>

namespace tavrello::app {

// Who is calling, as the verified session token says; for a call about
// another company, the same-named user of that company.
struct Session {
  std::string user;
  std::int64_t company_id = 0;
  std::string role;
  std::int64_t expires_at = 0;  // unix seconds
  // The user's permissions record as JSON text when it was looked up in the
  // company file; empty when the session comes straight from the token.
  std::string permissions_json{};

  bool isAdmin() const { return role == "Admin"; }
};

}  // namespace tavrello::app
