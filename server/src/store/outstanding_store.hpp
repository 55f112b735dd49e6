#pragma once

// The reads of the outstanding, interest and group statement reports.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/bill_wise.hpp"
#include "store/reports_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// A bill reference of a party.
struct PartyBillEntry {
  std::int64_t ledger_id = 0;
  domain::BillEntry entry;
};

// Every bill reference of normal vouchers dated up to `to` (empty: no end)
// in the scope, in entry order (sorting is left to the caller: the scan
// reads the table in its own order, which a million references make worth
// keeping cheap).
std::vector<PartyBillEntry> billEntriesAsOn(Database& db, const HubScope& scope, const std::string& to);

// What a report shows of a voucher beside its bill.
struct VoucherHeading {
  std::string vch_type;    // the voucher type's name
  std::string vch_no;
  std::string kind;        // the type's parent type
  std::string entry_mode;  // "accounting" for the accounting voucher entry's
};
std::optional<VoucherHeading> voucherHeading(Database& db, std::int64_t voucher_id);

// A voucher's net amount to one ledger.
struct LedgerVoucherLine {
  std::int64_t voucher_id = 0;
  std::string date;
  std::string vch_type;
  std::string vch_no;
  std::string kind;        // the type's parent type
  std::string entry_mode;  // "accounting" for the accounting voucher entry's
  std::int64_t amount_paise = 0;  // debit positive
};

// The ledger's normal vouchers dated up to `to` in the scope, newest first,
// handed to `take` one by one until it answers false.
void ledgerVouchersNewestFirst(Database& db, std::int64_t ledger_id, const HubScope& scope, const std::string& to,
                               const std::function<bool(const LedgerVoucherLine&)>& take);

// The ledger's normal vouchers of the range and scope, oldest first.
std::vector<LedgerVoucherLine> ledgerVoucherLines(Database& db, std::int64_t ledger_id, const HubScope& scope,
                                                  const DateRange& range);

}  // namespace tavrello::store
