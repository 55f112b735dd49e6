#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// Branches, godowns, vans: the places vouchers and stock are stamped with.
// `extra` keeps the fields beyond name and type (address, manager, active
// flag) as JSON text.
struct HubRow {
  std::int64_t id = 0;
  std::string name;
  std::string hub_type;
  bool is_default = false;
  std::string extra_json = "{}";
};

// The default hub first, then by id.
std::vector<HubRow> listHubs(Database& db);
std::optional<HubRow> findHub(Database& db, std::int64_t hub_id);
std::optional<std::int64_t> hubIdByName(Database& db, const std::string& name);
std::int64_t insertHub(Database& db, const HubRow& hub);
void updateHub(Database& db, const HubRow& hub);

}  // namespace tavrello::store
