#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// One account group for a range: every ledger under it (its sub-groups
// included) with opening, debits, credits and closing, and every voucher
// line of those ledgers.
class GroupStatementService {
 public:
  explicit GroupStatementService(store::CompanyDatabases& databases) : databases_(databases) {}

  // `summary` (one line per ledger, by name), `vouchers` (by date) and
  // `totals`. UserError Invalid for no or an unknown group, a bad date or
  // hub.
  nlohmann::json statement(std::int64_t company_id, const std::string& group_name, const std::string& from,
                           const std::string& to, const std::string& hub) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
