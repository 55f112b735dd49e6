#pragma once

#include <cstdint>
#include <string>

namespace tavrello::app {

// Who is calling, as the verified session token says.
struct Session {
  std::string user;
  std::int64_t company_id = 0;
  std::string role;
  std::int64_t expires_at = 0;  // unix seconds

  bool isAdmin() const { return role == "Admin"; }
};

}  // namespace tavrello::app
