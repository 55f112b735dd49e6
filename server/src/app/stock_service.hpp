#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "domain/stock_valuation.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

struct StockRequest {
  std::string from_date;  // YYYY-MM-DD; empty: since the books began
  std::string to_date;    // YYYY-MM-DD; empty: every voucher stored
  std::string hub;        // a hub's number, or empty / "ALL" for every hub
};

// Stock quantities and their value at weighted average cost
// (domain/stock_valuation.hpp), per hub or for the whole company. Every
// figure comes from the per-item per-hub day totals; one item's ledger
// reads that item's movements through the item index.
class StockService {
 public:
  explicit StockService(store::CompanyDatabases& databases) : databases_(databases) {}

  // Answers {lines, groups, categories, totals}: per item the opening,
  // inward, outward and closing quantities of the range at the hub, and
  // the opening and closing values. UserError Invalid for bad dates or
  // hub, NotFound for an unknown hub.
  nlohmann::json summary(std::int64_t company_id, const StockRequest& request) const;

  // Answers {movements, opening_balance, opening_value, closing_balance,
  // closing_value, item}: the item's movements in the range with the
  // running quantity and value. UserError NotFound for an unknown item.
  nlohmann::json itemLedger(std::int64_t company_id, std::int64_t item_id, const StockRequest& request) const;

  // The item's weighted average cost pool at the end of `date` (empty: after
  // every voucher). One pool per item covers every hub, so a hub's stock is
  // worth its quantity at this average and a move between hubs changes no
  // value. Reads through `db`, so it can run inside the caller's write
  // transaction and see what that transaction wrote so far.
  static domain::CostPool averageCostAt(store::Database& db, std::int64_t item_id, const std::string& date);

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
