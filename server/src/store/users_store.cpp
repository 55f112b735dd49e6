/*
 * Reads and writes users and failed_attempts rows. User lookups go through findOne, which caches
 * one statement per WHERE fragment appended to kUserColumns; readUser maps the columns by
 * position. For failures, recordFailure prunes old rows and then inserts, recentFailures answers
 * the times after a point, and clearFailures drops one key's rows. isUniqueViolation lets callers
 * tell a duplicate from other store errors raised by an insert or update.
 */
#include "store/users_store.hpp"

#include <sqlite3.h>

namespace tavrello::store {
namespace {

constexpr std::string_view kUserColumns = "SELECT user_id, username, password_hash, role, permissions FROM users ";

UserRow readUser(const Statement& row) {
  return {row.columnInt64(0), row.columnText(1), row.columnText(2), row.columnText(3), row.columnText(4)};
}

// At most the first matching row is read, and the statement is reset so the cached copy can be
// bound again.
template <class... Args>
std::optional<UserRow> findOne(Database& db, std::string_view where, const Args&... args) {
  auto& query = db.cached(std::string(kUserColumns) + std::string(where));
  query.bindAll(args...);
  std::optional<UserRow> user;
  if (query.step()) user = readUser(query);
  query.reset();
  return user;
}

}  // namespace

std::optional<UserRow> findUserByName(Database& db, std::string_view username) {
  return findOne(db, "WHERE username = ?1", username);  // the column's NOCASE applies
}

std::optional<UserRow> findUserById(Database& db, std::int64_t user_id) {
  return findOne(db, "WHERE user_id = ?1", user_id);
}

std::vector<UserRow> listUsers(Database& db) {
  std::vector<UserRow> users;
  auto query = db.prepare(std::string(kUserColumns) + "ORDER BY user_id");
  while (query.step()) users.push_back(readUser(query));
  return users;
}

std::int64_t countAdmins(Database& db) {
  // Counts only the exact role text 'Admin'.
  auto query = db.prepare("SELECT COUNT(*) FROM users WHERE role = 'Admin'");
  query.step();
  return query.columnInt64(0);
}

std::int64_t insertUser(Database& db, const UserRow& user, std::string_view created_at) {
  db.cached("INSERT INTO users (username, password_hash, role, permissions, created_at) VALUES (?1, ?2, ?3, ?4, ?5)")
      .bindAll(user.username, user.password_hash, user.role, user.permissions_json, created_at)
      .run();
  return db.lastInsertRowId();
}

void updateUser(Database& db, const UserRow& user) {
  db.cached("UPDATE users SET username = ?2, role = ?3, permissions = ?4 WHERE user_id = ?1")
      .bindAll(user.user_id, user.username, user.role, user.permissions_json)
      .run();
  // An empty password_hash leaves the stored hash as it is.
  if (!user.password_hash.empty()) setPasswordHash(db, user.user_id, user.password_hash);
}

void setPasswordHash(Database& db, std::int64_t user_id, std::string_view password_hash) {
  db.cached("UPDATE users SET password_hash = ?2 WHERE user_id = ?1").bindAll(user_id, password_hash).run();
}

std::vector<std::int64_t> recentFailures(Database& db, std::string_view kind, std::string_view user_key,
                                         std::int64_t since) {
  // Only times strictly after `since`, in no set order.
  auto& query = db.cached(
      "SELECT failed_at FROM failed_attempts WHERE kind = ?1 AND user_key = ?2 AND failed_at > ?3");
  query.bindAll(kind, user_key, since);
  std::vector<std::int64_t> times;
  while (query.step()) times.push_back(query.columnInt64(0));
  query.reset();
  return times;
}

void recordFailure(Database& db, std::string_view kind, std::string_view user_key, std::int64_t at,
                   std::int64_t forget_before) {
  // Old rows no longer count for anything; dropping them here keeps the
  // table as small as the window.
  db.cached("DELETE FROM failed_attempts WHERE failed_at <= ?1").bindAll(forget_before).run();
  db.cached("INSERT INTO failed_attempts (kind, user_key, failed_at) VALUES (?1, ?2, ?3)")
      .bindAll(kind, user_key, at)
      .run();
}

void clearFailures(Database& db, std::string_view kind, std::string_view user_key) {
  db.cached("DELETE FROM failed_attempts WHERE kind = ?1 AND user_key = ?2").bindAll(kind, user_key).run();
}

// Both the unique and the primary-key extended constraint codes count; any other code answers
// false.
bool isUniqueViolation(const StoreError& error) {
  return error.code() == SQLITE_CONSTRAINT_UNIQUE || error.code() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

}  // namespace tavrello::store
