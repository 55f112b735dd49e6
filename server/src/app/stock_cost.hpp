#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "domain/stock_valuation.hpp"
#include "store/books_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {

// What stock costs on one day, for the vouchers that move goods without a
// price of their own (stock journals, challans, physical counts): the
// item's weighted average cost at the end of that day, the one valuation
// the stock reports and the final accounts use (StockService::averageCostAt),
// so moving goods at this cost leaves the average where it was. Each item's
// pool is read once per save, and only for the items the voucher names.
class StockCostAt {
 public:
  // Reads through `db`, inside the caller's transaction.
  StockCostAt(store::Database& db, std::string date) : db_(db), date_(std::move(date)) {}

  // `qty_milli` units of the item at the average cost, signed like the
  // quantity, to the paisa; 0 for an item that has never come in.
  std::int64_t valueOf(std::int64_t item_id, std::int64_t qty_milli);

 private:
  store::Database& db_;
  std::string date_;
  std::map<std::int64_t, domain::CostPool> pools_;
};

// Goods of one item that a voucher takes out of one hub and puts into
// another only change place: their movements stay out of the item's cost
// pool (store::MovementLine::in_cost_pool), or the moved quantity would come
// in again as a new receipt and dilute every later purchase's weight in the
// average. An item on only one side keeps the default (a produced item
// comes in at its cost, a consumed one only goes out).
void keepMovesBetweenHubsOutOfThePool(std::vector<store::MovementLine>& movements);

}  // namespace tavrello::app
