#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "domain/calendar.hpp"
#include "store/books_store.hpp"
#include "store/company_database.hpp"
#include "store/masters_store.hpp"

namespace tavrello::app {

// One line of the trial balance: a ledger's closing balance.
struct TrialBalanceLine {
  std::string particulars;
  std::string group;
  std::int64_t closing_paise = 0;  // debit positive
  std::int64_t opening_paise = 0;
};

struct TrialBalance {
  std::vector<TrialBalanceLine> lines;  // ledgers with a non-zero closing or opening
  // What the ledgers' openings fail to balance by (debit positive); the
  // "Difference in Opening Balances" line carries its opposite.
  std::int64_t opening_difference_paise = 0;
};

// What the numbering of a new voucher proposes.
struct NextNumber {
  std::string vch_no;  // empty for Manual and None
  bool is_auto = false;
};

// The books of a company: posting vouchers, and the balances and numbers
// computed from them.
class BooksService {
 public:
  explicit BooksService(store::CompanyDatabases& databases) : databases_(databases) {}

  // Stores a whole voucher in one write transaction (UserError Invalid when
  // its postings do not balance or it names unknown ledgers or items).
  std::int64_t postVoucher(std::int64_t company_id, store::VoucherDraft voucher);

  // Closing balances at the end of `to_date` (YYYY-MM-DD, empty = all),
  // openings included. Balances before `from_date` are part of the closing,
  // as a trial balance shows them.
  TrialBalance trialBalance(std::int64_t company_id, const std::string& to_date) const;

  // The next number of voucher type `type_name` for a voucher dated `date`,
  // from the type's numbering method, rules and period and the vouchers
  // already stored. UserError NotFound for an unknown type.
  NextNumber nextNumber(std::int64_t company_id, const std::string& type_name, const std::string& date) const;
  // The same inside a transaction the caller holds (a save numbering its
  // voucher in the transaction that stores it, so two saves cannot take
  // the same number).
  static NextNumber nextNumberIn(store::Database& db, const store::VoucherTypeRow& type, const domain::Date& date);

  // Post-dated vouchers whose date has arrived become normal and enter the
  // balances. Cheap after the first call of the day per company: every
  // read of balances or reports calls it first.
  void catchUpPostDated(std::int64_t company_id) const;

 private:
  store::CompanyDatabases& databases_;
  mutable std::mutex caught_up_mutex_;
  mutable std::map<std::int64_t, std::string> caught_up_on_;  // company -> the day last promoted
};

// The trial balance as the final accounts screen reads it: lines with
// particulars, amount, type ("Dr"/"Cr"), group and opening_balance.
nlohmann::json trialBalanceJson(const TrialBalance& balance);

}  // namespace tavrello::app
