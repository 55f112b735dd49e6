#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// Price lists: per price level and applicable date, a rate and a discount
// percent for items. The list in force on a day is the level's list with
// the latest applicable date on or before it.

struct PriceListRow {
  std::int64_t item_id = 0;
  std::int64_t rate_micro = 0;
  std::int64_t discount_micro = 0;  // percent, in millionths
};

struct PriceListHeader {
  std::int64_t list_id = 0;
  std::string price_level;
  std::string applicable_date;
};

// The level's list in force on `date`; absent when none has begun by then.
std::optional<PriceListHeader> priceListInForce(Database& db, const std::string& level, const std::string& date);
// The level's list with the latest applicable date; absent without lists.
std::optional<PriceListHeader> latestPriceList(Database& db, const std::string& level);
std::vector<PriceListRow> priceListRows(Database& db, std::int64_t list_id);
// The item's row of the list in force on `date` at the level.
std::optional<PriceListRow> priceListRate(Database& db, const std::string& level, std::int64_t item_id,
                                          const std::string& date);
// Replaces the level's list of that applicable date with `rows`.
void savePriceList(Database& db, const std::string& level, const std::string& applicable_date,
                   const std::vector<PriceListRow>& rows, const std::string& saved_at, const std::string& saved_by);
// The levels that have a list or that a ledger names (its `price_level`,
// "Not Applicable" aside), by name.
std::vector<std::string> knownPriceLevels(Database& db);

}  // namespace tavrello::store
