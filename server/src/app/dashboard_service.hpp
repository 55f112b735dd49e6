#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "store/company_database.hpp"

namespace tavrello::app {

// The dashboard's figures for a period and hub, all from postings.
class DashboardService {
 public:
  explicit DashboardService(store::CompanyDatabases& databases) : databases_(databases) {}

  // totalSales: net credit to ledgers under Sales Accounts in [from, to]
  // (sales less returns, before GST); totalPurchase: net debit to ledgers
  // under Purchase Accounts. cashInHand, bankAccounts, sundryDebtors
  // (debit positive) and sundryCreditors (credit positive): balances at the
  // end of `to`, openings included where the hub scope holds them.
  // recentActivity: the latest ten normal vouchers of the period, latest
  // first. monthlyTrend: "Apr" to "Mar" of the financial year `from` is in.
  // Empty `from`/`to`: the financial year of today.
  nlohmann::json summary(std::int64_t company_id, const std::string& from, const std::string& to,
                         const std::string& hub_text) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
