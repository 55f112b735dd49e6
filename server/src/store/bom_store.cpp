/*
 * Reads and saves versioned bills of materials. Headers are read through the shared kBomSelect
 * column list and readHeader, and oneBom adds the components of a single header in position order.
 * saveBomVersion numbers a new version after the item's highest, clears the old current flag, then
 * writes the header and its components. Saving through it leaves at most one current version per
 * item.
 */
#include "store/bom_store.hpp"

namespace tavrello::store {
namespace {

// The select ends with a space so that the WHERE clauses below can be appended directly.
constexpr std::string_view kBomSelect = "SELECT bom_id, item_id, version, saved_at, saved_by, is_current FROM boms ";

BomVersion readHeader(Statement& query) {
  BomVersion bom;
  bom.bom_id = query.columnInt64(0);
  bom.item_id = query.columnInt64(1);
  bom.version = query.columnInt64(2);
  bom.saved_at = query.columnText(3);
  bom.saved_by = query.columnText(4);
  bom.is_current = query.columnInt64(5) != 0;
  return bom;
}

std::vector<BomComponent> componentsOf(Database& db, std::int64_t bom_id) {
  auto& query = db.cached(
      "SELECT c.item_id, i.name, c.qty_micro FROM bom_components c JOIN items i ON i.item_id = c.item_id "
      "WHERE c.bom_id = ?1 ORDER BY c.position");
  query.bindAll(bom_id);
  std::vector<BomComponent> components;
  while (query.step()) components.push_back({query.columnInt64(0), query.columnText(1), query.columnInt64(2)});
  query.reset();
  return components;
}

// The header statement is reset before componentsOf runs its own cached statement. When a query
// matches several rows, only the first is used.
std::optional<BomVersion> oneBom(Statement& query, Database& db) {
  std::optional<BomVersion> bom;
  if (query.step()) bom = readHeader(query);
  query.reset();
  if (bom) bom->components = componentsOf(db, bom->bom_id);
  return bom;
}

}  // namespace

std::optional<BomVersion> currentBom(Database& db, std::int64_t item_id) {
  auto& query = db.cached(std::string(kBomSelect) + "WHERE item_id = ?1 AND is_current = 1");
  query.bindAll(item_id);
  return oneBom(query, db);
}

std::optional<BomVersion> bomVersion(Database& db, std::int64_t item_id, std::int64_t version) {
  auto& query = db.cached(std::string(kBomSelect) + "WHERE item_id = ?1 AND version = ?2");
  query.bindAll(item_id, version);
  return oneBom(query, db);
}

std::vector<BomVersion> bomVersions(Database& db, std::int64_t item_id) {
  auto& query = db.cached(std::string(kBomSelect) + "WHERE item_id = ?1 ORDER BY version DESC");
  query.bindAll(item_id);
  // Only headers are read here, so components stay empty, unlike in currentBom and bomVersion.
  std::vector<BomVersion> versions;
  while (query.step()) versions.push_back(readHeader(query));
  query.reset();
  return versions;
}

std::map<std::int64_t, std::vector<std::int64_t>> currentRecipeGraph(Database& db) {
  auto& query = db.cached(
      "SELECT b.item_id, c.item_id FROM boms b JOIN bom_components c ON c.bom_id = b.bom_id WHERE b.is_current = 1");
  // There is one edge per component row, from the finished item to the component item. Items with
  // no current recipe get no key, and a component listed twice appears twice.
  std::map<std::int64_t, std::vector<std::int64_t>> graph;
  while (query.step()) graph[query.columnInt64(0)].push_back(query.columnInt64(1));
  query.reset();
  return graph;
}

std::int64_t saveBomVersion(Database& db, std::int64_t item_id, const std::vector<BomComponent>& components,
                            const std::string& saved_at, const std::string& saved_by) {
  auto& last = db.cached("SELECT IFNULL(MAX(version), 0) FROM boms WHERE item_id = ?1");
  last.bindAll(item_id);
  // Versions continue from the highest ever saved. With versions 1 and 2 stored, the next is 3,
  // and an item's first save gives 1.
  const std::int64_t version = (last.step() ? last.columnInt64(0) : 0) + 1;
  last.reset();
  // Clearing the old flag before inserting the new header keeps a single is_current row per item.
  db.cached("UPDATE boms SET is_current = 0 WHERE item_id = ?1 AND is_current = 1").bindAll(item_id).run();
  db.cached("INSERT INTO boms (item_id, version, saved_at, saved_by, is_current) VALUES (?1, ?2, ?3, ?4, 1)")
      .bindAll(item_id, version, saved_at, saved_by)
      .run();
  const auto bom_id = db.lastInsertRowId();
  std::int64_t position = 0;
  for (const auto& component : components) {
    // Positions start at 1 and follow the vector's order, which componentsOf reads back by.
    db.cached("INSERT INTO bom_components (bom_id, position, item_id, qty_micro) VALUES (?1, ?2, ?3, ?4)")
        .bindAll(bom_id, ++position, component.item_id, component.qty_micro)
        .run();
  }
  return version;
}

}  // namespace tavrello::store
