#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

struct BookRequest {
  std::int64_t ledger_id = 0;
  std::string from;  // either end may be empty (open)
  std::string to;
  // The reconciliation's form: the entries listed for clearing (only the
  // uncleared unless `show_reconciled`) and the statement at the range's end.
  bool is_brs = false;
  bool show_reconciled = true;
};

// The cash and bank book of one ledger, and the bank clearing dates the
// reconciliation keeps. The book is the ledger statement's lines seen from
// the cash or bank account, so the two always agree.
class CashBankService {
 public:
  explicit CashBankService(store::CompanyDatabases& databases) : databases_(databases) {}

  // The ledgers under Bank Accounts or Bank OD A/c: ledger_id, ledger_name,
  // group_name, and the live balance as opening_balance with balance_type.
  nlohmann::json bankLedgers(std::int64_t company_id) const;

  nlohmann::json book(std::int64_t company_id, const BookRequest& request) const;

  // `entries`: objects with voucher_id (or unique_id "VCH-n") and bank_date
  // (YYYY-MM-DD, or empty to un-clear). All are checked before any is
  // written. Answers how many changed.
  int reconcile(std::int64_t company_id, const Session& session, std::int64_t ledger_id,
                const nlohmann::json& entries) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
