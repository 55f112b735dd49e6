#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/books_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// One goods line of a sale, with its invoice's header.
struct SaleLine {
  std::int64_t voucher_id = 0;
  std::string date;
  std::string vch_no;
  std::string vch_type;
  std::string party_name;
  std::string party_extra_json = "{}";
  std::int64_t line_no = 0;
  DocumentLine line;
};
// The goods lines of the counting sales (types Sales and those under it)
// dated in [from, to], entered on the invoice screen; by date, voucher,
// line. Read through (date) on vouchers.
std::vector<SaleLine> saleLines(Database& db, const std::string& from, const std::string& to);

// The amounts of the counting vouchers of each of `kinds` (a type's parent
// type, else its name) per month ("YYYY-MM"): kind -> month -> paise.
std::map<std::string, std::map<std::string, std::int64_t>> voucherTotalsByMonth(Database& db,
                                                                               const std::vector<std::string>& kinds);

}  // namespace tavrello::store
