#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

struct AgingRequest {
  std::string valuation_method;  // "FIFO", "LIFO"; empty: the setting stockValuationMethod, else FIFO
  std::string hub;               // a hub's number, or empty / "ALL" for every hub
  std::string as_on_date;        // YYYY-MM-DD; empty: today
  std::optional<std::array<int, 3>> day_limits;  // the buckets' upper limits; absent: 30, 60, 90
};

struct StoreRegisterRequest {
  std::string from_date;
  std::string to_date;
};

// The item group whose items (and those of its sub-groups) are store items:
// consumables bought in and issued out on delivery notes.
inline constexpr const char* kStoreItemGroup = "Store Items";

// Reports on the stock on hand: its age by inward layers (FIFO or LIFO),
// its batches and their expiry, and the store items' register. Quantities
// come from the day totals and the movement rows; nothing is written.
class StockAnalysisService {
 public:
  explicit StockAnalysisService(store::CompanyDatabases& databases) : databases_(databases) {}

  // {lines, valuation_method, as_on_date, day_limits, total_value}: per
  // item with stock, the quantity in each age bucket, the stock and its
  // value under the method. UserError Invalid for a bad method, date,
  // limits or hub.
  nlohmann::json aging(std::int64_t company_id, const AgingRequest& request) const;

  // Every batch with stock on hand: item, batch, expiry, quantity, value
  // and days left (from `today`, YYYY-MM-DD).
  nlohmann::json expiry(std::int64_t company_id, const std::string& today) const;

  // Per store item: opening, purchased in, issued on delivery notes,
  // other movements and closing quantity of the range.
  nlohmann::json storeRegister(std::int64_t company_id, const StoreRegisterRequest& request) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
