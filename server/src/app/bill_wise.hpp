#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "domain/bill_wise.hpp"
#include "store/masters_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {

// The opening bills of the ledger master (`bill_wise_details`), signed by
// the side of its opening balance; unreadable rows are left out.
std::vector<domain::BillEntry> openingBillsOf(const store::LedgerRow& ledger);

// The open bills of a party: the opening bills of its ledger master
// (`bill_wise_details`, on the side of its opening balance) and every bill
// its normal vouchers opened, less what was set against them. Runs inside
// the caller's transaction; `except_voucher_id` leaves out a voucher being
// altered.
std::vector<domain::PendingBill> openBillsOf(store::Database& db, const store::LedgerRow& ledger,
                                             std::optional<std::int64_t> except_voucher_id = std::nullopt);

// One pending bill as the screens and reports read it: `ref_no`, `pending`
// (the open amount, positive), `side` ("Dr"/"Cr"), `date`, `due_date`,
// `bill_amount`, `ref_type` and the `unique_id` of the voucher that opened
// it (empty for an opening bill).
nlohmann::json pendingBillJson(const domain::PendingBill& bill);

}  // namespace tavrello::app
