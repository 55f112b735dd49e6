#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/sqlite.hpp"

namespace tavrello::store {

// The settings record as stored JSON text; absent before the first save.
std::optional<std::string> readSettingsRecord(Database& db);
void writeSettingsRecord(Database& db, std::string_view record_json);

}  // namespace tavrello::store
