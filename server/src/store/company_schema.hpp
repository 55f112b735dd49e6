#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/migrations.hpp"

namespace tavrello::store {

// The schema of a company file (Company_{id}.db), oldest change first.
// Append new migrations at the end; never edit or reorder published ones,
// because files in the field have already applied them.
const std::vector<Migration>& companyMigrations();

// Keys of the company_info table.
inline constexpr std::string_view kCompanyNameKey = "company_name";
inline constexpr std::string_view kCompanyTypeKey = "company_type";
inline constexpr std::string_view kBooksBeginKey = "books_begin_from";
// Profile fields this program does not know, as one JSON object.
inline constexpr std::string_view kProfileExtraKey = "profile_extra";
// argon2id hash of the company's recovery PIN; never answered.
inline constexpr std::string_view kRecoveryPinHashKey = "recovery_pin_hash";

std::optional<std::string> readCompanyInfo(Database& db, std::string_view key);
std::map<std::string, std::string> readAllCompanyInfo(Database& db);
void writeCompanyInfo(Database& db, std::string_view key, std::string_view value);

}  // namespace tavrello::store
