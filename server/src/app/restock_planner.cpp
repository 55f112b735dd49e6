/*
 * Builds the restock plan for one company. It first takes the stock summary over the rate window
 * ending today across all hubs, and totals the quantities still open on purchase orders per item.
 * Then, inside one reader on the company database, it collects the purchase voucher types and
 * looks up each flagged item's latest purchase line for supplier and rate. Suggestions are
 * stable-sorted by days left and emitted twice: as flat lines and grouped per supplier, with the
 * estimated cost totalled in paise.
 */
#include "app/restock_planner.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "app/open_company.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"
#include "store/masters_store.hpp"
#include "store/vouchers_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// Supplier label used when an item has no earlier purchase, or that purchase carries no party
// name; all such items share one group in grouped_orders.
constexpr const char* kUnknownSupplier = "Supplier not known";

// Missing keys and non-numeric values (null, strings) read as 0, so an absent quantity counts as
// none.
double numberIn(const json& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_number() ? found->get<double>() : 0.0;
}

// Open quantity per item over the purchase orders not yet completed.
std::map<std::int64_t, double> openPurchaseQuantities(const json& orders) {
  std::map<std::int64_t, double> open;
  for (const auto& order : orders) {
    // Only purchase orders not flagged closed are counted; every other trade document is skipped.
    if (order.value("order_type", "") != "Purchase Order" || order.value("closed", false)) continue;
    for (const auto& line : order["items"]) {
      const auto item_id = line.value("item_id", std::int64_t{0});
      // A negative open quantity counts as 0, so an over-received line cannot cancel what the
      // item's other lines still bring. Lines without a positive item_id are ignored.
      if (item_id > 0) open[item_id] += std::max(0.0, numberIn(line, "open_qty"));
    }
  }
  return open;
}

// One planned purchase: the finished output line, plus the supplier, days left and cost kept apart
// for sorting, grouping and the total.
struct Suggestion {
  json line;
  std::string supplier;
  double days_left = 0;
  std::int64_t cost_paise = 0;
};

}  // namespace

json RestockPlanner::plan(std::int64_t company_id, const domain::Date& today) const {
  // The window includes today: with kRateWindowDays 30, it starts at today's day number minus 29,
  // giving 30 days in all.
  const auto window_start = domain::dateOfDayNumber(domain::dayNumber(today) - (kRateWindowDays - 1));
  const json summary =
      stock_.summary(company_id, {domain::formatIsoDate(window_start), domain::formatIsoDate(today), "ALL"});
  const auto on_order = openPurchaseQuantities(orders_.list(TradeKind::Order, company_id));

  std::vector<Suggestion> suggestions;
  // One reader covers the voucher types and every latest-purchase lookup, so they see the same
  // state of the books.
  openCompany(databases_, company_id)->withReader([&](store::Database& db) {
    std::vector<std::int64_t> purchase_types;
    for (const auto& type : store::listVoucherTypes(db)) {
      // A type counts as a purchase when it is "Purchase" itself or has Purchase as its parent, so
      // user-made purchase types also supply supplier and rate.
      if (type.name == "Purchase" || type.parent_type == "Purchase") purchase_types.push_back(type.id);
    }
    for (const auto& line : summary["lines"]) {
      const auto item_id = line.value("item_id", std::int64_t{0});
      const double sold = numberIn(line, "outwards");
      const double stock = numberIn(line, "closing");
      const double ordered = on_order.contains(item_id) ? on_order.at(item_id) : 0.0;
      // Example: 60 sold in 30 days gives 2 a day and an alert line of 2 × 15 = 30. Stock 10 plus
      // 5 on order is 15, below 30, so the item is listed. An item with no sales is never listed.
      const double daily = sold / kRateWindowDays;
      if (daily <= 0 || stock + ordered >= daily * kAlertDays) continue;
      // Continuing the example: 2 × 30 − 10 − 5 = 45. The 1e-9 keeps a float result such as
      // 45.0000000001 from rounding up to 46.
      const double suggested = std::ceil(daily * kCoverDays - stock - ordered - 1e-9);
      if (suggested <= 0) continue;
      const auto last = store::lastItemLine(db, item_id, purchase_types);
      // Without an earlier purchase the rate is 0, so the item's estimated cost is 0.
      const std::int64_t rate_centipaise = last ? last->rate_centipaise : 0;
      // Stock at or below zero means out now: days left 0 and the run-out date is today. Stock 10
      // at 2 a day gives 5 days.
      const double days_left = stock <= 0 ? 0.0 : stock / daily;
      Suggestion suggestion;
      suggestion.supplier = last && !last->party_name.empty() ? last->party_name : kUnknownSupplier;
      suggestion.days_left = days_left;
      // rate_centipaise / 100 is paise per unit. Example: 45 units at 12345 centipaise is 45 ×
      // 123.45 = 5555.25, rounded to 5555 paise.
      suggestion.cost_paise = std::llround(suggested * static_cast<double>(rate_centipaise) / 100.0);
      // The rate is in hundredths of a paisa, so dividing by 10000 gives rupees for last_rate.
      // daily_sales is rounded to three decimals, and days_left is floored, as is the run-out
      // date's offset.
      suggestion.line = {
          {"item_id", item_id},
          {"item_name", line.value("item_name", "")},
          {"unit", line.value("unit", "")},
          {"current_stock", stock},
          {"on_order", ordered},
          {"sold_in_window", sold},
          {"daily_sales", std::round(daily * 1000.0) / 1000.0},
          {"days_left", std::floor(days_left)},
          {"run_out_date",
           domain::formatIsoDate(domain::dateOfDayNumber(domain::dayNumber(today) +
                                                         static_cast<std::int64_t>(std::floor(days_left))))},
          {"suggested_qty", suggested},
          {"supplier", suggestion.supplier},
          {"last_rate", static_cast<double>(rate_centipaise) / 10000.0},
          {"estimated_cost", domain::toJsonRupees({suggestion.cost_paise})}};
      suggestions.push_back(std::move(suggestion));
    }
  });
  // The sort is stable, so items with equal days left keep the stock summary's order. It compares
  // the unfloored days left.
  std::stable_sort(suggestions.begin(), suggestions.end(),
                   [](const Suggestion& a, const Suggestion& b) { return a.days_left < b.days_left; });

  json raw = json::array();
  json grouped = json::object();
  std::int64_t total_paise = 0;
  for (auto& suggestion : suggestions) {
    const auto& line = suggestion.line;
    // push_back on a missing key creates that supplier's array. Within one supplier, entries
    // follow run-out order.
    grouped[suggestion.supplier].push_back({{"item_name", line["item_name"]},
                                            {"suggested_qty", line["suggested_qty"]},
                                            {"unit", line["unit"]},
                                            {"last_rate", line["last_rate"]}});
    total_paise += suggestion.cost_paise;
    // The line is moved only after the grouped entry has copied its fields from it.
    raw.push_back(std::move(suggestion.line));
  }
  return {{"raw_data", std::move(raw)},
          {"grouped_orders", std::move(grouped)},
          {"total_estimated_cost", domain::toJsonRupees({total_paise})},
          {"window_days", kRateWindowDays},
          {"alert_days", kAlertDays},
          {"cover_days", kCoverDays}};
}

}  // namespace tavrello::app
