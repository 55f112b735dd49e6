#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>

#include "app/accounting_voucher_service.hpp"
#include "app/session.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Bank statements read offline (CSV exports by their header names, PDF
// text, or character recognition of a photo), the running balance checked
// line by line, and a ledger suggested for each line from the books
// (domain/bank_statement, domain/ledger_suggestion). Reviewed lines become
// receipts, payments or contra vouchers in the chosen bank through the
// accounting voucher path, in one transaction; lines without a ledger go to
// the Suspense A/c ledger, and a line the books already hold is not entered
// again but marked cleared on the statement's date.
class StatementScanner {
 public:
  StatementScanner(store::CompanyDatabases& databases, AccountingVoucherService& accounting)
      : databases_(databases), accounting_(accounting) {}

  // {entries (the scanned bank entries), statement: {source, layout,
  // balance_chain, broken_lines, skipped}}.
  nlohmann::json scan(std::int64_t company_id, const std::filesystem::path& upload) const;

  // Body: ledger_id (the bank), hub_id, entries (date, narration,
  // reference, withdrawal, deposit, ledger_id or none for suspense). All or
  // nothing. Answers {posted, already_in_books, to_suspense, entries}.
  nlohmann::json post(std::int64_t company_id, const Session& session, const nlohmann::json& body);

 private:
  store::CompanyDatabases& databases_;
  AccountingVoucherService& accounting_;
};

}  // namespace tavrello::app
