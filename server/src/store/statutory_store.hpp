#pragma once

// The reads of the statutory registers: provisional vouchers, and the
// vouchers of a range with their postings for TDS and TCS.

#include <cstdint>
#include <string>
#include <vector>

#include "store/reports_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// A voucher that does not count in the books yet, or a physical stock
// count.
struct ProvisionalVoucher {
  std::int64_t voucher_id = 0;
  std::string date;
  std::string type_name;
  std::string kind;  // the type's parent type
  std::string vch_no;
  std::string status;
  bool post_dated_flag = false;  // entered as post-dated (an optional voucher may be too)
  std::string party_name;        // the party ledger, else the items counted
  std::string narration;
  std::int64_t total_paise = 0;
  std::string entry_mode;  // "accounting" for the accounting voucher entry's
};

// Optional and post-dated vouchers and physical stock vouchers dated in the
// range (every hub), by date.
std::vector<ProvisionalVoucher> provisionalVouchers(Database& db, const DateRange& range);

}  // namespace tavrello::store
