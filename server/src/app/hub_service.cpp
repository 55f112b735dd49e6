/*
 * Lists, creates and alters a company's hubs as JSON records. The name, type and default flag are
 * columns of the hub row, while address, manager name and the active flag live in the row's extra
 * JSON text, which hubJson reads back and applyRecord merges into. Create and update check the
 * session's edit right first, then do the name check and the write inside one writer call, and
 * answer the row as read back after saving.
 */
#include "app/hub_service.hpp"

#include "app/edit_rights.hpp"
#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "store/hubs_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// The first of the hub screen's default types.
constexpr const char* kFirstHubType = "Branch / Main Store";

// Strips spaces, tabs, CR and LF from both ends, so " ab \n" gives "ab"; text that is all
// whitespace gives "".
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// An absent or null field reads as empty text, but a number, boolean or object is refused rather
// than converted.
std::string textOf(const json& record, const char* field) {
  const auto found = record.find(field);
  if (found == record.end() || found->is_null()) return "";
  if (!found->is_string()) refuseInput(std::string(field) + " must be text.");
  return found->get<std::string>();
}

json hubJson(const store::HubRow& hub) {
  // Parsed with exceptions off: a broken or non-object extra is treated as empty, so the hub still
  // lists with blank address and manager.
  auto extra = json::parse(hub.extra_json, nullptr, false);
  if (!extra.is_object()) extra = json::object();
  const auto active = extra.find("is_active");
  return {{"hub_id", hub.id},
          {"hub_name", hub.name},
          {"hub_type", hub.hub_type},
          {"address", extra.value("address", std::string())},
          {"manager_name", extra.value("manager_name", std::string())},
          {"is_active", active == extra.end() || !active->is_boolean() || active->get<bool>()},
          {"is_default", hub.is_default}};
}

// The record's fields onto `hub`, checked.
void applyRecord(store::HubRow& hub, const json& record) {
  if (!record.is_object()) refuseInput("The hub must be sent as a JSON object.");
  hub.name = trimmed(textOf(record, "hub_name"));
  if (hub.name.empty()) refuseInput("Hub / Godown Name is required.");
  // The limit counts bytes, so a name in a multi-byte script reaches it in fewer characters.
  if (hub.name.size() > 200) refuseInput("The hub name is too long (at most 200 characters).");
  hub.hub_type = trimmed(textOf(record, "hub_type"));
  if (hub.hub_type.empty()) hub.hub_type = kFirstHubType;
  // Starting from the stored extra keeps any keys the record does not send.
  auto extra = json::parse(hub.extra_json, nullptr, false);
  if (!extra.is_object()) extra = json::object();
  extra["address"] = textOf(record, "address");
  extra["manager_name"] = trimmed(textOf(record, "manager_name"));
  // is_active changes only when sent as a boolean; otherwise the stored flag stays.
  if (record.contains("is_active") && record["is_active"].is_boolean()) extra["is_active"] = record["is_active"];
  hub.extra_json = extra.dump();
}

void refuseTakenName(store::Database& db, const store::HubRow& hub) {
  const auto holder = store::hubIdByName(db, hub.name);
  // The hub itself holding the name passes, so an update that keeps its own name is not a
  // conflict.
  if (holder && *holder != hub.id) {
    throw UserError(UserError::Kind::Conflict, "A hub named '" + hub.name + "' already exists.");
  }
}

}  // namespace

json HubService::list(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([](store::Database& db) {
    json hubs = json::array();
    for (const auto& hub : store::listHubs(db)) hubs.push_back(hubJson(hub));
    return hubs;
  });
}

json HubService::create(std::int64_t company_id, const Session& session, const json& record) {
  requireEditRight(session, EditRight::Add);
  store::HubRow hub;
  // The record is checked before the company is opened, so bad input is refused without touching
  // the database.
  applyRecord(hub, record);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    refuseTakenName(db, hub);
    hub.id = store::insertHub(db, hub);
    return hubJson(*store::findHub(db, hub.id));
  });
}

json HubService::update(std::int64_t company_id, const Session& session, std::int64_t hub_id, const json& record) {
  requireEditRight(session, EditRight::Edit);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    auto hub = store::findHub(db, hub_id);
    if (!hub) throw UserError(UserError::Kind::NotFound, "There is no hub with the id " + std::to_string(hub_id) + ".");
    applyRecord(*hub, record);
    refuseTakenName(db, *hub);
    store::updateHub(db, *hub);
    return hubJson(*store::findHub(db, hub_id));
  });
}

}  // namespace tavrello::app
