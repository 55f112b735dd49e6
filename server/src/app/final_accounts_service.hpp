#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "domain/final_accounts.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

struct FinalAccountsRequest {
  std::string from_date;  // YYYY-MM-DD; empty: since the books began
  std::string to_date;    // YYYY-MM-DD; empty: every voucher stored
};

struct CashSummary {
  std::int64_t opening_paise = 0;  // cash and bank at the start of the range, debit positive
  std::int64_t closing_paise = 0;  // at its end
};

struct FinalAccountsReport {
  std::string from_date;
  std::string to_date;
  bool non_trading = false;
  domain::FinalAccounts accounts;
  domain::StockFigures stock;
  std::vector<domain::CashFlowRow> cash_flow;
  CashSummary cash;
};

// The final accounts of a whole company for a range: trial balance at its
// end, trading and profit and loss (or income and expenditure) over it,
// balance sheet at its end, cash flow and fund flow over it. Balances come
// from the day totals, stock from the movements valued at weighted average
// cost (domain/stock_valuation.hpp).
class FinalAccountsService {
 public:
  explicit FinalAccountsService(store::CompanyDatabases& databases) : databases_(databases) {}

  // UserError Invalid for dates that are not dates or a range that ends
  // before it starts.
  FinalAccountsReport report(std::int64_t company_id, const FinalAccountsRequest& request) const;

 private:
  store::CompanyDatabases& databases_;
};

// The answer's data as the final accounts screen reads it.
nlohmann::json finalAccountsJson(const FinalAccountsReport& report);

}  // namespace tavrello::app
