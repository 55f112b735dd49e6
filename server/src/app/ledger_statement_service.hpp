#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

struct LedgerStatement {
  // The opening line, then one line per normal voucher posting to the
  // ledger in the range (netted per voucher), each with its counter-account
  // and the running balance.
  nlohmann::json lines = nlohmann::json::array();
  // ledger_id, ledger_name, group_name, from_date, to_date, total_dr,
  // total_cr, closing_balance, closing_type and `party` (the letterhead's
  // data of the ledger: address, city, state, pincode, gstin, mobile_no,
  // email).
  nlohmann::json summary = nlohmann::json::object();
};

class LedgerStatementService {
 public:
  explicit LedgerStatementService(store::CompanyDatabases& databases) : databases_(databases) {}

  // The ledger is `ledger_id` when given, else the one named `party_name`
  // (case aside). UserError NotFound when there is none. Either date may be
  // empty (open end).
  LedgerStatement statement(std::int64_t company_id, std::optional<std::int64_t> ledger_id,
                            const std::string& party_name, const std::string& from, const std::string& to) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
