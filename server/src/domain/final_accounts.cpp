/*
 * Turns per-ledger and stock figures into the trial balance, the trading and profit-and-loss
 * lists, the balance sheet and the fund flow, and merges cash-flow postings by group.
 * classifyGroups runs over the chart first, so each ledger's GroupClass tells buildFinalAccounts
 * which list it feeds; a ledger with no class is taken as the Profit & Loss A/c ledger.
 * buildFinalAccounts makes one pass over the ledgers while keeping running totals. From those
 * totals it then adds the stock, earlier-profit, net-profit and difference lines. It throws
 * std::logic_error if the two balance sheet sides differ. Amounts are paise, debit positive.
 */
#include "domain/final_accounts.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace tavrello::domain {
namespace {

bool isNominal(const GroupClass& group) { return group.nature == Nature::Income || group.nature == Nature::Expenses; }

std::int64_t sumOf(const std::vector<ReportLine>& lines) {
  // The int64_t start value makes accumulate add in 64 bits; a plain 0 would make the running
  // total an int and truncate paise.
  return std::accumulate(lines.begin(), lines.end(), std::int64_t{0},
                         [](std::int64_t total, const ReportLine& line) { return total + line.amount_paise; });
}

// A balance on the side it belongs to: debit balances are assets, credit
// balances liabilities, each shown as a positive amount. A ledger with no
// balance but an opening stays on the side of its nature, so its opening
// can still be seen.
void placeOnBalanceSheet(FinalAccounts& accounts, ReportLine line, std::int64_t closing_debit, Nature nature) {
  // A zero balance goes to assets only for an asset ledger; any other zero goes to liabilities as
  // 0, where the zero Profit & Loss and difference lines land.
  if (closing_debit > 0 || (closing_debit == 0 && nature == Nature::Assets)) {
    line.amount_paise = closing_debit;
    accounts.assets.push_back(std::move(line));
  } else {
    line.amount_paise = -closing_debit;
    accounts.liabilities.push_back(std::move(line));
  }
}

// The stored amount is always positive and the sign only picks the side: a change of -5000
// (credit) becomes a 5000 source.
void addFundLine(FinalAccounts& accounts, std::string particulars, std::string group, std::int64_t change_debit) {
  if (change_debit == 0) return;
  // More credit (a new loan, capital brought in, an asset sold) is where
  // funds came from; more debit is where they went.
  accounts.fund_flow.push_back(
      {std::move(particulars), std::move(group), change_debit < 0 ? -change_debit : change_debit, change_debit < 0});
}

}  // namespace

// Each group is walked from itself up through its parents, so its own system key counts as well as
// its ancestors'. primary ends as the name of the last group reached. With duplicate ids, parents
// resolve to the later group in the list.
std::vector<std::pair<std::int64_t, GroupClass>> classifyGroups(const std::vector<ChartGroup>& groups) {
  std::unordered_map<std::int64_t, const ChartGroup*> by_id;
  for (const auto& group : groups) by_id[group.id] = &group;

  std::vector<std::pair<std::int64_t, GroupClass>> classes;
  classes.reserve(groups.size());
  for (const auto& group : groups) {
    GroupClass found{group.name, group.name, group.nature, false, false, false};
    std::set<std::int64_t> seen;
    // seen ends the walk when an id repeats, so a loop in the parents cannot run forever.
    for (const ChartGroup* step = &group; step != nullptr && seen.insert(step->id).second;) {
      found.primary = step->name;
      found.trading = found.trading || step->affects_gross_profit;
      const auto& key = step->system_key;
      if (key == "cash_in_hand" || key == "bank_accounts" || key == "bank_od") found.cash_or_bank = true;
      if (key == "current_assets" || key == "current_liabilities" || key == "bank_od") found.working_capital = true;
      const auto parent = step->parent_id ? by_id.find(*step->parent_id) : by_id.end();
      step = parent != by_id.end() ? parent->second : nullptr;
    }
    classes.emplace_back(group.id, std::move(found));
  }
  return classes;
}

FinalAccounts buildFinalAccounts(const std::vector<LedgerFigures>& ledgers, const StockFigures& stock,
                                 bool non_trading) {
  FinalAccounts accounts;
  const bool has_stock = stock.books_opening_paise != 0 || stock.at_start_paise != 0 || stock.at_end_paise != 0;

  std::int64_t openings = 0;
  std::int64_t nominal_before_range = 0;  // openings and postings of income and expense ledgers before `from`
  std::int64_t profit_loss_ledger_closing = 0;
  std::int64_t profit_loss_ledger_change = 0;
  std::optional<std::int64_t> profit_loss_ledger_opening;
  std::int64_t working_capital_change = stock.at_end_paise - stock.at_start_paise;
  std::map<std::pair<std::string, std::string>, std::int64_t> long_term_change;  // (primary, group) -> debit change

  for (const auto& ledger : ledgers) {
    openings += ledger.opening_paise;
    const std::int64_t closing = ledger.closing();
    if (closing != 0 || ledger.opening_paise != 0) {
      accounts.trial_balance.push_back({ledger.name, ledger.group ? ledger.group->name : "Primary", closing,
                                        ledger.opening_paise});
    }
    if (!ledger.group) {
      // The Profit & Loss A/c ledger: what earlier years (or transfers)
      // left in it stands beside this range's profit.
      profit_loss_ledger_closing += closing;
      profit_loss_ledger_change += ledger.period_paise;
      if (ledger.opening_paise != 0) profit_loss_ledger_opening = ledger.opening_paise;
      continue;
    }
    const auto& group = *ledger.group;
    if (isNominal(group)) {
      // Its balance at the start of the range is profit from before the range and reappears below
      // in profit_before_range.
      nominal_before_range += ledger.atStart();
      if (ledger.period_paise == 0) continue;
      const bool expense = group.nature == Nature::Expenses;
      // Expense amounts keep their debit sign and income amounts are flipped, so both read
      // positive on their own side.
      ReportLine line{ledger.name, group.name, expense ? ledger.period_paise : -ledger.period_paise, std::nullopt};
      const bool trading = group.trading && !non_trading;
      auto& side = trading ? (expense ? accounts.trading_debit : accounts.trading_credit)
                           : (expense ? accounts.profit_loss_debit : accounts.profit_loss_credit);
      side.push_back(std::move(line));
      continue;
    }
    placeOnBalanceSheet(accounts, {ledger.name, group.name, 0, ledger.opening_paise}, closing, group.nature);
    // All current items roll into one working capital change; the rest are kept apart per
    // (primary, group) for the fund flow.
    if (group.working_capital) {
      working_capital_change += ledger.period_paise;
    } else {
      long_term_change[{group.primary, group.name}] += ledger.period_paise;
    }
  }

  // Openings plus opening stock should net to zero; a remainder such as +1000 debit becomes a 1000
  // credit difference line.
  accounts.opening_difference_paise = openings + stock.books_opening_paise;
  if (stock.books_opening_paise != 0) {
    accounts.trial_balance.push_back({kOpeningStock, "Stock-in-Hand", stock.books_opening_paise, std::nullopt});
  }
  if (accounts.opening_difference_paise != 0) {
    accounts.trial_balance.push_back({kOpeningDifference, "Difference", -accounts.opening_difference_paise,
                                      std::nullopt});
  }

  for (const auto& line : accounts.trial_balance) {
    (line.closing_paise >= 0 ? accounts.trial_debit_paise : accounts.trial_credit_paise) += std::llabs(line.closing_paise);
  }

  // Stock: the trading account of a trading company, else the one income
  // and expenditure account.
  if (has_stock) {
    auto& debit = non_trading ? accounts.profit_loss_debit : accounts.trading_debit;
    auto& credit = non_trading ? accounts.profit_loss_credit : accounts.trading_credit;
    // Opening stock goes first on the debit side and closing stock last on the credit side.
    debit.insert(debit.begin(), {kOpeningStock, "Stock-in-Hand", stock.at_start_paise, std::nullopt});
    credit.push_back({kClosingStock, "Stock-in-Hand", stock.at_end_paise, std::nullopt});
  }
  accounts.gross_profit_paise = sumOf(accounts.trading_credit) - sumOf(accounts.trading_debit);
  accounts.net_profit_paise =
      accounts.gross_profit_paise + sumOf(accounts.profit_loss_credit) - sumOf(accounts.profit_loss_debit);

  // Profit earned before the range: income and expense up to its start,
  // the stock it closed with against the stock the books began with.
  const std::int64_t profit_before_range = -nominal_before_range + stock.at_start_paise - stock.books_opening_paise;
  // Example: 500 of expense debit and 800 of income credit before the range give
  // nominal_before_range -300, a profit of 300. Stock at start 200 against a books opening of 150
  // adds 50, making 350, plus any credit the P&L ledger holds. The value is negated below because
  // placeOnBalanceSheet takes a debit balance.
  const std::int64_t accumulated_credit = -profit_loss_ledger_closing + profit_before_range;
  // The line is kept at zero when the P&L ledger had an opening, so that the opening can still be
  // shown.
  if (accumulated_credit != 0 || profit_loss_ledger_opening) {
    placeOnBalanceSheet(accounts, {kProfitLossLedger, kProfitLossLedger, 0, profit_loss_ledger_opening},
                        -accumulated_credit, Nature::Liabilities);
  }
  if (accounts.net_profit_paise >= 0) {
    accounts.liabilities.push_back({kNetProfit, kProfitLossLedger, accounts.net_profit_paise, std::nullopt});
  } else {
    accounts.assets.push_back({kNetLoss, kProfitLossLedger, -accounts.net_profit_paise, std::nullopt});
  }
  if (has_stock) accounts.assets.push_back({kClosingStock, "Stock-in-Hand", stock.at_end_paise, std::nullopt});
  if (accounts.opening_difference_paise != 0) {
    placeOnBalanceSheet(accounts, {kOpeningDifference, "Difference", 0, std::nullopt},
                        -accounts.opening_difference_paise, Nature::Liabilities);
  }
  accounts.balance_sheet_total_paise = sumOf(accounts.liabilities);
  if (accounts.balance_sheet_total_paise != sumOf(accounts.assets)) {
    // Every posting sums to zero and every line above is derived from
    // them, so this means a rule here is wrong: refuse to show figures.
    throw std::logic_error("balance sheet sides differ");
  }

  // The map lists these in order of primary group, then group name; the group becomes the
  // particulars and the primary becomes the group column.
  for (const auto& [key, change] : long_term_change) addFundLine(accounts, key.second, key.first, change);
  addFundLine(accounts, kProfitLossLedger, kProfitLossLedger, profit_loss_ledger_change);
  if (accounts.net_profit_paise > 0) {
    accounts.fund_flow.push_back({"Funds from Operations", kProfitLossLedger, accounts.net_profit_paise, true});
  } else if (accounts.net_profit_paise < 0) {
    accounts.fund_flow.push_back({"Funds Lost in Operations", kProfitLossLedger, -accounts.net_profit_paise, false});
  }
  // working_capital_change began as the stock change, so a rise in stock counts as an application,
  // like any rise in current assets.
  if (working_capital_change > 0) {
    accounts.fund_flow.push_back({"Increase in Working Capital", "Net Current Assets", working_capital_change, false});
  } else if (working_capital_change < 0) {
    accounts.fund_flow.push_back({"Decrease in Working Capital", "Net Current Assets", -working_capital_change, true});
  }
  return accounts;
}

// by_group sorts the rows by group name. A group is dropped only when both its inflow and its
// outflow are zero, not when they net to zero.
std::vector<CashFlowRow> cashFlowRows(const std::vector<CounterFlow>& flows) {
  std::map<std::string, CashFlowRow> by_group;
  for (const auto& flow : flows) {
    auto& row = by_group[flow.group];
    row.activity = flow.group;
    row.inflow_paise += flow.inflow_paise;
    row.outflow_paise += flow.outflow_paise;
  }
  std::vector<CashFlowRow> rows;
  for (auto& [name, row] : by_group) {
    if (row.inflow_paise != 0 || row.outflow_paise != 0) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tavrello::domain
