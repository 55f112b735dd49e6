#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

struct UserRow {
  std::int64_t user_id = 0;
  std::string username;
  std::string password_hash;
  std::string role;
  std::string permissions_json;
};

// Names compare without regard to (ASCII) case.
std::optional<UserRow> findUserByName(Database& db, std::string_view username);
std::optional<UserRow> findUserById(Database& db, std::int64_t user_id);
std::vector<UserRow> listUsers(Database& db);
std::int64_t countAdmins(Database& db);

// Throws StoreError (SQLITE_CONSTRAINT_UNIQUE for a taken name).
std::int64_t insertUser(Database& db, const UserRow& user, std::string_view created_at);
// Writes name, role and permissions, and the hash only when not empty.
void updateUser(Database& db, const UserRow& user);
void setPasswordHash(Database& db, std::int64_t user_id, std::string_view password_hash);

// Failed attempts ("login" or "pin") per lower-cased user name.
std::vector<std::int64_t> recentFailures(Database& db, std::string_view kind, std::string_view user_key,
                                         std::int64_t since);
void recordFailure(Database& db, std::string_view kind, std::string_view user_key, std::int64_t at,
                   std::int64_t forget_before);
void clearFailures(Database& db, std::string_view kind, std::string_view user_key);

bool isUniqueViolation(const StoreError& error);

}  // namespace tavrello::store
