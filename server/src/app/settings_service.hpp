#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

#include "platform/crypto.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// What the settings answer shows in place of a stored secret. A save that
// sends it back keeps the stored value.
inline constexpr std::string_view kSecretMask = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

// The record a new company starts with.
nlohmann::json defaultSettingsRecord();

// Each company's settings record: one JSON object, fields the program does
// not know kept as they are. Secret fields (domain::isSecretSettingName)
// are sealed with the installation's secrets key before they are stored
// and are never answered in clear.
class SettingsService {
 public:
  SettingsService(store::CompanyDatabases& databases, const platform::Bytes& secrets_key)
      : databases_(databases), secrets_key_(secrets_key) {}

  // The whole record, secrets masked (empty when unset).
  nlohmann::json maskedRecord(std::int64_t company_id) const;
  // What a caller without a session may see: only {darkMode}, so the login
  // page has the right colours.
  nlohmann::json publicRecord(std::int64_t company_id) const;
  // Replaces the record with `record` (company_id dropped). For a secret:
  // the mask keeps the stored value, empty text clears it, other text is
  // sealed and stored; a secret left out of the record is kept. Throws
  // UserError.
  void save(std::int64_t company_id, const nlohmann::json& record);

  // Sets the date up to which no voucher may be saved, altered, cancelled
  // or deleted (`books_locked_till`, which the posting path reads), and
  // writes the change to the edit log. Returns the date as stored. Throws
  // UserError for a date that is not YYYY-MM-DD.
  std::string lockBooks(std::int64_t company_id, const std::string& date, const std::string& username,
                        std::int64_t now);

  // A stored secret in clear, for the server's own calls to an outside
  // service (mail, WhatsApp, portals); never answered to a client. Empty
  // when unset or when it cannot be opened (sealed under another key).
  std::string openedSecret(std::int64_t company_id, const std::string& name) const;

  // Sealed form of a record for storing in a new company file.
  nlohmann::json sealSecrets(const nlohmann::json& record, const nlohmann::json& stored) const;

 private:
  nlohmann::json storedRecord(std::int64_t company_id) const;

  store::CompanyDatabases& databases_;
  const platform::Bytes& secrets_key_;
};

}  // namespace tavrello::app
