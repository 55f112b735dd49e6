/*
 * Keeps each company's settings record as one JSON text in its company file and answers it in
 * three shapes: masked for the settings screen, only darkMode for callers without a session, and
 * single secrets opened for the server's own use. Saving replaces the record but runs sealSecrets
 * against the stored record, so masked, omitted and cleared secrets each get their own treatment,
 * and it carries the lock date over. lockBooks changes only that date and logs the change. Reads
 * go through withReader and changes through withWriter on the company that openCompany returns.
 */
#include "app/settings_service.hpp"

#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/secret_fields.hpp"
#include "platform/clock.hpp"
#include "store/books_store.hpp"
#include "platform/log.hpp"
#include "store/settings_store.hpp"

namespace tavrello::app {
namespace {

// Unlike save, which starts from an empty object, this falls back to the default record when the
// record is missing or unparsable. Locking the books of such a company therefore also stores the
// defaults.
nlohmann::json storedObject(store::Database& db) {
  const auto text = store::readSettingsRecord(db);
  auto stored = text ? nlohmann::json::parse(*text, nullptr, false) : defaultSettingsRecord();
  return stored.is_object() ? stored : defaultSettingsRecord();
}

// Only string values count; a secret-named field holding a number or null is handled like any
// other field.
bool isStoredSecret(const std::string& name, const nlohmann::json& value) {
  return value.is_string() && domain::isSecretSettingName(name);
}

}  // namespace

nlohmann::json defaultSettingsRecord() {
  return {
      {"enableSizeAndCategory", true}, {"darkMode", false},        {"auto_whatsapp", false},
      {"stockValuationMethod", "FIFO"}, {"print_showLogo", true},  {"print_showBank", true},
      {"print_showTerms", true},
  };
}

nlohmann::json SettingsService::storedRecord(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  const auto text = company->withReader([](store::Database& db) { return store::readSettingsRecord(db); });
  if (!text) return defaultSettingsRecord();
  auto record = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!record.is_object()) {
    platform::logWarning("company " + std::to_string(company_id) + " has an unreadable settings record");
    return defaultSettingsRecord();
  }
  return record;
}

nlohmann::json SettingsService::maskedRecord(std::int64_t company_id) const {
  nlohmann::json record = storedRecord(company_id);
  for (auto& [name, value] : record.items()) {
    // An unset (empty) secret stays empty so the screen can tell it apart from a stored one; any
    // other string becomes the mask.
    if (isStoredSecret(name, value)) value = value.get_ref<const std::string&>().empty() ? "" : kSecretMask;
  }
  return record;
}

nlohmann::json SettingsService::publicRecord(std::int64_t company_id) const {
  const nlohmann::json record = storedRecord(company_id);
  const auto dark = record.find("darkMode");
  // A missing or non-boolean darkMode answers false rather than refusing.
  return {{"darkMode", dark != record.end() && dark->is_boolean() ? dark->get<bool>() : false}};
}

std::string SettingsService::openedSecret(std::int64_t company_id, const std::string& name) const {
  const nlohmann::json record = storedRecord(company_id);
  const auto it = record.find(name);
  if (it == record.end() || !it->is_string()) return "";
  const auto& text = it->get_ref<const std::string&>();
  // Text that is not sealed is returned as stored; sealed text that will not open under this key
  // gives empty text.
  if (!platform::looksSealed(text)) return text;
  return platform::openSecret(secrets_key_, text).value_or("");
}

nlohmann::json SettingsService::sealSecrets(const nlohmann::json& record, const nlohmann::json& stored) const {
  // Built from the sent record alone, so a non-secret field present only in the stored record is
  // dropped on save.
  nlohmann::json sealed = nlohmann::json::object();
  for (const auto& [name, value] : record.items()) {
    if (name == "company_id") continue;
    if (!isStoredSecret(name, value)) {
      sealed[name] = value;
      continue;
    }
    const auto& text = value.get_ref<const std::string&>();
    // When a secret field is sent back as the mask, the sealed text stored under that name is
    // kept. If nothing string-valued was stored there, the field becomes empty text, so the mask
    // itself is never stored.
    if (text == kSecretMask) {
      const auto kept = stored.find(name);
      sealed[name] = kept != stored.end() && kept->is_string() ? *kept : nlohmann::json("");
    } else if (text.empty()) {
      sealed[name] = "";
    } else {
      sealed[name] = platform::sealSecret(secrets_key_, text);
    }
  }
  // A secret the caller left out is kept, not wiped: only empty text clears.
  for (const auto& [name, value] : stored.items()) {
    if (isStoredSecret(name, value) && !sealed.contains(name)) sealed[name] = value;
  }
  return sealed;
}

void SettingsService::save(std::int64_t company_id, const nlohmann::json& record) {
  if (!record.is_object()) throw UserError(UserError::Kind::Invalid, "The settings must be a JSON object.");
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    const auto text = store::readSettingsRecord(db);
    // The stored record is read inside the same withWriter callback that writes, so the kept
    // secrets and the lock date come from the record being replaced. When the sent record carries
    // books_locked_till, its value is stored as sent.
    auto stored = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    if (!stored.is_object()) stored = nlohmann::json::object();
    auto sealed = sealSecrets(record, stored);
    // The lock date has its own call and its own log entry; a record sent
    // without it (a screen that never saw it) does not unlock the books.
    if (!record.contains("books_locked_till") && stored.contains("books_locked_till")) {
      sealed["books_locked_till"] = stored["books_locked_till"];
    }
    store::writeSettingsRecord(db, sealed.dump());
  });
}

}  // namespace tavrello::app

namespace tavrello::app {

std::string SettingsService::lockBooks(std::int64_t company_id, const std::string& date, const std::string& username,
                                       std::int64_t now) {
  const auto day = domain::parseIsoDate(date);
  if (!day) refuseInput("Select a valid date to lock data (YYYY-MM-DD).");
  // Parsing and then formatting again gives the date in the YYYY-MM-DD form that is stored and
  // returned.
  const std::string lock = domain::formatIsoDate(*day);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) {
    auto record = storedObject(db);
    // before is null when no lock was set, and the log records it that way.
    const auto before = record.value("books_locked_till", nlohmann::json(nullptr));
    record["books_locked_till"] = lock;
    store::writeSettingsRecord(db, record.dump());
    store::EditLogEntry entry;
    entry.at = platform::utcTimestamp(now);
    entry.username = username;
    entry.action = "alter";
    entry.entity = "settings";
    entry.before_json = nlohmann::json{{"books_locked_till", before}}.dump();
    entry.after_json = nlohmann::json{{"books_locked_till", lock}}.dump();
    // The log entry is appended in the same writer callback that writes the new record.
    store::appendEditLog(db, entry);
  });
  return lock;
}

}  // namespace tavrello::app
