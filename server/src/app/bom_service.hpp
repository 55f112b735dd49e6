#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Bills of materials: the recipe of a finished item, what one unit of it
// consumes. Saving replaces the item's recipe whole; the one before stays
// as an earlier version, so the productions booked against it still name
// what they consumed.
class BomService {
 public:
  explicit BomService(store::CompanyDatabases& databases) : databases_(databases) {}

  // {lines: [{raw_item_id, item_name, quantity}], version, saved_at,
  // versions: [{version, saved_at, saved_by, is_current}]} of the current
  // recipe, or of `version` when given. Without a recipe: empty lines and
  // version 0. UserError NotFound for an unknown item or version.
  nlohmann::json recipe(std::int64_t company_id, std::int64_t item_id, std::optional<std::int64_t> version) const;

  // Body {finished_item_id, raw_materials: [{raw_item_id, qty}]}; answers
  // the message for the user. Refuses an unknown item, a quantity not above
  // zero, an empty recipe and a recipe that would consume its own finished
  // item, directly or through a component's recipe.
  std::string save(std::int64_t company_id, const Session& session, const nlohmann::json& body);

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
