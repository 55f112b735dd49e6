/*
 * Builds three read-only stock reports inside a company's reader: stock aging by inward layers,
 * batch expiry, and the register of store items. Aging gathers each item-hub pair's opening rows
 * and day totals into AgingDay lists, values each day's receipts either from that day's cost pool
 * or at the item's average cost on that date, layers them FIFO or LIFO, ages the layers against
 * three day limits and adds them up per item. Expiry joins batch balances with stored expiry dates
 * and item rows, then sorts by days left. The register keeps the items under the store group tree
 * and splits their movements by voucher kind.
 */
#include "app/stock_analysis_service.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/batch_expiry.hpp"
#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "domain/stock_aging.hpp"
#include "domain/stock_valuation.hpp"
#include "platform/clock.hpp"
#include "store/masters_store.hpp"
#include "store/settings_store.hpp"
#include "store/stock_analysis_store.hpp"
#include "store/stock_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Quantities are kept in thousandths of a unit, so 1500 becomes 1.5.
double units(std::int64_t qty_milli) { return static_cast<double>(qty_milli) / 1000.0; }
double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// Parsing is done without exceptions, so malformed text, an array or an empty string all become an
// empty object, and textField then reads its default.
json objectOf(const std::string& text) {
  auto parsed = json::parse(text, nullptr, false);
  return parsed.is_object() ? parsed : json::object();
}


// A method named in the request wins, and an unknown name is refused rather than replaced. With no
// request, the stored stockValuationMethod is used, and a missing or unparsable record or an
// unknown name falls back to FIFO.
domain::LayerOrder layerOrderOf(store::Database& db, const std::string& asked) {
  if (!asked.empty()) {
    const auto order = domain::layerOrderNamed(asked);
    if (!order) refuseInput("The valuation method must be FIFO or LIFO.");
    return *order;
  }
  const auto stored = store::readSettingsRecord(db);
  const auto setting = textField(stored ? objectOf(*stored) : json::object(), "stockValuationMethod");
  return domain::layerOrderNamed(setting).value_or(domain::LayerOrder::Fifo);
}

// With no limits in the request, the default-constructed AgeLimits is used. checkedAgeLimits
// yields nothing for a triple it rejects, and that is refused.
domain::AgeLimits limitsOf(const AgingRequest& request) {
  if (!request.day_limits) return {};
  const auto& [a, b, c] = *request.day_limits;
  const auto limits = domain::checkedAgeLimits(a, b, c);
  if (!limits) refuseInput("The aging days must be three rising whole numbers, such as 30, 60 and 90.");
  return *limits;
}

// The item's average cost at a date, for receipts that did not enter the
// cost pool (moves between hubs, counts, production): they moved at it.
class AverageCosts {
 public:
  explicit AverageCosts(std::map<std::int64_t, domain::StockHistory> histories) : histories_(std::move(histories)) {}

  // The cache is keyed by item and date, so each pair's averageCostAt runs once. operator[]
  // inserts an empty optional on the first lookup, and it is filled here. An item with no history
  // gets an empty CostPool.
  std::int64_t valueOf(std::int64_t item_id, const std::string& date, std::int64_t qty_milli) {
    auto& pool = cache_[{item_id, date}];
    if (!pool) {
      const auto found = histories_.find(item_id);
      pool = found == histories_.end() ? domain::CostPool{} : domain::averageCostAt(found->second, date);
    }
    return pool->valueOf(qty_milli);
  }

 private:
  std::map<std::int64_t, domain::StockHistory> histories_;
  std::map<std::pair<std::int64_t, std::string>, std::optional<domain::CostPool>> cache_;
};

// A day's receipts at a hub cost what entered the cost pool there that day,
// a unit at a time; a day without such receipts, the average.
domain::AgingDay agingDayOf(const store::AgingHubDay& day, AverageCosts& costs) {
  // The aggregate is ordered date, inward quantity, inward value, outward quantity. Outward is
  // inward minus net: an inward of 10000 with a net of 4000 gives an outward of 6000.
  domain::AgingDay aging{day.date, day.in_qty_milli, 0, day.in_qty_milli - day.net_qty_milli};
  // A day without receipts keeps an inward value of 0 and needs no cost lookup.
  if (day.in_qty_milli <= 0) return aging;
  // When some of the day's receipts entered the pool, the whole inward quantity is valued at that
  // pool's rate. Otherwise every unit is valued at the item's average on that date.
  aging.in_paise = day.pool_qty_milli > 0
                       ? domain::averageCostValue(day.in_qty_milli, day.pool_paise, day.pool_qty_milli)
                       : costs.valueOf(day.item_id, day.date, day.in_qty_milli);
  return aging;
}

using ItemHub = std::pair<std::int64_t, std::int64_t>;

std::map<std::int64_t, domain::AgedStock> agedByItem(store::Database& db, std::optional<std::int64_t> hub,
                                                     const std::string& as_on, domain::LayerOrder order,
                                                     const domain::AgeLimits& limits) {
  // Openings first: they count before every voucher.
  std::map<ItemHub, std::vector<domain::AgingDay>> days;
  // A positive opening becomes an inward layer carrying its value. A negative or zero one becomes
  // an outward of the negated quantity, so zero adds an empty day.
  for (const auto& row : store::openingRows(db, hub)) {
    const bool in = row.qty_milli > 0;
    days[{row.item_id, row.hub_id}].push_back(
        {row.date, in ? row.qty_milli : 0, in ? row.value_paise : 0, in ? 0 : -row.qty_milli});
  }
  // One AverageCosts instance serves every hub, so its cache is shared across hubs for the same
  // item and date.
  AverageCosts costs(store::stockHistories(db, as_on));
  for (const auto& day : store::agingHubDays(db, as_on, hub)) {
    days[{day.item_id, day.hub_id}].push_back(agingDayOf(day, costs));
  }
  std::map<std::int64_t, domain::AgedStock> aged;
  for (const auto& [key, list] : days) {
    // Each item-hub list is layered and aged on its own before being added into the item's total,
    // so an outflow at one hub never consumes a layer held at another.
    aged[key.first].add(domain::ageLayers(domain::layerStock(list, order), as_on, limits));
  }
  return aged;
}

// Store items: the store group's and its sub-groups'.
std::vector<store::ItemRow> storeItems(store::Database& db) {
  // Group names are compared in lower case, so matching ignores case.
  std::set<std::string> groups;
  const auto all_groups = store::listItemGroups(db);
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  groups.insert(lower(kStoreItemGroup));
  // Passes repeat until one adds nothing, so sub-groups at any depth join whatever their order in
  // the list. For example, if Bolts under Hardware is listed before Hardware under the store
  // group, the first pass adds Hardware and the second adds Bolts. The loop ends because each
  // growing pass adds a new name from a finite list.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& group : all_groups) {
      if (!groups.count(lower(group.name)) && groups.count(lower(group.parent_name))) {
        groups.insert(lower(group.name));
        grew = true;
      }
    }
  }
  std::vector<store::ItemRow> items;
  // Items keep the order listItems returns.
  for (auto& item : store::listItems(db)) {
    if (groups.count(lower(item.group_name))) items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

json StockAnalysisService::aging(std::int64_t company_id, const AgingRequest& request) const {
  // Limits and dates are checked before the company is opened, so bad input fails without touching
  // the database.
  const auto limits = limitsOf(request);
  std::string as_on = reportDate(request.as_on_date, "as_on_date");
  if (as_on.empty()) as_on = platform::localDateToday();
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto order = layerOrderOf(db, request.valuation_method);
    // An empty hub_id in the scope means every hub.
    const auto scope = resolveHubScope(db, request.hub);
    const auto aged = agedByItem(db, scope.hub_id, as_on, order, limits);
    json lines = json::array();
    std::int64_t total_value = 0;
    // Lines follow the item list order, and aged stock for an item that is not listed is left out.
    for (const auto& item : store::listItems(db)) {
      const auto found = aged.find(item.id);
      if (found == aged.end()) continue;
      const auto& stock = found->second;
      // An item is dropped only when its stock, its value and every bucket are all zero. Zero
      // stock with a nonzero value still shows.
      const bool any = stock.stock_milli != 0 || stock.value_paise != 0 ||
                       std::any_of(stock.qty_milli.begin(), stock.qty_milli.end(), [](auto q) { return q != 0; });
      if (!any) continue;
      total_value += stock.value_paise;
      // The bucket keys stay fixed even when custom limits are used; the actual labels are in
      // "buckets".
      lines.push_back({{"item_id", item.id},
                       {"name", item.name},
                       {"group", item.group_name},
                       {"unit", textField(objectOf(item.extra_json), "unit")},
                       {"age_0_30", units(stock.qty_milli[0])},
                       {"age_31_60", units(stock.qty_milli[1])},
                       {"age_61_90", units(stock.qty_milli[2])},
                       {"age_90_plus", units(stock.qty_milli[3])},
                       {"current_stock", units(stock.stock_milli)},
                       {"stock_value", rupees(stock.value_paise)}});
    }
    return json{{"lines", std::move(lines)},
                {"valuation_method", std::string(domain::layerOrderName(order))},
                {"as_on_date", as_on},
                {"day_limits", {limits.first, limits.second, limits.third}},
                {"buckets", domain::ageBucketLabels(limits)},
                {"total_value", rupees(total_value)},
                {"hub_scope", scope.hub_id ? json(*scope.hub_id) : json("ALL")}};
  });
}

json StockAnalysisService::expiry(std::int64_t company_id, const std::string& today_text) const {
  // A date that parseIsoDate cannot read is refused before the database is opened.
  const auto today = domain::parseIsoDate(today_text);
  if (!today) refuseInput("Today's date could not be read.");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    std::map<std::pair<std::int64_t, std::string>, std::string> expiries;
    // A later row for the same item and batch replaces an earlier one.
    for (auto& row : store::batchExpiries(db)) expiries[{row.item_id, row.batch}] = std::move(row.expiry);
    std::map<std::int64_t, store::ItemRow> items;
    for (auto& item : store::listItems(db)) items[item.id] = std::move(item);

    std::vector<std::pair<std::optional<std::int64_t>, json>> lines;
    for (const auto& batch : store::batchBalances(db, "")) {
      if (batch.qty_milli <= 0) continue;  // sold out (or oversold): nothing to expire
      const auto item = items.find(batch.item_id);
      if (item == items.end()) continue;
      const auto stored = expiries.find({batch.item_id, batch.batch});
      // Expiry text that batchExpiryDay cannot read is treated as no expiry.
      const auto day = stored == expiries.end() ? std::nullopt : domain::batchExpiryDay(stored->second);
      const auto left = day ? std::optional(domain::daysLeft(*today, *day)) : std::nullopt;
      // The value is the on-hand share of the batch's inward value, and a batch with no inward
      // quantity is valued at 0.
      const auto value =
          batch.in_qty_milli > 0 ? domain::averageCostValue(batch.qty_milli, batch.in_paise, batch.in_qty_milli) : 0;
      lines.push_back({left,
                       {{"item_id", batch.item_id},
                        {"item_name", item->second.name},
                        {"batch_no", batch.batch},
                        {"expiry_date", day ? json(domain::formatIsoDate(*day)) : json(nullptr)},
                        {"qty", units(batch.qty_milli)},
                        {"unit", textField(objectOf(item->second.extra_json), "unit")},
                        {"stock_value", rupees(value)},
                        {"days_left", left ? json(*left) : json(nullptr)}}});
    }
    // Soonest first; batches without an expiry last.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
      // Dated batches come before undated ones, and among dated batches fewer days left comes
      // first, so expired batches with negative days lead. Undated pairs compare false both ways,
      // so stable_sort keeps their incoming order.
      if (a.first.has_value() != b.first.has_value()) return a.first.has_value();
      return a.first && *a.first < *b.first;
    });
    json list = json::array();
    for (auto& [left, line] : lines) list.push_back(std::move(line));
    return list;
  });
}

json StockAnalysisService::storeRegister(std::int64_t company_id, const StoreRegisterRequest& request) const {
  const auto from = reportDate(request.from_date, "from_date");
  const auto to = reportDate(request.to_date, "to_date");
  // YYYY-MM-DD strings compare in date order. The check applies only when both ends are given.
  if (!from.empty() && !to.empty() && from > to) refuseInput("from_date must not be after to_date.");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto items = storeItems(db);
    std::vector<std::int64_t> ids;
    for (const auto& item : items) ids.push_back(item.id);
    struct Figures {
      std::int64_t opening = 0, purchase = 0, challan_out = 0, other = 0;
    };
    std::map<std::int64_t, Figures> figures;
    for (const auto& row : store::movementsByKind(db, ids, from, to)) {
      auto& line = figures[row.item_id];
      const auto net = row.in_qty_milli - row.out_qty_milli;
      // Rows before the range only net into the opening figure.
      if (row.before) {
        line.opening += net;
      } else if (row.kind == "Purchase" || row.kind == "Receipt Note") {
        line.purchase += row.in_qty_milli;
        line.other -= row.out_qty_milli;
      } else if (row.kind == "Delivery Note") {
        // A delivery note's outward is the challan issue, and any inward on it is added to other.
        line.challan_out += row.out_qty_milli;
        line.other += row.in_qty_milli;
      } else {
        line.other += net;
      }
    }
    json lines = json::array();
    for (const auto& item : items) {
      // operator[] inserts zero figures for an item with no movements, and such an item is skipped
      // below.
      const auto& line = figures[item.id];
      // Because other is already signed, closing is opening + purchase − challan_out + other.
      const auto closing = line.opening + line.purchase - line.challan_out + line.other;
      if (line.opening == 0 && line.purchase == 0 && line.challan_out == 0 && line.other == 0) continue;
      lines.push_back({{"item_id", item.id},
                       {"item_name", item.name},
                       {"group", item.group_name},
                       {"unit", textField(objectOf(item.extra_json), "unit")},
                       {"opening", units(line.opening)},
                       {"purchase", units(line.purchase)},
                       {"challan_out", units(line.challan_out)},
                       {"other", units(line.other)},
                       {"closing", units(closing)}});
    }
    return lines;
  });
}

}  // namespace tavrello::app
