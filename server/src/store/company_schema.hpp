#pragma once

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

std::optional<std::string> readCompanyInfo(Database& db, std::string_view key);
void writeCompanyInfo(Database& db, std::string_view key, std::string_view value);

}  // namespace tavrello::store
