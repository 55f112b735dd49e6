/*
 * Reads and saves the recipes (bills of materials) of finished items, where each save is stored as
 * a new version. recipe returns one version's lines and the list of all versions, inside a read
 * transaction. save checks the body before opening the company. Then, in one write transaction, it
 * checks rights, resolves every raw material and refuses a recipe that leads back to its own
 * finished good. Finally it stores the version with the UTC time and the user's name. Quantities
 * are held in micro units and become decimals only in the JSON.
 */
#include "app/bom_service.hpp"

#include <vector>

#include "app/edit_rights.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "domain/production.hpp"
#include "platform/clock.hpp"
#include "store/bom_store.hpp"
#include "store/masters_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxComponents = 500;
// Caps a line's quantity at one billion units, in micro units.
constexpr std::int64_t kMaxQuantityMicro = 1'000'000'000LL * domain::kMicroPerUnit;

double quantityOf(std::int64_t micro) { return static_cast<double>(micro) / domain::kMicroPerUnit; }

// A recipe line as sent: the raw material's id and its quantity per unit.
struct SentComponent {
  std::int64_t item_id = 0;
  std::int64_t qty_micro = 0;
};

std::vector<SentComponent> sentComponents(const json& body) {
  const auto found = body.find("raw_materials");
  // A missing, non-array or empty list gets the same refusal.
  if (found == body.end() || !found->is_array() || found->empty()) {
    refuseInput("Please add at least one raw material with quantity!");
  }
  if (found->size() > kMaxComponents) refuseInput("A recipe can have at most 500 raw materials.");
  std::vector<SentComponent> components;
  for (std::size_t i = 0; i < found->size(); ++i) {
    const auto& row = (*found)[i];
    // Labels count from 1, so messages match the row the user sees.
    const std::string label = "Raw material " + std::to_string(i + 1);
    if (!row.is_object()) refuseInput(label + " is not a recipe line.");
    const auto item = idField(row, "raw_item_id", label);
    if (!item) refuseInput(label + ": choose the raw material.");
    auto qty = figureField(row, "qty", label + ": the quantity");
    // The quantity key is read only when qty gives no figure.
    if (!qty) qty = figureField(row, "quantity", label + ": the quantity");
    if (!qty || *qty <= 0) refuseInput(label + ": the quantity must be above 0.");
    if (*qty > kMaxQuantityMicro) refuseInput(label + ": the quantity is too large.");
    components.push_back({*item, *qty});
  }
  return components;
}

json versionsOf(store::Database& db, std::int64_t item_id) {
  json versions = json::array();
  for (const auto& version : store::bomVersions(db, item_id)) {
    versions.push_back({{"version", version.version},
                        {"saved_at", version.saved_at},
                        {"saved_by", version.saved_by},
                        {"is_current", version.is_current}});
  }
  return versions;
}

}  // namespace

json BomService::recipe(std::int64_t company_id, std::int64_t item_id, std::optional<std::int64_t> version) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    if (!store::findItem(db, item_id)) throw UserError(UserError::Kind::NotFound, "That item does not exist.");
    // With no version asked for, the current recipe is used; an item without one still answers,
    // with no lines, version 0 and an empty saved_at.
    const auto bom = version ? store::bomVersion(db, item_id, *version) : store::currentBom(db, item_id);
    if (version && !bom) throw UserError(UserError::Kind::NotFound, "That item has no such recipe version.");
    json lines = json::array();
    if (bom) {
      for (const auto& component : bom->components) {
        lines.push_back({{"raw_item_id", component.item_id},
                         {"item_name", component.item_name},
                         {"quantity", quantityOf(component.qty_micro)}});
      }
    }
    return json{{"lines", std::move(lines)},
                {"version", bom ? bom->version : 0},
                {"saved_at", bom ? bom->saved_at : ""},
                {"versions", versionsOf(db, item_id)}};
  });
}

std::string BomService::save(std::int64_t company_id, const Session& session, const json& body) {
  requireObject(body);
  const auto finished_id = idField(body, "finished_item_id", "The finished good (finished_item_id)");
  if (!finished_id) refuseInput("Please select a Finished Good first!");
  const auto sent = sentComponents(body);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto finished = store::findItem(db, *finished_id);
    if (!finished) refuseInput("The finished good does not exist.");
    // Saving over an existing recipe needs the Edit right; a first recipe needs only Add.
    requireEditRight(session, store::currentBom(db, *finished_id) ? EditRight::Edit : EditRight::Add);

    std::vector<store::BomComponent> components;
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const auto item = store::findItem(db, sent[i].item_id);
      if (!item) refuseInput("Raw material " + std::to_string(i + 1) + ": the item it names does not exist.");
      // The item's name is copied from the item master into the stored line.
      components.push_back({item->id, item->name, sent[i].qty_micro});
      ids.push_back(item->id);
    }
    auto recipes = store::currentRecipeGraph(db);
    // The finished good's current recipe is dropped from the graph because this save replaces it,
    // so the loop check sees the new lines instead of the old ones.
    recipes.erase(*finished_id);
    // For example, saving A with B as a raw material is refused when B's current recipe consumes
    // A.
    if (domain::recipeLeadsBackTo(*finished_id, ids, recipes)) {
      refuseInput("A recipe cannot consume its own finished good: " + domain::echoed(finished->name) +
                  " is one of its raw materials, directly or through a raw material's own recipe. Nothing was saved.");
    }
    // Each save adds a version rather than overwriting one; the new version number goes into the
    // message.
    const auto version = store::saveBomVersion(db, *finished_id, components,
                                               platform::utcTimestamp(platform::unixSecondsNow()), session.user);
    return "Recipe of " + finished->name + " saved (version " + std::to_string(version) + ").";
  });
}

}  // namespace tavrello::app
