#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/bill_wise.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// Bill-wise references of parties (table bill_refs, written with their
// voucher by postVoucher), read for pending bills.

// Every reference of the ledger's normal vouchers (optional, post-dated and
// cancelled ones settle nothing), in date order, optionally without one
// voucher (the one being altered). Reads the index by ledger.
std::vector<domain::BillEntry> billEntriesOfLedger(Database& db, std::int64_t ledger_id,
                                                   std::optional<std::int64_t> except_voucher_id = std::nullopt);

// A built-in ledger by its fixed key ("output_cgst"...), whatever it is
// called today.
std::optional<std::int64_t> ledgerIdBySystemKey(Database& db, const std::string& key);

}  // namespace tavrello::store
