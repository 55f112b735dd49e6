#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// The dashboard's alerts, found in the books as they stand on `today`
// (YYYY-MM-DD): goods at or below zero stock, receivables past the party's
// credit days, a negative cash balance, and GST returns due within five
// days. Each alert: id, type ("Critical", "Warning", "Info", "Success"),
// icon, title, msg and, for stock, itemsList (item_name, current_stock).
// With nothing to report, one "Success" alert says what was checked.
class BusinessAlerts {
 public:
  explicit BusinessAlerts(store::CompanyDatabases& databases) : databases_(databases) {}

  nlohmann::json alerts(std::int64_t company_id, const std::string& today) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
