#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/sqlite.hpp"

namespace tavrello::app {

// Records what a saved invoice was drawn from, inside its save's
// transaction: for each line carrying an `order_line_id`, the order line
// it fulfils (an order of the invoice's side, the same party and item),
// and the quotation named by `quotation_no` (empty for none). Replaces
// what an earlier save of the same voucher recorded. Refuses (UserError)
// links that do not fit, so the whole save rolls back.
void recordInvoiceSources(store::Database& db, std::int64_t voucher_id, const std::string& invoice_parent_type,
                          std::int64_t party_id, const nlohmann::json& items, const std::string& quotation_no);

}  // namespace tavrello::app
