#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "domain/einvoice.hpp"

namespace tavrello::app {

// What the books call things, for turning an e-invoice into a purchase.
struct PurchaseNaming {
  std::string purchase_ledger;  // the built-in purchase account's name today
  // The stock item of that exact name (any case), as the master spells it.
  std::function<std::optional<std::string>(const std::string& description)> item_named;
};

// The body of POST /api/vouchers/sales for the bill: a Purchase numbered
// with the supplier's invoice number, dated on the invoice, at the
// invoice's value, to `ledger_id`. A line whose description names a stock
// item becomes a goods line (quantity, price, discount as a percentage,
// GST rate) so the stock comes in; any other line a line on the purchase
// account at its taxable value and GST rate. Invoice-level other charges
// and discount go to the purchase account untaxed. The invoice path
// recomputes every tax from these.
nlohmann::json purchaseBodyOf(const domain::EInvoice& invoice, std::int64_t company_id, std::int64_t ledger_id,
                              const std::string& source, bool hard_copy_received, const PurchaseNaming& naming);

// The inbox's narration of a posted bill.
std::string inboxNarration(const std::string& source, bool hard_copy_received);

}  // namespace tavrello::app
