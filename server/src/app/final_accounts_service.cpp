/*
 * Builds a company's final accounts for a date range and turns them into the JSON the final
 * accounts screen reads. report checks and normalises the two dates, then under one reader on the
 * company database gathers, for each ledger, its master opening plus its posted totals before and
 * within the range, the stock value at the range's start and end, and the counter flows of the
 * cash and bank ledgers. It passes these to domain::buildFinalAccounts and domain::cashFlowRows.
 * finalAccountsJson only formats a finished report: paise become rupees and signed balances become
 * a Dr or Cr amount.
 */
#include "app/final_accounts_service.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "app/open_company.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "domain/stock_valuation.hpp"
#include "store/books_store.hpp"
#include "store/company_schema.hpp"
#include "store/final_accounts_store.hpp"
#include "store/masters_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;

// An empty text stays empty and means an open end of the range; any other text must parse and
// comes back in formatIsoDate's form.
std::string normalisedDate(const std::string& text, const char* refusal) {
  if (text.empty()) return "";
  const auto day = domain::parseIsoDate(text);
  if (!day) refuseInput(refusal);
  return domain::formatIsoDate(*day);
}

// The day before `iso_date` (a valid date).
std::string dayBefore(const std::string& iso_date) {
  // The date is dereferenced without a check. On a month's first day it steps back a month (and a
  // year from January), then keeps the first day from 31 down to 28 that parseIsoDate accepts:
  // 2025-01-01 gives 2024-12-31, and 2025-05-01 gives 2025-04-30 once 31 is refused.
  auto day = *domain::parseIsoDate(iso_date);
  if (--day.day == 0) {
    if (--day.month == 0) {
      day.month = 12;
      --day.year;
    }
    for (int last = 31; last >= 28; --last) {
      day.day = last;
      if (domain::parseIsoDate(domain::formatIsoDate(day))) break;
    }
  }
  return domain::formatIsoDate(day);
}

// A ledger with no postings in the span has no entry in the totals and counts as zero.
std::int64_t amountOf(const std::map<std::int64_t, std::int64_t>& totals, std::int64_t ledger_id) {
  const auto found = totals.find(ledger_id);
  return found != totals.end() ? found->second : 0;
}

double rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

json linesJson(const std::vector<domain::ReportLine>& lines) {
  json list = json::array();
  for (const auto& line : lines) {
    json entry = {{"name", line.name}, {"amount", rupees(line.amount_paise)}, {"group", line.group}};
    if (line.opening_paise) entry["opening_balance"] = rupees(*line.opening_paise);
    list.push_back(std::move(entry));
  }
  return list;
}

// The sign picks the side and the amount is its size: -1500 paise gives "Cr" with 1500 paise in
// rupees, and zero counts as "Dr".
json balanceJson(std::int64_t debit_positive) {
  return {{"amount", rupees(std::llabs(debit_positive))}, {"type", debit_positive < 0 ? "Cr" : "Dr"}};
}

}  // namespace

FinalAccountsReport FinalAccountsService::report(std::int64_t company_id, const FinalAccountsRequest& request) const {
  FinalAccountsReport report;
  report.from_date = normalisedDate(request.from_date, "The start date must be a date like 2025-04-01.");
  report.to_date = normalisedDate(request.to_date, "The end date must be a date like 2026-03-31.");
  // Compared as text, which orders two normalised YYYY-MM-DD dates by day. The check only runs
  // when both ends are given.
  if (!report.from_date.empty() && !report.to_date.empty() && report.from_date > report.to_date) {
    refuseInput("The start date must not be after the end date.");
  }
  // The last day before the range bounds the postings that make up each ledger's balance at its
  // start. With no start date nothing lies before the range.
  const std::string before_range = report.from_date.empty() ? "" : dayBefore(report.from_date);

  const auto company = openCompany(databases_, company_id);
  company->withReader([&](store::Database& db) {
    report.non_trading = store::readCompanyInfo(db, store::kCompanyTypeKey).value_or("") == "Non-Trading";

    std::map<std::int64_t, domain::GroupClass> classes;
    for (auto& [id, group_class] : domain::classifyGroups(store::chartGroups(db))) classes[id] = std::move(group_class);

    const auto before = before_range.empty() ? std::map<std::int64_t, std::int64_t>{}
                                             : store::ledgerPostedTotals(db, "", before_range);
    const auto within = store::ledgerPostedTotals(db, report.from_date, report.to_date);

    // Ledgers reach buildFinalAccounts in name order.
    auto rows = store::listLedgers(db);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<domain::LedgerFigures> ledgers;
    std::vector<std::int64_t> cash_ledgers;
    std::map<std::int64_t, std::string> group_of_ledger;
    for (const auto& row : rows) {
      domain::LedgerFigures figures;
      figures.name = row.name;
      // A ledger with no group, or whose group is not in the chart, keeps no group class.
      if (row.group_id) {
        const auto found = classes.find(*row.group_id);
        if (found != classes.end()) figures.group = found->second;
      }
      figures.opening_paise = row.opening_paise;
      figures.before_paise = amountOf(before, row.id);
      figures.period_paise = amountOf(within, row.id);
      // Ledgers without a group class are filed under kProfitLossLedger, and this name is the
      // activity their counter flows are reported under.
      group_of_ledger[row.id] = figures.group ? figures.group->name : domain::kProfitLossLedger;
      // Only ledgers whose group is marked cash_or_bank add to the cash summary, and their ids
      // select the flows read below.
      if (figures.group && figures.group->cash_or_bank) {
        cash_ledgers.push_back(row.id);
        report.cash.opening_paise += figures.atStart();
        report.cash.closing_paise += figures.closing();
      }
      ledgers.push_back(std::move(figures));
    }

    report.stock.books_opening_paise = store::openingStockPaise(db);
    // "0000-00-00" sorts before every voucher: only the opening stock.
    const std::string start_cut = before_range.empty() ? "0000-00-00" : before_range;
    // Histories are read up to the range's end. Each item is valued twice, once at the start cut
    // and once at the end, and the values are summed across items.
    for (const auto& [item, history] : store::stockHistories(db, report.to_date)) {
      report.stock.at_start_paise += domain::stockAt(history, start_cut).value_paise;
      report.stock.at_end_paise += domain::stockAt(history, report.to_date).value_paise;
    }

    report.accounts = domain::buildFinalAccounts(ledgers, report.stock, report.non_trading);

    std::vector<domain::CounterFlow> flows;
    for (const auto& flow : store::cashCounterFlows(db, cash_ledgers, report.from_date, report.to_date)) {
      // A counter ledger missing from group_of_ledger is added by operator[] with an empty group
      // name, and that empty name becomes its activity.
      flows.push_back({group_of_ledger[flow.ledger_id], flow.inflow_paise, flow.outflow_paise});
    }
    report.cash_flow = domain::cashFlowRows(flows);
  });
  return report;
}

json finalAccountsJson(const FinalAccountsReport& report) {
  const auto& accounts = report.accounts;

  json trial = json::array();
  for (const auto& line : accounts.trial_balance) {
    json entry = balanceJson(line.closing_paise);
    entry["particulars"] = line.particulars;
    entry["group"] = line.group;
    if (line.opening_paise) entry["opening_balance"] = rupees(*line.opening_paise);
    trial.push_back(std::move(entry));
  }

  json cash_flow = json::array();
  // Inflow and outflow are summed from the rows, while the summary's opening and closing come from
  // the cash ledgers' balances.
  std::int64_t inflow = 0;
  std::int64_t outflow = 0;
  for (const auto& row : report.cash_flow) {
    cash_flow.push_back({{"activity", row.activity},
                         {"inflow", rupees(row.inflow_paise)},
                         {"outflow", rupees(row.outflow_paise)},
                         {"net", rupees(row.net())}});
    inflow += row.inflow_paise;
    outflow += row.outflow_paise;
  }

  json fund_flow = json::array();
  for (const auto& line : accounts.fund_flow) {
    fund_flow.push_back({{"particulars", line.particulars},
                         {"amount", rupees(line.amount_paise)},
                         {"type", line.source ? "Source" : "Application"},
                         {"group", line.group}});
  }

  // The keys and their nesting are what the screen reads. hub_scope is always "ALL" because report
  // reads the whole company. openingDifference is negated before balanceJson picks its side.
  return {
      {"from_date", report.from_date},
      {"to_date", report.to_date},
      {"company_type", report.non_trading ? "Non-Trading" : "Trading"},
      {"hub_scope", "ALL"},
      {"trialBalance", trial},
      {"trialBalanceTotals",
       {{"debit", rupees(accounts.trial_debit_paise)}, {"credit", rupees(accounts.trial_credit_paise)}}},
      {"pnl",
       {{"title", report.non_trading ? "Income & Expenditure" : "Profit & Loss"},
        {"trading", {{"left", linesJson(accounts.trading_debit)}, {"right", linesJson(accounts.trading_credit)}}},
        {"pnl", {{"left", linesJson(accounts.profit_loss_debit)}, {"right", linesJson(accounts.profit_loss_credit)}}},
        {"grossProfit", rupees(accounts.gross_profit_paise)},
        {"netProfit", rupees(accounts.net_profit_paise)}}},
      {"balanceSheet",
       {{"liabilities", linesJson(accounts.liabilities)},
        {"assets", linesJson(accounts.assets)},
        {"total", rupees(accounts.balance_sheet_total_paise)}}},
      {"cashFlow", cash_flow},
      {"cashFlowSummary",
       {{"opening", rupees(report.cash.opening_paise)},
        {"inflow", rupees(inflow)},
        {"outflow", rupees(outflow)},
        {"closing", rupees(report.cash.closing_paise)}}},
      {"fundFlow", fund_flow},
      {"stock",
       {{"valuation", "Weighted average cost, financial year to date"},
        {"books_opening", rupees(report.stock.books_opening_paise)},
        {"opening", rupees(report.stock.at_start_paise)},
        {"closing", rupees(report.stock.at_end_paise)}}},
      {"openingDifference", balanceJson(-accounts.opening_difference_paise)},
  };
}

}  // namespace tavrello::app
