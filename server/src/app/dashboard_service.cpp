/*
 * Builds one company's dashboard for a hub. It gives sales and purchase totals for a period, cash,
 * bank, debtor and creditor balances at the period's end, a twelve-month trend and the latest
 * vouchers. Missing dates default to the current financial year. All figures come from posted
 * ledger amounts, grouped by the ledger classes, inside one reader call.
 */
#include "app/dashboard_service.hpp"

#include "app/daybook_service.hpp"
#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"
#include "platform/clock.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

constexpr int kRecentVouchers = 10;

double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

json DashboardService::summary(std::int64_t company_id, const std::string& from_text, const std::string& to_text,
                               const std::string& hub_text) const {
  store::DateRange period{reportDate(from_text, "from"), reportDate(to_text, "to")};
  const auto today = domain::parseIsoDate(platform::localDateToday());
  // If the local date cannot be parsed, the year falls back to 2000.
  const int today_year = today ? domain::financialYearStart(*today) : 2000;
  if (period.from.empty()) period.from = std::to_string(today_year) + "-04-01";
  if (period.to.empty()) period.to = std::to_string(today_year + 1) + "-03-31";
  // Dates in YYYY-MM-DD form compare correctly as text.
  if (period.from > period.to) refuseInput("The period starts after it ends: 'from' must be on or before 'to'.");
  // The trend always covers the whole financial year in which the period starts, whatever the
  // period's length. For example, a period from 2024-06-01 gives a trend from April 2024 to March
  // 2025.
  const int trend_year = domain::financialYearStart(*domain::parseIsoDate(period.from));

  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto scope = resolveHubScope(db, hub_text);
    const auto classes = LedgerClasses::load(db);
    // The hub scope decides whether opening balances count, and this affects only the balance
    // figures.
    const bool openings = scopeHoldsOpenings(scope);

    const auto in_period = store::postedByLedger(db, scope, period);
    // Balances take every posting up to the period's end, not just those inside it.
    const auto up_to_end = store::postedByLedger(db, scope, {"", period.to});

    json trend = json::array();
    const auto by_month = store::postedByLedgerAndMonth(
        db, scope, {std::to_string(trend_year) + "-04-01", std::to_string(trend_year + 1) + "-03-31"});
    for (int step = 0; step < 12; ++step) {
      const int month = (3 + step) % 12 + 1;  // April first
      const std::string key = std::to_string(month >= 4 ? trend_year : trend_year + 1) + "-" + twoDigits(month);
      std::map<std::int64_t, std::int64_t> month_totals;
      // Each of the twelve months scans all the trend's totals and keeps those whose month
      // matches.
      for (const auto& [ledger_month, amount] : by_month) {
        if (ledger_month.second == key) month_totals[ledger_month.first] += amount;
      }
      trend.push_back({{"month", std::string(domain::shortMonthName(month))},
                       {"sales", rupees(-classes.sumUnder("sales_accounts", month_totals, false))},
                       {"purchase", rupees(classes.sumUnder("purchase_accounts", month_totals, false))}});
    }

    json recent = json::array();
    // Only normal vouchers are listed, newest first, at most ten.
    for (const auto& head : store::vouchersInRange(db, scope, period, store::VoucherOrder::Latest,
                                                   /*normal_only=*/true, kRecentVouchers)) {
      const auto entry = daybookEntry(head, store::voucherPostings(db, head.voucher_id), classes);
      recent.push_back({{"date", head.date},
                        {"type", head.type_name},
                        {"party", entry.party},
                        {"amount", rupees(entry.flow.total_paise)},
                        {"vch_no", head.vch_no},
                        {"unique_id", "VCH-" + std::to_string(head.voucher_id)}});
    }

    // Sales and creditors are negated so their credit-side totals show as positive figures. Sales
    // and purchases use only the period's postings.
    return json{{"totalSales", rupees(-classes.sumUnder("sales_accounts", in_period, false))},
                {"totalPurchase", rupees(classes.sumUnder("purchase_accounts", in_period, false))},
                {"cashInHand", rupees(classes.sumUnder("cash_in_hand", up_to_end, openings))},
                {"bankAccounts", rupees(classes.sumUnder("bank_accounts", up_to_end, openings))},
                {"sundryDebtors", rupees(classes.sumUnder("sundry_debtors", up_to_end, openings))},
                {"sundryCreditors", rupees(-classes.sumUnder("sundry_creditors", up_to_end, openings))},
                {"recentActivity", recent},
                {"monthlyTrend", trend},
                {"from", period.from},
                {"to", period.to}};
  });
}

}  // namespace tavrello::app
