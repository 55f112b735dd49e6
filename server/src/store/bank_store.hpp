#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "domain/bank_reconciliation.hpp"
#include "store/reports_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// Bank clearing dates: one per (bank ledger, voucher), the voucher's net
// line on that ledger being what the bank clears.

struct Clearing {
  std::string bank_date;  // YYYY-MM-DD
  std::int64_t amount_paise = 0;
};

// The clearings of the ledger's normal vouchers dated in the range, by
// voucher.
std::map<std::int64_t, Clearing> clearingsInRange(Database& db, std::int64_t ledger_id, const DateRange& range);
std::optional<Clearing> findClearing(Database& db, std::int64_t ledger_id, std::int64_t voucher_id);
void writeClearing(Database& db, std::int64_t ledger_id, std::int64_t voucher_id, const Clearing& clearing);
void removeClearing(Database& db, std::int64_t ledger_id, std::int64_t voucher_id);

// The voucher's net amount on the ledger (debit positive); 0 when it does
// not post there.
std::int64_t voucherNetOnLedger(Database& db, std::int64_t voucher_id, std::int64_t ledger_id);

// What the bank has not yet cleared, as of `as_of`, among the ledger's
// normal vouchers dated before `before`: nets on the ledger with no bank
// date or a bank date after `as_of`, split into deposits (debits) and
// withdrawals (credits).
domain::UnclearedAmounts unclearedDatedBefore(Database& db, std::int64_t ledger_id, const std::string& before,
                                   const std::string& as_of);

}  // namespace tavrello::store
