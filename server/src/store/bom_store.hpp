#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// Bills of materials: versions of each finished item's recipe, the current
// one and those it replaced.

struct BomComponent {
  std::int64_t item_id = 0;
  std::string item_name;
  std::int64_t qty_micro = 0;  // per one unit of the finished item
};

struct BomVersion {
  std::int64_t bom_id = 0;
  std::int64_t item_id = 0;
  std::int64_t version = 0;
  std::string saved_at;
  std::string saved_by;
  bool is_current = false;
  std::vector<BomComponent> components;  // in the recipe's order
};

// The current recipe of the item; absent when it has none.
std::optional<BomVersion> currentBom(Database& db, std::int64_t item_id);
// One version of the item's recipe; absent when there is no such version.
std::optional<BomVersion> bomVersion(Database& db, std::int64_t item_id, std::int64_t version);
// Every version of the item's recipe, newest first, without components.
std::vector<BomVersion> bomVersions(Database& db, std::int64_t item_id);
// The components of every current recipe, by finished item id (for
// following recipes through one another).
std::map<std::int64_t, std::vector<std::int64_t>> currentRecipeGraph(Database& db);
// Retires the item's current recipe (if any) and stores `components` as
// its new current version; answers the new version's number.
std::int64_t saveBomVersion(Database& db, std::int64_t item_id, const std::vector<BomComponent>& components,
                            const std::string& saved_at, const std::string& saved_by);

}  // namespace tavrello::store
