/*
 * Values a return's stock movements at cost, choosing by the voucher's parent type. Both valuers
 * rewrite value_paise in place and mark each movement as part of the cost pool; any other type
 * leaves the movements untouched.
 */
#include "app/returns_at_cost.hpp"

#include "app/stock_service.hpp"
#include "store/stock_store.hpp"

namespace tavrello::app {
namespace {

void valueCustomerReturn(store::Database& db, const std::string& original_vch_no, const std::string& date,
                         std::vector<store::MovementLine>& movements) {
  std::string cost_date = date;
  if (!original_vch_no.empty()) {
    // The sale's date is used only when the named voucher is a Sales document dated on or before
    // the return. A missing or later-dated sale falls back to the return's date.
    if (const auto sale = store::findDocument(db, original_vch_no, {"Sales"}); sale && sale->date <= date) {
      cost_date = sale->date;
    }
  }
  for (auto& movement : movements) {
    // Every movement is overwritten with the average cost at that date applied to its signed
    // quantity.
    movement.value_paise = StockService::averageCostAt(db, movement.item_id, cost_date).valueOf(movement.qty_milli);
    movement.in_cost_pool = true;
  }
}

void valueSupplierReturn(store::Database& db, const std::string& original_vch_no,
                         std::vector<store::MovementLine>& movements) {
  const auto purchase =
      original_vch_no.empty() ? std::nullopt : store::findDocument(db, original_vch_no, {"Purchase"});
  for (auto& movement : movements) {
    if (purchase) {
      const auto received = store::pooledReceipt(db, purchase->voucher_id, movement.item_id);
      // The value is replaced only when the purchase received a positive quantity of this item;
      // otherwise the movement keeps its own value but still joins the pool.
      if (received.qty_milli > 0) movement.value_paise = received.valueOf(movement.qty_milli);
    }
    movement.in_cost_pool = true;
  }
}

}  // namespace

void valueReturnsAtCost(store::Database& db, const std::string& parent_type, const std::string& original_vch_no,
                        const std::string& date, std::vector<store::MovementLine>& movements) {
  if (parent_type == "Credit Note" || parent_type == "Rejection In") {
    valueCustomerReturn(db, original_vch_no, date, movements);
  } else if (parent_type == "Debit Note" || parent_type == "Rejection Out") {
    valueSupplierReturn(db, original_vch_no, movements);
  }
}

}  // namespace tavrello::app
