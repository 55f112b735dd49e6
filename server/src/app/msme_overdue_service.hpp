#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// The bills of suppliers registered as micro or small enterprises that are
// unpaid past the day the payment rule allows (domain/msme_rule.hpp), for
// MSME Form 1. Bills are read from the bill-wise references only: a
// supplier whose books carry none is named apart, not guessed at.
class MsmeOverdueService {
 public:
  explicit MsmeOverdueService(store::CompanyDatabases& databases) : databases_(databases) {}

  // As on `as_on` (empty: `today`), over every hub. Answers `bills` (the
  // overdue bills of micro and small suppliers, oldest first per supplier),
  // `medium` (medium suppliers' bills past their agreed date, which the
  // rule does not bind), `without_references` (MSME suppliers owed money
  // whose bills cannot be read) and `as_on`. UserError for a bad date.
  nlohmann::json report(std::int64_t company_id, const std::string& as_on, const std::string& today) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
