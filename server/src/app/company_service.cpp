/*
 * Carries out the company life cycle over the data folder and the shared set of open company
 * databases. create checks all input, builds a complete file in a scratch folder and publishes it
 * under a new id. update and profile go through the open company's writer and reader. remove first
 * makes a synced safety copy, and only then drops the open handle and deletes the file.
 */
#include "app/company_service.hpp"

#include "app/company_profile.hpp"
#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "app/user_service.hpp"
#include "platform/clock.hpp"
#include "platform/file_ops.hpp"
#include "platform/log.hpp"
#include "platform/password_hash.hpp"
#include "store/books_seed.hpp"
#include "store/company_file_ops.hpp"
#include "store/company_files.hpp"
#include "store/company_schema.hpp"
#include "store/settings_store.hpp"
#include "store/users_store.hpp"

namespace tavrello::app {
namespace {

constexpr int kRecoveryPinDigits = 6;

// A missing, null or empty-string value gets the "is required" message. Any other non-string, such
// as a number, gets "must be text".
std::string requiredText(const nlohmann::json& record, std::string_view name, std::string_view label) {
  const auto found = record.find(name);
  if (found == record.end() || found->is_null() || (found->is_string() && found->get<std::string>().empty())) {
    throw UserError(UserError::Kind::Invalid, std::string(label) + " is required.");
  }
  if (!found->is_string()) throw UserError(UserError::Kind::Invalid, "The field '" + std::string(name) + "' must be text.");
  return found->get<std::string>();
}

void writeProfile(store::Database& db, const CompanyProfile& profile) {
  // Writes every known field, empty ones included, plus the extra blob, so fields left out of the
  // record are cleared.
  for (const auto& [key, value] : profileEntries(profile)) store::writeCompanyInfo(db, key, value);
}

}  // namespace

CompanyService::Created CompanyService::create(const nlohmann::json& record, std::int64_t now) {
  // The profile, username and password are all checked before any hashing or file work, so refused
  // input creates nothing.
  const CompanyProfile profile = profileFromRecord(record);
  store::UserRow admin;
  admin.username = checkedUsername(requiredText(record, "admin_username", "Admin Username"));
  const std::string password = requiredText(record, "admin_password", "Admin Password");
  checkNewPassword(password);
  admin.role = "Admin";
  admin.permissions_json = fullPermissions().dump();

  Created created;
  // The plain six-digit PIN goes back only in Created; the file keeps just its hash.
  created.recovery_pin = platform::randomDigits(kRecoveryPinDigits);
  admin.password_hash = platform::hashSecret(password);
  const std::string pin_hash = platform::hashSecret(created.recovery_pin);
  const nlohmann::json settings = settings_.sealSecrets(defaultSettingsRecord(), nlohmann::json::object());

  // The database is built inside a scratch folder within the data folder and is published only
  // after the whole build callback has run.
  const platform::ScratchFolder work(data_dir_, ".creating-");
  const auto building = work / "company.db";
  store::buildCompanyFile(building, [&](store::Database& db) {
    writeProfile(db, profile);
    store::writeCompanyInfo(db, store::kRecoveryPinHashKey, pin_hash);
    store::writeCompanyInfo(db, "created_at", platform::utcTimestamp(now));
    store::seedDefaultBooks(db);
    store::writeSettingsRecord(db, settings.dump());
    store::insertUser(db, admin, platform::utcTimestamp(now));
  });
  // The id is chosen by publishCompanyFile, so it is known only once the file is complete.
  created.company_id = store::publishCompanyFile(data_dir_, building);
  platform::logInfo("company " + std::to_string(created.company_id) + " created");
  return created;
}

void CompanyService::update(std::int64_t company_id, const nlohmann::json& record) {
  // The record is checked before the company is opened, so an invalid record never reaches the
  // database.
  const CompanyProfile profile = profileFromRecord(record);
  const auto company = openCompany(databases_, company_id);
  company->withWriter([&](store::Database& db) { writeProfile(db, profile); });
}

nlohmann::json CompanyService::profile(std::int64_t company_id) {
  const auto company = openCompany(databases_, company_id);
  const auto info = company->withReader([](store::Database& db) { return store::readAllCompanyInfo(db); });
  return profileRecord(company_id, info);
}

std::filesystem::path CompanyService::remove(std::int64_t company_id, std::int64_t now) {
  auto company = openCompany(databases_, company_id);
  const auto folder = store::deletedCompaniesFolder(data_dir_);
  const auto copy =
      folder / ("Company_" + std::to_string(company_id) + "-" + platform::compactUtcStamp(now) + ".db");
  try {
    std::filesystem::create_directories(folder);
    std::error_code ec;
    // A copy with the same stamp, from another deletion in the same second, is replaced.
    if (std::filesystem::exists(copy, ec)) std::filesystem::remove(copy);
    store::snapshotCompanyFile(company->path(), copy);
    platform::syncPath(copy);
  } catch (const std::exception& e) {
    platform::logError("company " + std::to_string(company_id) + " not deleted, its copy failed: " + e.what());
    // When copying fails, the partial copy is removed and the deletion is refused, leaving the
    // company file in place.
    platform::removeFileQuietly(copy);
    throw UserError(UserError::Kind::Unavailable,
                    "The company was not deleted: a safety copy of its data could not be made.");
  }
  // The handle is released and the databases forget the id before the file is removed, so no open
  // connection still refers to it.
  company.reset();
  databases_.forget(company_id);
  store::removeCompanyFile(store::companyFilePath(data_dir_, company_id));
  platform::logInfo("company " + std::to_string(company_id) + " deleted; copy kept at " + copy.string());
  return copy;
}

}  // namespace tavrello::app
