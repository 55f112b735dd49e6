#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/session.hpp"
#include "platform/crypto.hpp"

namespace tavrello::app {

// Session tokens: HS256 JSON Web Tokens signed with the installation's
// token key, payload {"sub": user, "cid": company id, "role", "iat", "exp"}.
class SessionTokens {
 public:
  enum class Problem { None, Missing, Malformed, WrongAlgorithm, BadSignature, Expired, MissingClaims };

  struct Check {
    Problem problem = Problem::Missing;
    std::optional<Session> session;  // set when problem == None
  };

  explicit SessionTokens(platform::Bytes key) : key_(std::move(key)) {}

  std::string mint(const Session& session, std::int64_t issued_at) const;
  Check verify(std::string_view token, std::int64_t now_unix_seconds) const;

 private:
  platform::Bytes key_;
};

}  // namespace tavrello::app
