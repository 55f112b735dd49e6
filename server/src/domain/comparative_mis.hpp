#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrello::domain {

// The figures the comparative MIS compares, in display order. Every one is
// a sum of the day totals of a period, so the MIS of a month is the final
// accounts of that month.
inline constexpr std::array<std::string_view, 8> kMisParameters = {
    "Sales", "Purchase", "Direct Expenses", "Gross Profit", "Indirect Expenses", "Net Profit", "Receipt", "Payment"};

// A period's nominal postings (debit positive) split as the final accounts
// place them, and its stock at the start and end.
struct PeriodResult {
  std::int64_t trading_paise = 0;       // ledgers under groups that affect gross profit
  std::int64_t other_nominal_paise = 0; // the other income and expense ledgers
  std::int64_t stock_start_paise = 0;
  std::int64_t stock_end_paise = 0;
};

struct Profit {
  std::int64_t gross_paise = 0;
  std::int64_t net_paise = 0;
};

// Gross profit: the trading account's credits less its debits (closing
// stock a credit, opening stock a debit); net profit adds the rest. A
// company without trade keeps one account: no gross profit, and the stock
// and every nominal ledger go to the net.
Profit periodProfit(const PeriodResult& period, bool non_trading);

// "2024-25" for the financial year starting in 2024; the year of a
// "YYYY-MM" month (April onwards belongs to its own year).
int financialYearOfMonth(std::string_view year_month);

}  // namespace tavrello::domain
