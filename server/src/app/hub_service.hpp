#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Hubs: branches, godowns, vans. A record as the screens read it: hub_id,
// hub_name, hub_type, address, manager_name, is_active.
class HubService {
 public:
  explicit HubService(store::CompanyDatabases& databases) : databases_(databases) {}

  // The default hub first.
  nlohmann::json list(std::int64_t company_id) const;
  // UserError Invalid without a name, Conflict for a name in use (case
  // aside), NotFound for an unknown hub. Answers the saved record.
  nlohmann::json create(std::int64_t company_id, const Session& session, const nlohmann::json& record);
  nlohmann::json update(std::int64_t company_id, const Session& session, std::int64_t hub_id,
                        const nlohmann::json& record);

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
