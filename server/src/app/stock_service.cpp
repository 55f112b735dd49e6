/*
 * Builds the stock summary and a single item's stock ledger from a company's reader. Both check
 * the date range, resolve the hub scope, and split quantities in quantitiesByItem into an opening
 * (opening stock plus days up to the day before the range) and in-range inwards and outwards.
 * Values come from each item's stock history, taken as the weighted average pool at a date. The
 * summary adds group and category totals, while the ledger walks the item's movements with a
 * running balance revalued at each movement's date. averageCostAt serves single-item lookups on a
 * given date.
 */
#include "app/stock_service.hpp"

#include <map>
#include <optional>

#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/money.hpp"
#include "domain/stock_summary.hpp"
#include "store/masters_store.hpp"
#include "store/stock_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

double units(std::int64_t qty_milli) { return static_cast<double>(qty_milli) / 1000.0; }
double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

struct Range {
  std::string from;
  std::string to;
  std::string before;  // the last day before the range; "0000-00-00" (openings only) when it has no start
};

// YYYY-MM-DD strings compare in date order, and the range is refused only when both ends are
// given.
Range rangeOf(const StockRequest& request) {
  Range range{reportDate(request.from_date, "from_date"), reportDate(request.to_date, "to_date"), ""};
  if (!range.from.empty() && !range.to.empty() && range.from > range.to) {
    refuseInput("from_date must not be after to_date.");
  }
  // With no start, the before date sorts below every real date, so no day falls before the range
  // and the opening comes from opening stock alone.
  range.before = range.from.empty() ? "0000-00-00" : dayBefore(range.from);
  return range;
}

// A missing or non-string field reads as empty.
std::string textOf(const json& record, const char* name) {
  const auto found = record.find(name);
  return found != record.end() && found->is_string() ? found->get<std::string>() : "";
}

json figuresJson(const domain::StockFiguresLine& figures) {
  return {{"opening", units(figures.opening_qty_milli)},   {"inwards", units(figures.inward_qty_milli)},
          {"outwards", units(figures.outward_qty_milli)},  {"closing", units(figures.closing_qty_milli)},
          {"opening_value", rupees(figures.opening_paise)}, {"closing_value", rupees(figures.closing_paise)}};
}

json totalRowsJson(const std::vector<domain::StockTotalRow>& rows) {
  json list = json::array();
  for (const auto& row : rows) {
    auto entry = figuresJson(row.figures);
    entry["name"] = row.name;
    list.push_back(std::move(entry));
  }
  return list;
}

// Quantities of each item at the scope's hubs: before the range (openings
// included) and within it.
std::map<std::int64_t, domain::StockFiguresLine> quantitiesByItem(store::Database& db, const Range& range,
                                                                  std::optional<std::int64_t> hub,
                                                                  std::optional<std::int64_t> item = {}) {
  std::map<std::int64_t, domain::StockFiguresLine> figures;
  for (const auto& opening : store::openingStocks(db, hub, item)) {
    figures[opening.item_id].opening_qty_milli += opening.qty_milli;
  }
  // Days are read up to the end of the range. Those on or before the day before the range net into
  // the opening; in-range days split into inward and outward = inward − net. An inward of 8000
  // with a net of 3000 gives an outward of 5000.
  for (const auto& day : store::hubDays(db, range.to, hub, item)) {
    auto& line = figures[day.item_id];
    if (day.date <= range.before) {
      line.opening_qty_milli += day.net_qty_milli;
    } else {
      line.inward_qty_milli += day.inward_qty_milli;
      line.outward_qty_milli += day.inward_qty_milli - day.net_qty_milli;
    }
  }
  for (auto& [id, line] : figures) {
    // Closing is derived here rather than read.
    line.closing_qty_milli = line.opening_qty_milli + line.inward_qty_milli - line.outward_qty_milli;
  }
  return figures;
}

}  // namespace

json StockService::summary(std::int64_t company_id, const StockRequest& request) const {
  const auto range = rangeOf(request);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto scope = resolveHubScope(db, request.hub);
    const auto quantities = quantitiesByItem(db, range, scope.hub_id);
    const auto histories = store::stockHistories(db, range.to);

    json lines = json::array();
    std::vector<domain::StockSummaryLine> summary_lines;
    domain::StockFiguresLine totals;
    for (const auto& item : store::listItems(db)) {
      domain::StockSummaryLine line;
      // Every listed item gets a line, and one without stock figures keeps zeros.
      if (const auto found = quantities.find(item.id); found != quantities.end()) line.figures = found->second;
      domain::CostPool closing_pool;
      if (const auto history = histories.find(item.id); history != histories.end()) {
        // The opening is valued at the average on the day before the range and the closing at the
        // average on its last day. An item without history keeps zero values and an empty pool.
        line.figures.opening_paise =
            domain::averageCostAt(history->second, range.before).valueOf(line.figures.opening_qty_milli);
        closing_pool = domain::averageCostAt(history->second, range.to);
        line.figures.closing_paise = closing_pool.valueOf(line.figures.closing_qty_milli);
      }
      // Parsing is done without exceptions; extra data that is not an object leaves the category,
      // size and unit empty.
      const auto extra = json::parse(item.extra_json, nullptr, false);
      line.item_group = item.group_name;
      line.item_category = extra.is_object() ? textOf(extra, "item_category") : "";
      auto entry = figuresJson(line.figures);
      entry["item_id"] = item.id;
      entry["item_name"] = item.name;
      entry["item_group"] = line.item_group;
      entry["item_category"] = line.item_category;
      entry["item_size"] = extra.is_object() ? textOf(extra, "item_size") : "";
      entry["unit"] = extra.is_object() ? textOf(extra, "unit") : "";
      // 1000 thousandths is one unit, so this is the closing average cost per unit.
      entry["average_cost"] = rupees(closing_pool.valueOf(1000));
      lines.push_back(std::move(entry));
      totals.add(line.figures);
      summary_lines.push_back(std::move(line));
    }
    return json{{"lines", std::move(lines)},
                {"groups", totalRowsJson(domain::totalsByGroup(summary_lines))},
                {"categories", totalRowsJson(domain::totalsByCategory(summary_lines))},
                {"totals", figuresJson(totals)},
                {"hub_scope", scope.hub_id ? json(*scope.hub_id) : json("ALL")}};
  });
}

json StockService::itemLedger(std::int64_t company_id, std::int64_t item_id, const StockRequest& request) const {
  const auto range = rangeOf(request);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto item = store::findItem(db, item_id);
    if (!item) throw UserError(UserError::Kind::NotFound, "There is no stock item with the id " + std::to_string(item_id) + ".");
    const auto scope = resolveHubScope(db, request.hub);
    const auto quantities = quantitiesByItem(db, range, scope.hub_id, item_id);
    // The item has no entry when it has neither opening stock nor day totals in scope.
    const std::int64_t opening_qty = quantities.count(item_id) ? quantities.at(item_id).opening_qty_milli : 0;
    auto histories = store::stockHistories(db, range.to, item_id);
    // operator[] inserts an empty history when the item has none, so averageCostAt always receives
    // a history.
    const auto& history = histories[item_id];
    const auto opening_value = domain::averageCostAt(history, range.before).valueOf(opening_qty);

    json movements = json::array();
    std::int64_t balance = opening_qty;
    std::int64_t balance_value = opening_value;
    std::string pool_date;
    domain::CostPool pool;
    for (const auto& movement : store::itemMovements(db, item_id, scope.hub_id, range.from, range.to)) {
      // The pool is looked up again only when the date differs from the previous movement's, so
      // consecutive same-day movements share one lookup.
      if (movement.date != pool_date) {
        pool = domain::averageCostAt(history, movement.date);
        pool_date = movement.date;
      }
      balance += movement.qty_milli;
      // The running balance is revalued in full at that day's average, not built up from each
      // movement's cost.
      balance_value = pool.valueOf(balance);
      // What entered the pool moved at its own cost; the rest at the average.
      const std::int64_t cost = movement.in_cost_pool ? movement.value_paise : pool.valueOf(movement.qty_milli);
      const bool in = movement.qty_milli > 0;
      movements.push_back({{"voucher_id", movement.voucher_id},
                           {"unique_id", "VCH-" + std::to_string(movement.voucher_id)},
                           {"vch_date", movement.date},
                           {"vch_type", movement.type_name},
                           {"parent_type", movement.parent_type},
                           {"vch_no", movement.vch_no},
                           {"entry_mode", movement.entry_mode},
                           {"party_name", movement.party_name},
                           {"hub_id", movement.hub_id},
                           {"hub_name", movement.hub_name},
                           {"inward", in ? units(movement.qty_milli) : 0.0},
                           {"outward", in ? 0.0 : units(-movement.qty_milli)},
                           {"value", rupees(cost < 0 ? -cost : cost)},
                           {"balance", units(balance)},
                           {"balance_value", rupees(balance_value)}});
    }
    // Closing uses the average at the range end, which can differ from the last balance_value when
    // the last movement falls before that day.
    const auto closing_value = domain::averageCostAt(history, range.to).valueOf(balance);
    return json{{"movements", std::move(movements)},
                {"item", {{"item_id", item->id}, {"item_name", item->name}}},
                {"opening_balance", units(opening_qty)},
                {"opening_value", rupees(opening_value)},
                {"closing_balance", units(balance)},
                {"closing_value", rupees(closing_value)},
                {"hub_scope", scope.hub_id ? json(*scope.hub_id) : json("ALL")}};
  });
}

domain::CostPool StockService::averageCostAt(store::Database& db, std::int64_t item_id, const std::string& date) {
  const auto histories = store::stockHistories(db, date, item_id);
  const auto found = histories.find(item_id);
  // An item with no history up to the date gets an empty pool.
  return found == histories.end() ? domain::CostPool{} : domain::averageCostAt(found->second, date);
}

}  // namespace tavrello::app
