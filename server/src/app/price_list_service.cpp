/*
 * Serves price lists by price level: the known levels, the rates in force on a date for every
 * item, and saving a level's list from a given date. Level, date and rows are checked before the
 * company is opened. Rates and discounts are held in millionths and answered as plain numbers.
 */
#include "app/price_list_service.hpp"

#include <map>
#include <set>
#include <vector>

#include "app/edit_rights.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/decimal_figure.hpp"
#include "domain/echo_text.hpp"
#include "platform/clock.hpp"
#include "store/masters_store.hpp"
#include "store/price_list_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

constexpr std::int64_t kMicro = domain::kMicroPerUnit;
// Upper bound on a row's rate, in millionths.
constexpr std::int64_t kMaxRateMicro = 100'000'000'000LL * kMicro;
// Largest number of rows one save may send.
constexpr std::size_t kMaxRows = 20000;

// Millionths to a plain number; for example, 2500000 becomes 2.5.
double figure(std::int64_t micro) { return static_cast<double>(micro) / kMicro; }

std::string levelOf(const std::string& text) {
  const auto level = trimmed(text);
  // Refused before any database work, since neither a blank nor Not Applicable names a level.
  if (level.empty() || level == "Not Applicable") refuseInput("Choose a price level.");
  if (level.size() > 100) refuseInput("The price level name is too long (at most 100 characters).");
  return level;
}

std::string dateOf(const std::string& text, const std::string& caption) {
  // Only the first ten characters are read, so text with a time after the date is accepted. The
  // year must fall in 2000 to 2099, and the answer is the date re-formatted.
  const auto day = domain::parseIsoDate(trimmed(text.substr(0, 10)));
  if (!day || day->year < 2000 || day->year > 2099) refuseInput(caption + " must be a date like 2025-04-01.");
  return domain::formatIsoDate(*day);
}

// Every row as sent, checked.
std::vector<store::PriceListRow> sentRows(const json& body) {
  const auto found = body.find("items_data");
  if (found == body.end() || !found->is_array()) refuseInput("The rates (items_data) must be a list of rows.");
  // The size limit is checked before any row is read.
  if (found->size() > kMaxRows) refuseInput("A price list can have at most 20000 rows.");
  std::vector<store::PriceListRow> rows;
  // Item ids already taken; a repeated id refuses the whole request.
  std::set<std::int64_t> seen;
  for (std::size_t i = 0; i < found->size(); ++i) {
    const auto& row = (*found)[i];
    const std::string label = "Row " + std::to_string(i + 1);
    if (!row.is_object()) refuseInput(label + " is not a row record.");
    const auto item = idField(row, "item_id", label + ": the item");
    if (!item) refuseInput(label + ": the item (item_id) is missing.");
    if (!seen.insert(*item).second) refuseInput(label + " names an item that is already in the list.");
    // An absent rate or discount counts as 0.
    const auto rate = figureField(row, "custom_rate", label + ": the rate").value_or(0);
    if (rate < 0 || rate > kMaxRateMicro) refuseInput(label + ": the rate cannot be negative.");
    const auto discount = figureField(row, "discount", label + ": the discount").value_or(0);
    // Discount is in millionths of a percent, so 100 * kMicro is 100 percent.
    if (discount < 0 || discount > 100 * kMicro) refuseInput(label + ": the discount must be between 0 and 100 percent.");
    rows.push_back({*item, rate, discount});
  }
  return rows;
}

// The item's opening_value from its extra record, as a number or decimal text; anything unreadable
// gives 0.
double standardRate(const store::ItemRow& item) {
  auto extra = json::parse(item.extra_json, nullptr, false);
  if (!extra.is_object()) return 0;
  const auto found = extra.find("opening_value");
  if (found == extra.end()) return 0;
  if (found->is_number()) return found->get<double>();
  const auto micro = found->is_string() ? domain::decimalTextToMicro(found->get<std::string>()) : std::nullopt;
  return micro ? figure(*micro) : 0;
}

}  // namespace

json PriceListService::levels(std::int64_t company_id) const {
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    json levels = json::array();
    for (const auto& name : store::knownPriceLevels(db)) levels.push_back({{"level_name", name}});
    return levels;
  });
}

json PriceListService::list(std::int64_t company_id, const std::string& level_text, const std::string& date_text) const {
  const auto level = levelOf(level_text);
  // An empty date means today's local date.
  const auto date = date_text.empty() ? platform::localDateToday() : dateOf(date_text, "The date");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    auto list = store::priceListInForce(db, level, date);
    // Falls back to the level's latest list when none is in force on the date.
    if (!list) list = store::latestPriceList(db, level);
    std::map<std::int64_t, store::PriceListRow> rates;
    if (list) {
      for (const auto& row : store::priceListRows(db, list->list_id)) rates[row.item_id] = row;
    }
    json rows = json::array();
    // Every item gets a row, with 0 rate and discount when the list has none for it.
    // applicable_date is empty when the level has no list.
    for (const auto& item : store::listItems(db)) {
      const auto rate = rates.find(item.id);
      rows.push_back({{"item_id", item.id},
                      {"item_name", item.name},
                      {"item_group", item.group_name},
                      {"standard_rate", standardRate(item)},
                      {"custom_rate", rate == rates.end() ? 0.0 : figure(rate->second.rate_micro)},
                      {"discount", rate == rates.end() ? 0.0 : figure(rate->second.discount_micro)}});
    }
    return json{{"rows", std::move(rows)}, {"applicable_date", list ? list->applicable_date : ""}};
  });
}

std::string PriceListService::save(std::int64_t company_id, const Session& session, const json& body) {
  // The body must be an object before any field is read.
  requireObject(body);
  const auto level = levelOf(textField(body, "price_level"));
  const auto date = dateOf(textField(body, "applicable_date"), "Applicable From");
  const auto rows = sentRows(body);
  const auto company = openCompany(databases_, company_id);
  return company->withWriter([&](store::Database& db) {
    const auto existing = store::priceListInForce(db, level, date);
    // The Edit right is needed only when a list for this level already starts on exactly this
    // date; otherwise the save adds a list and needs the Add right.
    requireEditRight(session, existing && existing->applicable_date == date ? EditRight::Edit : EditRight::Add);
    // Only an item with a rate or a discount is kept; the others have none.
    std::vector<store::PriceListRow> kept;
    for (const auto& row : rows) {
      // One unknown item refuses the whole save before savePriceList runs.
      if (!store::findItem(db, row.item_id)) refuseInput("A row names an item that does not exist. Nothing was saved.");
      if (row.rate_micro != 0 || row.discount_micro != 0) kept.push_back(row);
    }
    // Stamped with the current UTC time and the session's user.
    store::savePriceList(db, level, date, kept, platform::utcTimestamp(platform::unixSecondsNow()), session.user);
    // The count reports only the kept rows, not every row sent.
    return level + " price list from " + date + " saved: " + std::to_string(kept.size()) + " rates.";
  });
}

}  // namespace tavrello::app
