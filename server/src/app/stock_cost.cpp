#include "app/stock_cost.hpp"

#include <utility>

#include "store/final_accounts_store.hpp"

namespace tavrello::app {

StockCostAt::StockCostAt(store::Database& db, std::string date)
    : date_(std::move(date)), histories_(store::stockHistories(db, date_)) {}

std::int64_t StockCostAt::valueOf(std::int64_t item_id, std::int64_t qty_milli) const {
  if (qty_milli == 0) return 0;
  const auto found = histories_.find(item_id);
  if (found == histories_.end()) return 0;
  // The valuation answers what the stock on hand is worth; what `qty`
  // more (or fewer) units are worth is the difference it makes, which is
  // the quantity at the day's average, whatever the stock on hand.
  const auto& history = found->second;
  auto moved = history;
  if (moved.days.empty() || moved.days.back().date != date_) moved.days.push_back({date_, 0, 0, 0});
  moved.days.back().net_qty_milli += qty_milli;
  return domain::stockAt(moved, date_).value_paise - domain::stockAt(history, date_).value_paise;
}

void keepMovesBetweenHubsOutOfThePool(std::vector<store::MovementLine>& movements) {
  std::map<std::int64_t, std::pair<bool, bool>> sides;  // item -> (goes out, comes in)
  for (const auto& movement : movements) {
    auto& side = sides[movement.item_id];
    (movement.qty_milli < 0 ? side.first : side.second) = true;
  }
  for (auto& movement : movements) {
    const auto& side = sides[movement.item_id];
    if (side.first && side.second) movement.in_cost_pool = false;
  }
}

}  // namespace tavrello::app
