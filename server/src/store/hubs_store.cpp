/*
 * Reads and writes rows of the hubs table. readHub turns a row of kHubSelect into a HubRow, so the
 * select's column order and readHub's indices must change together. Lists put the default hub
 * first.
 */
#include "store/hubs_store.hpp"

namespace tavrello::store {
namespace {

constexpr std::string_view kHubSelect = "SELECT hub_id, name, hub_type, is_default, extra FROM hubs ";

HubRow readHub(Statement& query) {
  return {query.columnInt64(0), query.columnText(1), query.columnText(2), query.columnInt64(3) != 0,
          query.columnText(4)};
}

}  // namespace

std::vector<HubRow> listHubs(Database& db) {
  // is_default DESC puts default rows ahead; hub_id then fixes the order among the rest.
  auto& query = db.cached(std::string(kHubSelect) + "ORDER BY is_default DESC, hub_id");
  std::vector<HubRow> hubs;
  while (query.step()) hubs.push_back(readHub(query));
  query.reset();
  return hubs;
}

std::optional<HubRow> findHub(Database& db, std::int64_t hub_id) {
  auto& query = db.cached(std::string(kHubSelect) + "WHERE hub_id = ?1");
  query.bindAll(hub_id);
  std::optional<HubRow> hub;
  if (query.step()) hub = readHub(query);
  query.reset();
  return hub;
}

std::optional<std::int64_t> hubIdByName(Database& db, const std::string& name) {
  // Only the first matching row is read.
  auto& query = db.cached("SELECT hub_id FROM hubs WHERE name = ?1");
  query.bindAll(name);
  std::optional<std::int64_t> id;
  if (query.step()) id = query.columnInt64(0);
  query.reset();
  return id;
}

std::int64_t insertHub(Database& db, const HubRow& hub) {
  // New hubs are always inserted as non-default, and updateHub below never changes is_default
  // either.
  db.cached("INSERT INTO hubs (name, hub_type, is_default, extra) VALUES (?1, ?2, 0, ?3)")
      .bindAll(hub.name, hub.hub_type, hub.extra_json)
      .run();
  return db.lastInsertRowId();
}

void updateHub(Database& db, const HubRow& hub) {
  db.cached("UPDATE hubs SET name = ?2, hub_type = ?3, extra = ?4 WHERE hub_id = ?1")
      .bindAll(hub.id, hub.name, hub.hub_type, hub.extra_json)
      .run();
}

}  // namespace tavrello::store
