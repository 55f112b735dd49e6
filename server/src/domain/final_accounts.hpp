#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/default_books.hpp"

namespace tavrello::domain {

// The final accounts as pure rules over figures the store has summed:
// where each ledger goes (trading, profit and loss, balance sheet, fund
// flow), the gross and net profit, the stock lines and the difference in
// opening balances. Amounts are paise.

// One ledger group as the chart holds it.
struct ChartGroup {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::int64_t> parent_id;
  Nature nature = Nature::Assets;
  bool affects_gross_profit = false;
  std::string system_key;  // empty for a group the user made
};

// What the final accounts need to know about a group, read from it and its
// ancestors.
struct GroupClass {
  std::string name;
  std::string primary;  // the name of its primary (top) group
  Nature nature = Nature::Assets;
  bool trading = false;         // it or an ancestor takes part in gross profit
  bool cash_or_bank = false;    // under Cash-in-Hand, Bank Accounts or Bank OD A/c
  bool working_capital = false; // under Current Assets, Current Liabilities or Bank OD A/c
};

// Classes of every group, by id. A parent that does not exist, or a loop in
// the parents, ends the walk at the last group reached.
std::vector<std::pair<std::int64_t, GroupClass>> classifyGroups(const std::vector<ChartGroup>& groups);

// A ledger's figures for a range [from, to].
struct LedgerFigures {
  std::string name;
  std::optional<GroupClass> group;  // absent for the Profit & Loss A/c ledger
  std::int64_t opening_paise = 0;   // its own opening balance, debit positive
  std::int64_t before_paise = 0;    // postings dated before `from`
  std::int64_t period_paise = 0;    // postings dated in the range

  std::int64_t closing() const { return opening_paise + before_paise + period_paise; }
  std::int64_t atStart() const { return opening_paise + before_paise; }
};

// Stock values by the valuation rule (see stock_valuation.hpp).
struct StockFigures {
  std::int64_t books_opening_paise = 0;  // the items' opening stock as entered
  std::int64_t at_start_paise = 0;       // at the end of the day before `from`
  std::int64_t at_end_paise = 0;         // at the end of `to`
};

// A line of a report; `amount_paise` is shown as it stands (a ledger on the
// side of its nature with the "wrong" balance is negative).
struct ReportLine {
  std::string name;
  std::string group;
  std::int64_t amount_paise = 0;
  std::optional<std::int64_t> opening_paise;

  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

struct TrialLine {
  std::string particulars;
  std::string group;
  std::int64_t closing_paise = 0;  // debit positive
  std::optional<std::int64_t> opening_paise;

  friend bool operator==(const TrialLine&, const TrialLine&) = default;
};

struct FundFlowLine {
  std::string particulars;
  std::string group;
  std::int64_t amount_paise = 0;  // above zero
  bool source = false;            // else an application

  friend bool operator==(const FundFlowLine&, const FundFlowLine&) = default;
};

struct FinalAccounts {
  std::vector<TrialLine> trial_balance;
  // The trial balance's two columns: every debit balance and every credit
  // balance (the stock and difference lines included), each summed apart.
  // They agree when the books do.
  std::int64_t trial_debit_paise = 0;
  std::int64_t trial_credit_paise = 0;
  std::vector<ReportLine> trading_debit, trading_credit;
  std::vector<ReportLine> profit_loss_debit, profit_loss_credit;
  std::int64_t gross_profit_paise = 0;  // negative: gross loss
  std::int64_t net_profit_paise = 0;    // negative: net loss
  std::vector<ReportLine> liabilities, assets;
  std::int64_t balance_sheet_total_paise = 0;
  // Ledger openings plus the items' opening stock, debit positive: what the
  // "Difference in Opening Balances" line balances.
  std::int64_t opening_difference_paise = 0;
  std::vector<FundFlowLine> fund_flow;
};

// Names of the lines the server adds beside the ledgers.
inline constexpr const char* kOpeningStock = "Opening Stock";
inline constexpr const char* kClosingStock = "Closing Stock";
inline constexpr const char* kOpeningDifference = "Difference in Opening Balances";
inline constexpr const char* kNetProfit = "Net Profit";
inline constexpr const char* kNetLoss = "Net Loss";
inline constexpr const char* kProfitLossLedger = "Profit & Loss A/c";

// `non_trading`: a company without trade keeps one income and expenditure
// account, so every income and expense ledger (and any stock) goes to the
// profit-and-loss lists and the trading lists stay empty.
FinalAccounts buildFinalAccounts(const std::vector<LedgerFigures>& ledgers, const StockFigures& stock,
                                 bool non_trading);

// Cash flow: what the vouchers of the range that touch cash or bank moved,
// by the group of the other side. A counter posting on the credit side
// brought money in; one on the debit side sent it out.
struct CounterFlow {
  std::string group;
  std::int64_t inflow_paise = 0;
  std::int64_t outflow_paise = 0;
};
struct CashFlowRow {
  std::string activity;
  std::int64_t inflow_paise = 0;
  std::int64_t outflow_paise = 0;
  std::int64_t net() const { return inflow_paise - outflow_paise; }

  friend bool operator==(const CashFlowRow&, const CashFlowRow&) = default;
};
// Rows merged by group, in name order, without rows that moved nothing.
std::vector<CashFlowRow> cashFlowRows(const std::vector<CounterFlow>& flows);

}  // namespace tavrello::domain
