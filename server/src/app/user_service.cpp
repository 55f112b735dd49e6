/*
 * Handles the users of one company file: login, password reset with the company's recovery PIN,
 * the user list, and creating or updating users, plus the shared checks for names, passwords and
 * permissions records. Each public method opens the company with openCompany and then reads or
 * writes through its withReader and withWriter calls. Login and reset share one failure throttle
 * kept in the company file. It is keyed by throttleKey of the user name, with a separate kind for
 * each, so they keep separate counts. The throttle is checked before any secret is verified,
 * recorded on each failure and cleared on success. Secret checks always run against some hash, a
 * process-wide decoy when no real one exists, so unknown users and missing PINs go through the
 * same hash work as wrong ones.
 */
#include "app/user_service.hpp"

#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "domain/login_throttle.hpp"
#include "platform/clock.hpp"
#include "platform/password_hash.hpp"
#include "store/company_schema.hpp"
#include "store/users_store.hpp"

namespace tavrello::app {
namespace {

// The 64 here and the figure written in the username refusal message must be changed together;
// both limits count bytes, of the trimmed name and of the raw password.
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxPasswordLength = 256;
// Separate throttle kinds give login and PIN reset their own failure counts under the same key.
constexpr std::string_view kLoginKind = "login";
constexpr std::string_view kPinKind = "pin";

[[noreturn]] void refuseAs(UserError::Kind kind, std::string_view message) {
  throw UserError(kind, std::string(message));
}

// A hash of nothing anybody knows, checked when the user does not exist so
// that an unknown name costs as much time as a wrong password.
const std::string& decoyHash() {
  // Built once per process from random digits on first use; later calls return the same hash.
  static const std::string hash = platform::hashSecret(platform::randomDigits(32));
  return hash;
}

// Refuses with TooManyAttempts while the rule says to wait, counting only failures since now minus
// the rule's window.
void refuseWhileThrottled(store::CompanyDatabase& company, std::string_view kind, const std::string& key,
                          std::int64_t now) {
  const domain::ThrottleRule rule;
  const auto failures = company.withReader(
      [&](store::Database& db) { return store::recentFailures(db, kind, key, now - rule.window_seconds); });
  const std::int64_t wait = domain::secondsUntilNextAttempt(failures, now, rule);
  if (wait == 0) return;
  // Rounds the wait up to whole minutes so it never reads zero: 61 seconds gives (61+59)/60 = 2,
  // and 60 gives 1.
  const std::int64_t minutes = (wait + 59) / 60;
  refuseAs(UserError::Kind::TooManyAttempts, "Too many failed attempts for this user. Please try again in " +
                                                 std::to_string(minutes) + (minutes == 1 ? " minute." : " minutes."));
}

void noteFailure(store::CompanyDatabase& company, std::string_view kind, const std::string& key, std::int64_t now) {
  const domain::ThrottleRule rule;
  // Records the failure at now and also passes the start of the rule's window to recordFailure.
  company.withWriter(
      [&](store::Database& db) { store::recordFailure(db, kind, key, now, now - rule.window_seconds); });
}

nlohmann::json parsedPermissions(const std::string& text) {
  auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Stored text that is not a JSON object, including unparsable text, yields the no-rights
  // default: all three flags false and no screens.
  return value.is_object() ? value : checkedPermissions(nullptr);
}

std::string textField(const nlohmann::json& record, std::string_view name) {
  const auto found = record.find(name);
  // An absent or null field reads as empty text; any other non-string is refused rather than
  // converted.
  if (found == record.end() || found->is_null()) return {};
  if (!found->is_string()) refuseAs(UserError::Kind::Invalid, "The field '" + std::string(name) + "' must be text.");
  return found->get<std::string>();
}

}  // namespace

std::string checkedUsername(std::string_view name) {
  const auto first = name.find_first_not_of(" \t");
  const auto last = name.find_last_not_of(" \t");
  // Trims spaces and tabs at both ends only: for "  ab " first is 2 and last is 3, giving "ab".
  // All-blank input becomes empty and is refused next.
  const std::string trimmed = first == std::string_view::npos ? "" : std::string(name.substr(first, last - first + 1));
  if (trimmed.empty()) refuseAs(UserError::Kind::Invalid, "Username is required.");
  if (trimmed.size() > kMaxNameLength) refuseAs(UserError::Kind::Invalid, "The username can have at most 64 characters.");
  // Each byte is checked as unsigned, so bytes of multibyte UTF-8 (0x80 and up) pass and only
  // ASCII control bytes and DEL are refused.
  for (const unsigned char c : trimmed) {
    if (c < 0x20 || c == 0x7f) refuseAs(UserError::Kind::Invalid, "The username may not contain control characters.");
  }
  return trimmed;
}

void checkNewPassword(std::string_view password) {
  // Only emptiness and an upper bound are enforced; any content is accepted.
  if (password.empty()) refuseAs(UserError::Kind::Invalid, "Password is required.");
  if (password.size() > kMaxPasswordLength) refuseAs(UserError::Kind::Invalid, "The password is too long.");
}

nlohmann::json checkedPermissions(const nlohmann::json& value) {
  // A string is parsed as JSON text without throwing; unparsable text becomes a discarded value,
  // which is not an object and is refused below.
  nlohmann::json permissions =
      value.is_string() ? nlohmann::json::parse(value.get<std::string>(), nullptr, false) : value;
  // Null, whether passed in or parsed from the text "null", means no rights.
  if (permissions.is_null()) permissions = nlohmann::json::object();
  if (!permissions.is_object()) refuseAs(UserError::Kind::Invalid, "The permissions must be a JSON object.");
  for (const char* flag : {"canAdd", "canEdit", "canDelete"}) {
    // Missing flags default to false; present ones must be real booleans, so 1 or "true" is
    // refused.
    if (!permissions.contains(flag)) permissions[flag] = false;
    if (!permissions[flag].is_boolean()) {
      refuseAs(UserError::Kind::Invalid, "The permission '" + std::string(flag) + "' must be true or false.");
    }
  }
  if (!permissions.contains("screens")) permissions["screens"] = nlohmann::json::array();
  const auto& screens = permissions["screens"];
  // An empty screens list passes; otherwise every entry must be a string.
  if (!screens.is_array() || !std::all_of(screens.begin(), screens.end(), [](const auto& s) { return s.is_string(); })) {
    refuseAs(UserError::Kind::Invalid, "The permission 'screens' must be a list of screen names.");
  }
  return permissions;
}

nlohmann::json fullPermissions() {
  // Same shape as a checked record, with all three flags true and an empty screens list.
  return {{"canAdd", true}, {"canEdit", true}, {"canDelete", true}, {"screens", nlohmann::json::array()}};
}

UserService::Login UserService::login(std::int64_t company_id, std::string_view username, std::string_view password,
                                      std::int64_t now) {
  const auto company = openCompany(databases_, company_id);
  const std::string key = domain::throttleKey(username);
  // The throttle is checked before the password, so a throttled user is refused even with the
  // right password and no hash work is done.
  refuseWhileThrottled(*company, kLoginKind, key, now);

  const auto user =
      company->withReader([&](store::Database& db) { return store::findUserByName(db, username); });
  // The hash check runs first even when the user is missing, using the decoy, and the missing user
  // then forces failure. Both cases take the same path to the same Forbidden message and record
  // one failure.
  const bool matches = platform::verifySecret(user ? user->password_hash : decoyHash(), password) && user;
  if (!matches) {
    noteFailure(*company, kLoginKind, key, now);
    refuseAs(UserError::Kind::Forbidden, kBadLoginMessage);
  }
  // A successful login wipes this key's login failures but leaves its PIN count alone.
  company->withWriter([&](store::Database& db) { store::clearFailures(db, kLoginKind, key); });

  Session session;
  session.user = user->username;
  session.company_id = company_id;
  session.role = user->role;
  // The session lasts twelve hours from login; the token is minted from these fields.
  session.expires_at = now + kSessionLifetimeSeconds;
  return {tokens_.mint(session, now), user->username, user->role, parsedPermissions(user->permissions_json)};
}

void UserService::resetPassword(std::int64_t company_id, std::string_view username, std::string_view new_password,
                                std::string_view pin, std::int64_t now) {
  // The new password is checked before the throttle and the PIN, so a bad password is refused
  // without counting as a failed attempt.
  checkNewPassword(new_password);
  const auto company = openCompany(databases_, company_id);
  const std::string key = domain::throttleKey(username);
  refuseWhileThrottled(*company, kPinKind, key, now);

  const auto [user, pin_hash] = company->withReader([&](store::Database& db) {
    return std::make_pair(store::findUserByName(db, username),
                          store::readCompanyInfo(db, store::kRecoveryPinHashKey).value_or(""));
  });
  // A missing PIN hash verifies against the decoy and is then forced to fail, so a company with no
  // PIN stored never lets a reset through.
  const bool pin_right = platform::verifySecret(pin_hash.empty() ? decoyHash() : pin_hash, pin) && !pin_hash.empty();
  // A wrong PIN and an unknown user give one message and one recorded failure each.
  if (!pin_right || !user) {
    noteFailure(*company, kPinKind, key, now);
    refuseAs(UserError::Kind::Forbidden, kBadPinMessage);
  }
  // Hashed before the writer call, outside it.
  const std::string new_hash = platform::hashSecret(new_password);
  company->withWriter([&](store::Database& db) {
    store::setPasswordHash(db, user->user_id, new_hash);
    // The owner proved who they are; earlier wrong passwords no longer
    // stand between them and the books.
    store::clearFailures(db, kPinKind, key);
    store::clearFailures(db, kLoginKind, key);
  });
}

nlohmann::json UserService::list(std::int64_t company_id) {
  const auto company = openCompany(databases_, company_id);
  const auto users = company->withReader([](store::Database& db) { return store::listUsers(db); });
  // The password field is always sent empty, so hashes never leave this method.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& user : users) {
    list.push_back({{"user_id", user.user_id},
                    {"username", user.username},
                    {"password", ""},
                    {"role", user.role},
                    {"permissions", parsedPermissions(user.permissions_json)}});
  }
  return list;
}

std::string UserService::save(std::int64_t company_id, const nlohmann::json& record, std::int64_t now) {
  if (!record.is_object()) refuseAs(UserError::Kind::Invalid, "The user must be a JSON object.");
  store::UserRow user;
  // The name is trimmed and checked; a missing name reads as empty and is refused.
  user.username = checkedUsername(textField(record, "username"));
  user.role = textField(record, "role");
  // A missing or empty role defaults to Staff; only Admin and Staff are accepted.
  if (user.role.empty()) user.role = "Staff";
  if (user.role != "Admin" && user.role != "Staff") refuseAs(UserError::Kind::Invalid, "The role must be Admin or Staff.");
  const auto permissions = record.find("permissions");
  // Permissions are stored as normalised JSON text, with missing flags and screens filled in
  // before saving.
  user.permissions_json = checkedPermissions(permissions != record.end() ? *permissions : nlohmann::json()).dump();

  std::optional<std::int64_t> user_id;
  // An absent, null or empty-string user_id means a new user; otherwise it must be a positive
  // integer or a string of digits.
  if (const auto id = record.find("user_id"); id != record.end() && !id->is_null() && *id != "") {
    if (id->is_number_integer() && id->get<std::int64_t>() > 0) {
      user_id = id->get<std::int64_t>();
    } else if (id->is_string() && id->get<std::string>().find_first_not_of("0123456789") == std::string::npos) {
      // Only the first 18 digits are read, which keeps the value within std::stoll's range.
      user_id = std::stoll(id->get<std::string>().substr(0, 18));
    } else {
      refuseAs(UserError::Kind::Invalid, "The field 'user_id' must be a user id.");
    }
  }
  const std::string password = textField(record, "password");
  // A new user must have a password. On update an empty password skips the check and no new hash
  // is set.
  if (!user_id || !password.empty()) checkNewPassword(password);
  if (!password.empty()) user.password_hash = platform::hashSecret(password);

  const auto company = openCompany(databases_, company_id);
  try {
    return company->withWriter([&](store::Database& db) -> std::string {
      if (!user_id) {
        store::insertUser(db, user, platform::utcTimestamp(now));
        return "✅ User '" + user.username + "' created.";
      }
      const auto existing = store::findUserById(db, *user_id);
      if (!existing) refuseAs(UserError::Kind::NotFound, "This user was not found.");
      user.user_id = *user_id;
      store::updateUser(db, user);
      // Counted after the update, so demoting the last Admin finds zero and is refused.
      if (store::countAdmins(db) == 0) refuseAs(UserError::Kind::Conflict, "At least one Admin must remain.");
      return "✅ User '" + user.username + "' updated.";
    });
  } catch (const store::StoreError& e) {
    // Only a unique-constraint violation becomes the Conflict about an existing name; any other
    // store error is rethrown as an internal failure.
    if (!store::isUniqueViolation(e)) throw;
    refuseAs(UserError::Kind::Conflict, "A user named '" + user.username + "' already exists.");
  }
}

}  // namespace tavrello::app
