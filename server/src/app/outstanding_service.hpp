#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// What the sundry debtors owe and the sundry creditors are owed on a date,
// party by party and bill by bill, with due dates, overdue days and the
// interest on overdue bills.
//
// A party's bills are its open bill-wise references (New Refs and Advances
// less the Agst Refs naming them, and the opening bills of its ledger), and
// whatever of its balance they leave unexplained stands as one amount "On
// Account"; a party whose books carry no references at all has its balance
// matched against its latest vouchers instead. Either way the bills add up
// to the party's ledger balance.
class OutstandingService {
 public:
  explicit OutstandingService(store::CompanyDatabases& databases) : databases_(databases) {}

  // As on `to` (empty: `today`); `from` is checked and answered back (a bill
  // from before it is still outstanding). `hub` as report calls send it.
  // UserError Invalid for a bad date or hub.
  nlohmann::json report(std::int64_t company_id, const std::string& from, const std::string& to,
                        const std::string& hub, const std::string& today) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
