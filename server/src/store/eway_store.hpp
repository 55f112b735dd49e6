#pragma once

// The e-way bills the portal issued (table eway_bills).

#include <cstdint>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

struct EwayBillRow {
  std::string ewb_no;
  std::string ewb_date;
  std::string valid_upto;
  std::string doc_no;
  std::string doc_date;  // YYYY-MM-DD
  std::string vehicle_no;
  std::int64_t distance_km = 0;
  std::string generated_at;
  std::string generated_by;
};

// Keeps an issued e-way bill; the same number issued again replaces the
// record (the portal answers a retried request with the bill it made).
void recordEwayBill(Database& db, const EwayBillRow& row);

// The e-way bills of documents dated on or after `from` (YYYY-MM-DD),
// oldest first.
std::vector<EwayBillRow> ewayBillsFrom(Database& db, const std::string& from);

}  // namespace tavrello::store
