#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

#include "app/stock_service.hpp"
#include "app/trade_document_service.hpp"
#include "domain/calendar.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Which items will run out, and how much to buy of each from whom.
//
// Sales rate: an item's outward quantity in the stock summary over the
// kRateWindowDays days ending today, divided by that many days. An item is
// listed when its stock plus what its open purchase orders still bring
// covers fewer than kAlertDays days at that rate; the suggested quantity
// tops it up to kCoverDays days: ceil(rate × kCoverDays − stock − on order).
// The supplier and rate are those of the item's latest purchase.
class RestockPlanner {
 public:
  static constexpr int kRateWindowDays = 30;
  static constexpr int kAlertDays = 15;
  static constexpr int kCoverDays = 30;

  RestockPlanner(store::CompanyDatabases& databases, const StockService& stock, const TradeDocumentService& orders)
      : databases_(databases), stock_(stock), orders_(orders) {}

  // {raw_data: [{item_id, item_name, unit, current_stock, on_order,
  // sold_in_window, daily_sales, days_left, run_out_date, suggested_qty,
  // supplier, last_rate, estimated_cost}], grouped_orders: {supplier:
  // [{item_name, suggested_qty, unit, last_rate}]}, total_estimated_cost,
  // window_days, alert_days, cover_days}; items by the day they run out.
  nlohmann::json plan(std::int64_t company_id, const domain::Date& today) const;

 private:
  store::CompanyDatabases& databases_;
  const StockService& stock_;
  const TradeDocumentService& orders_;
};

}  // namespace tavrello::app
