#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/session_tokens.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

inline constexpr std::string_view kBadLoginMessage = "Invalid username or password.";
inline constexpr std::string_view kBadPinMessage = "The user name or PIN is not correct.";
inline constexpr std::int64_t kSessionLifetimeSeconds = 12 * 3600;

// Checks shared by every place that takes a user name or a password.
// Throw UserError(Invalid).
std::string checkedUsername(std::string_view name);
void checkNewPassword(std::string_view password);
// A permissions record from a client (an object, or JSON text of one);
// null or absent gives no rights.
nlohmann::json checkedPermissions(const nlohmann::json& value);
nlohmann::json fullPermissions();

// The users of a company file: login, recovery with the company's PIN,
// and the Admin's user list. Passwords and the PIN are checked against
// argon2id hashes; failures are throttled per company and user name, and
// the count lives in the company file so a restart does not reset it.
class UserService {
 public:
  UserService(store::CompanyDatabases& databases, const SessionTokens& tokens)
      : databases_(databases), tokens_(tokens) {}

  struct Login {
    std::string token;
    std::string username;  // as stored
    std::string role;
    nlohmann::json permissions;
  };
  // Throws UserError: the same message for an unknown user and a wrong
  // password; TooManyAttempts while throttled, even for the right password.
  Login login(std::int64_t company_id, std::string_view username, std::string_view password, std::int64_t now);

  // Sets a new password when the company's recovery PIN is right. Throws
  // UserError, throttled like the login (with its own count).
  void resetPassword(std::int64_t company_id, std::string_view username, std::string_view new_password,
                     std::string_view pin, std::int64_t now);

  // [{user_id, username, password: "", role, permissions}]: never a hash.
  nlohmann::json list(std::int64_t company_id);

  // Creates (no user_id) or updates a user. An empty password on update
  // keeps the old one; the last Admin cannot stop being one. Returns the
  // message for the user. Throws UserError.
  std::string save(std::int64_t company_id, const nlohmann::json& record, std::int64_t now);

 private:
  store::CompanyDatabases& databases_;
  const SessionTokens& tokens_;
};

}  // namespace tavrello::app
