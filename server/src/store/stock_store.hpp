#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/stock_valuation.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// Stock as the reports read it: the per-item per-hub day totals (vouchers
// of status 'normal' only) and the opening rows, never every movement;
// one item's movements through the item index.

// Every item's stock history over all hubs up to `to` (inclusive; empty =
// all), by item id; only `item` when given. Openings count before every
// voucher, whatever date they carry.
std::map<std::int64_t, domain::StockHistory> stockHistories(Database& db, const std::string& to,
                                                            std::optional<std::int64_t> item = std::nullopt);

// One item's voucher movements at one hub on one day, summed; the opening
// rows are not in it (see openingStockRows).
struct HubDay {
  std::int64_t item_id = 0;
  std::int64_t hub_id = 0;
  std::string date;
  std::int64_t net_qty_milli = 0;
  std::int64_t inward_qty_milli = 0;  // the day's positive movements
};
// The days up to `to` (empty = all), of one hub and one item when given.
std::vector<HubDay> hubDays(Database& db, const std::string& to, std::optional<std::int64_t> hub,
                            std::optional<std::int64_t> item = std::nullopt);

// Opening stock per item and hub (summed over its rows).
struct OpeningStock {
  std::int64_t item_id = 0;
  std::int64_t hub_id = 0;
  std::int64_t qty_milli = 0;
  std::int64_t value_paise = 0;
};
std::vector<OpeningStock> openingStocks(Database& db, std::optional<std::int64_t> hub,
                                        std::optional<std::int64_t> item = std::nullopt);

// One movement of an item, with the voucher it belongs to.
struct ItemMovement {
  std::int64_t voucher_id = 0;
  std::string date;
  std::int64_t hub_id = 0;
  std::string hub_name;
  std::int64_t qty_milli = 0;  // inward positive
  std::int64_t value_paise = 0;
  bool in_cost_pool = false;
  std::string vch_no;
  std::string type_name;
  std::string parent_type;
  std::string party_name;  // empty when the voucher names no party
  std::string entry_mode;  // "accounting" for the accounting voucher entry's
};
// The item's movements of vouchers that count, dated in [from, to] (open
// ends when empty), at `hub` when given; by date, then entry order.
std::vector<ItemMovement> itemMovements(Database& db, std::int64_t item_id, std::optional<std::int64_t> hub,
                                        const std::string& from, const std::string& to);

// The counting voucher numbered `vch_no` whose type is, or is under, one
// of `kinds` ("Sales", "Purchase"); the latest when several carry the
// number. What a return names as the document it sends goods back on.
struct DocumentRef {
  std::int64_t voucher_id = 0;
  std::string date;
};
std::optional<DocumentRef> findDocument(Database& db, const std::string& vch_no, const std::vector<std::string>& kinds);

// What the voucher's movements of the item put into the cost pool: the
// quantity and value it came in at. Empty when none.
domain::CostPool pooledReceipt(Database& db, std::int64_t voucher_id, std::int64_t item_id);

}  // namespace tavrello::store
