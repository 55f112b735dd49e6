/*
 * Turns a period's posted totals into gross and net profit, and maps a "YYYY-MM" month to the
 * financial year it falls in.
 */
#include "domain/comparative_mis.hpp"

#include <string>

namespace tavrello::domain {

Profit periodProfit(const PeriodResult& period, bool non_trading) {
  const auto stock_change = period.stock_end_paise - period.stock_start_paise;
  // Debits are positive, so the negated sum is profit: a trading total of 1,000 debit and other
  // postings of 200 debit, with stock up by 1,500, give a net of 300.
  if (non_trading) return {0, -(period.trading_paise + period.other_nominal_paise) + stock_change};
  // Sales of 10,000 credit against purchases of 7,000 debit make the trading total -3,000; with
  // stock up by 500, gross profit is 3,500.
  const auto gross = -period.trading_paise + stock_change;
  return {gross, gross - period.other_nominal_paise};
}

int financialYearOfMonth(std::string_view year_month) {
  // Text shorter than "YYYY-MM" gives 0. std::stoi throws on text that does not start with digits.
  if (year_month.size() < 7) return 0;
  const int year = std::stoi(std::string(year_month.substr(0, 4)));
  const int month = std::stoi(std::string(year_month.substr(5, 2)));
  // "2024-04" gives 2024, and "2025-03" gives 2024 as well.
  return month >= 4 ? year : year - 1;
}

}  // namespace tavrello::domain
