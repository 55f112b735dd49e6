/*
 * Computes the comparative MIS for a company, giving sales, purchases, expenses, profits, receipts
 * and payments for each financial year and month. readBooks gathers posted amounts by month and
 * ledger together with voucher totals. placings sorts the ledgers into trading and other nominal
 * ones, and stockValues prices the stock at the start and end of every month. compare walks the
 * requested years month by month, feeds each month's amounts and stock into periodProfit and the
 * ledger classes, and sums the months into yearly totals.
 */
#include "app/comparative_mis_service.hpp"

#include <map>
#include <set>

#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/comparative_mis.hpp"
#include "domain/final_accounts.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"
#include "domain/stock_valuation.hpp"
#include "store/company_schema.hpp"
#include "store/final_accounts_store.hpp"
#include "store/masters_store.hpp"
#include "store/reports_store.hpp"
#include "store/sales_analysis_store.hpp"
#include "store/stock_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
using MonthAmounts = std::map<std::int64_t, std::int64_t>;  // ledger -> paise

double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// "YYYY-MM" of the n-th month (0 = April) of the year starting in `year`.
std::string monthKey(int year, int step) {
  // For example, step 0 gives month 4 of `year`, step 8 gives 12, still in `year`, and step 9
  // gives 1 of year + 1.
  const int month = (3 + step) % 12 + 1;
  return std::to_string(month >= 4 ? year : year + 1) + "-" + twoDigits(month);
}

std::string lastDayOf(const std::string& month_key) {
  // Moves to the first of the next month and steps back one day. For example, "2024-02" gives
  // 2024-02-29 and "2024-12" gives 2024-12-31.
  auto first = *domain::parseIsoDate(month_key + "-01");
  if (++first.month == 13) {
    first.month = 1;
    ++first.year;
  }
  return domain::formatIsoDate(domain::dateOfDayNumber(domain::dayNumber(first) - 1));
}

// How the final accounts place each ledger: in the trading account, among
// the other incomes and expenses, or neither.
enum class Placing { Trading, OtherNominal, Neither };

std::map<std::int64_t, Placing> placings(store::Database& db) {
  std::map<std::int64_t, domain::GroupClass> classes;
  for (auto& [id, group_class] : domain::classifyGroups(store::chartGroups(db))) classes[id] = std::move(group_class);
  std::map<std::int64_t, Placing> placed;
  for (const auto& ledger : store::listLedgers(db)) {
    // A ledger stays Neither and adds to no profit when it has no group, its group is not among
    // the classified ones, or its group's nature is neither Income nor Expenses.
    Placing placing = Placing::Neither;
    if (ledger.group_id) {
      const auto found = classes.find(*ledger.group_id);
      if (found != classes.end()) {
        const auto& group = found->second;
        const bool nominal = group.nature == domain::Nature::Income || group.nature == domain::Nature::Expenses;
        if (nominal) placing = group.trading ? Placing::Trading : Placing::OtherNominal;
      }
    }
    placed[ledger.id] = placing;
  }
  return placed;
}

// Every item's stock value at the end of each date of `dates` (ascending).
std::map<std::string, std::int64_t> stockValues(store::Database& db, const std::vector<std::string>& dates) {
  std::map<std::string, std::int64_t> values;
  for (const auto& date : dates) values[date] = 0;
  if (dates.empty()) return values;
  // Histories are read only up to the last date, so the dates must be ascending. Each item's value
  // at each date is added to that date's total.
  for (const auto& [item, history] : store::stockHistories(db, dates.back())) {
    for (const auto& date : dates) values[date] += domain::stockAt(history, date).value_paise;
  }
  return values;
}

struct Books {
  std::map<std::string, MonthAmounts> by_month;  // "YYYY-MM" -> ledger -> paise
  std::map<std::string, std::map<std::string, std::int64_t>> vouchers;  // kind -> month -> paise
  std::set<int> years;
};

Books readBooks(store::Database& db) {
  Books books;
  // Both ends of the range are left empty. Amounts keyed by (ledger, month) are regrouped by
  // month, then ledger. Only a non-zero amount marks its year as having data.
  for (const auto& [key, amount] : store::postedByLedgerAndMonth(db, store::HubScope{}, {"", ""})) {
    books.by_month[key.second][key.first] += amount;
    if (amount != 0) books.years.insert(domain::financialYearOfMonth(key.second));
  }
  books.vouchers = store::voucherTotalsByMonth(db, {"Receipt", "Payment"});
  for (const auto& [kind, months] : books.vouchers) {
    // Any month with a Receipt or Payment total also marks its year, whatever the amount.
    for (const auto& [month, amount] : months) books.years.insert(domain::financialYearOfMonth(month));
  }
  return books;
}

}  // namespace

json ComparativeMisService::compare(std::int64_t company_id, std::optional<int> from_year,
                                    std::optional<int> to_year) const {
  // Only the years that are supplied are range-checked.
  if ((from_year && (*from_year < 2000 || *from_year > 2099)) || (to_year && (*to_year < 2000 || *to_year > 2099))) {
    refuseInput("The years must be financial years from 2000 to 2099, named by their start year.");
  }
  if (from_year && to_year && *from_year > *to_year) refuseInput("from_year must not be after to_year.");
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const bool non_trading = store::readCompanyInfo(db, store::kCompanyTypeKey).value_or("") == "Non-Trading";
    const auto placed = placings(db);
    const auto classes = LedgerClasses::load(db);
    const auto books = readBooks(db);

    json data = json::object();
    json fys = json::array();
    json months = json::array();
    for (int step = 0; step < 12; ++step) months.push_back(std::string(domain::shortMonthName((3 + step) % 12 + 1)));
    // With no data and no years requested, the answer has empty data and fys but still lists the
    // twelve month names.
    if (books.years.empty() && !from_year && !to_year) return json{{"data", data}, {"fys", fys}, {"months", months}};

    // Without from_year, the range starts at the first year with data, or at to_year when there is
    // none. Without to_year, it ends at the last year with data, but never before first.
    const int first = from_year.value_or(books.years.empty() ? *to_year : *books.years.begin());
    const int last = to_year.value_or(books.years.empty() ? first : std::max(first, *books.years.rbegin()));
    // For example, first 2023 and last 2024 give the day before 2023-04-01 followed by 24 month
    // ends, 25 dates in all. Month n of the range therefore starts at date n and ends at date n +
    // 1.
    std::vector<std::string> stock_dates{dayBefore(std::to_string(first) + "-04-01")};
    for (int year = first; year <= last; ++year) {
      for (int step = 0; step < 12; ++step) stock_dates.push_back(lastDayOf(monthKey(year, step)));
    }
    const auto stock = stockValues(db, stock_dates);

    for (const auto name : domain::kMisParameters) data[std::string(name)] = json::object();
    for (int year = first; year <= last; ++year) {
      const auto label = domain::financialYearLabel(year);
      // fys lists only the years with data, while data still gets an entry for every year in the
      // range.
      if (books.years.count(year)) fys.push_back(label);
      std::map<std::string, std::int64_t> totals;
      std::map<std::string, json> rows;
      for (int step = 0; step < 12; ++step) {
        const auto key = monthKey(year, step);
        const auto found = books.by_month.find(key);
        const MonthAmounts empty;
        const auto& amounts = found == books.by_month.end() ? empty : found->second;
        domain::PeriodResult period;
        for (const auto& [ledger, amount] : amounts) {
          const auto placing = placed.find(ledger);
          if (placing == placed.end()) continue;
          if (placing->second == Placing::Trading) period.trading_paise += amount;
          if (placing->second == Placing::OtherNominal) period.other_nominal_paise += amount;
        }
        // For example, April 2024 in a range starting in 2023 is step 0 of the second year. Its
        // stock runs from index 12, which is 31 March 2024, to index 13, which is 30 April 2024.
        period.stock_start_paise = stock.at(stock_dates[static_cast<std::size_t>((year - first) * 12 + step)]);
        period.stock_end_paise = stock.at(stock_dates[static_cast<std::size_t>((year - first) * 12 + step + 1)]);
        const auto profit = domain::periodProfit(period, non_trading);
        const auto voucher_total = [&](const char* kind) {
          const auto by_kind = books.vouchers.find(kind);
          if (by_kind == books.vouchers.end()) return std::int64_t{0};
          const auto month = by_kind->second.find(key);
          return month == by_kind->second.end() ? std::int64_t{0} : month->second;
        };
        // Sales is negated while the other ledger sums are not, so a credit total on the sales
        // ledgers shows as positive.
        const std::map<std::string, std::int64_t> figures = {
            {"Sales", -classes.sumUnder("sales_accounts", amounts, false)},
            {"Purchase", classes.sumUnder("purchase_accounts", amounts, false)},
            {"Direct Expenses", classes.sumUnder("direct_expenses", amounts, false)},
            {"Gross Profit", profit.gross_paise},
            {"Indirect Expenses", classes.sumUnder("indirect_expenses", amounts, false)},
            {"Net Profit", profit.net_paise},
            {"Receipt", voucher_total("Receipt")},
            {"Payment", voucher_total("Payment")}};
        const std::string month_label(domain::shortMonthName((3 + step) % 12 + 1));
        for (const auto& [name, paise] : figures) {
          rows[name][month_label] = rupees(paise);
          totals[name] += paise;
        }
      }
      // Each parameter's row for the year holds the twelve month figures plus their total. The
      // total is summed in paise and only then converted to rupees.
      for (auto& [name, row] : rows) {
        row["total"] = rupees(totals[name]);
        data[name][label] = std::move(row);
      }
    }
    return json{{"data", std::move(data)}, {"fys", std::move(fys)}, {"months", std::move(months)}};
  });
}

}  // namespace tavrello::app
