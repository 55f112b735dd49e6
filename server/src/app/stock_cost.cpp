/*
 * Values goods moved without a price at the item's day-end average cost, keeping one cost pool per
 * item. It also marks the movements of any item that a voucher both takes out and puts in so they
 * stay out of the cost pool.
 */
#include "app/stock_cost.hpp"

#include <utility>

#include "app/stock_service.hpp"

namespace tavrello::app {

std::int64_t StockCostAt::valueOf(std::int64_t item_id, std::int64_t qty_milli) {
  // A zero quantity returns 0 without reading the pool.
  if (qty_milli == 0) return 0;
  auto found = pools_.find(item_id);
  if (found == pools_.end()) found = pools_.emplace(item_id, StockService::averageCostAt(db_, item_id, date_)).first;
  return found->second.valueOf(qty_milli);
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
