// Pure rules of the final accounts: stock at weighted average cost over the
// financial year to date, where each ledger goes, and the figures that must
// agree (trial balance, gross and net profit, balance sheet, fund flow).

#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "domain/final_accounts.hpp"
#include "domain/stock_valuation.hpp"

using namespace tavrello::domain;

namespace {

// Builds a purchase day. Whole units become thousandths, and the quantity enters both the
// average-cost pool (second field, with its value in paise in the third) and the stock on hand
// (fourth field). For example, inward("2025-05-01", 10, 120000) adds 10,000 milli-units worth
// 1,200.00.
StockDay inward(const char* date, std::int64_t qty, std::int64_t paise) { return {date, qty * 1000, paise, qty * 1000}; }
// A sale moves stock out without touching the cost pool, so the average stays where the purchases
// left it. Only the fourth field goes down, by qty × 1000.
StockDay outward(const char* date, std::int64_t qty) { return {date, 0, 0, -qty * 1000}; }

}  // namespace

TEST(StockValuation, WeightedAverageOverTheFinancialYearToDate) {
  struct Case {
    const char* what;
    StockHistory history;
    const char* at;
    StockPosition expected;  // qty_milli, paise
  };
  // Negative stock is valued at the pool's average, so 1 bought at 10.00 and 3 sold leave -2 worth
  // -20.00. A year that starts short averages only its own purchases: 10 bought for 100.00 less
  // the 2 short leave 8 units at 10.00. With no purchase at all there is no average, and the value
  // stays 0.
  const Case cases[] = {
      {"nothing at all", {}, "2025-06-30", {0, 0}},
      {"opening stock only keeps its value", {10000, 100000, {}}, "2025-06-30", {10000, 100000}},
      {"opening and a purchase average together, a sale keeps the average",
       {10000, 100000, {inward("2025-05-01", 10, 120000), outward("2025-06-01", 5)}},
       "2025-06-30",
       {15000, 165000}},
      {"days after the date are left out",
       {10000, 100000, {inward("2025-05-01", 10, 120000), outward("2025-06-01", 5)}},
       "2025-05-15",
       {20000, 220000}},
      {"the date before every movement sees only the opening stock",
       {10000, 100000, {inward("2025-05-01", 10, 120000)}},
       "0000-00-00",
       {10000, 100000}},
      {"value rounds half away from zero to the paisa (2 x 100.00 / 3)",
       {0, 0, {inward("2025-05-01", 3, 10000), outward("2025-05-02", 1)}},
       "2025-05-31",
       {2000, 6667}},
      {"half a paisa rounds up", {0, 0, {inward("2025-05-01", 2, 1), outward("2025-05-02", 1)}}, "", {1000, 1}},
      {"a new year averages from the value the last one closed with, not from all history",
       // FY 2024-25 closes with 5 at 10.00; FY 2025-26 buys 5 at 20.00: (50 + 100) / 10 = 15.00 each.
       {0, 0, {inward("2024-06-01", 10, 10000), outward("2024-07-01", 5), inward("2025-04-10", 5, 10000),
               outward("2025-05-01", 2)}},
       "2025-05-31",
       {8000, 12000}},
      {"the year's end closes at its own average",
       {0, 0, {inward("2024-06-01", 10, 10000), outward("2024-07-01", 5), inward("2025-04-10", 5, 10000)}},
       "2025-03-31",
       {5000, 5000}},
      {"stock below zero is worth its quantity at the average",
       {0, 0, {inward("2025-05-01", 1, 1000), outward("2025-05-02", 3)}},
       "",
       {-2000, -2000}},
      {"a year that starts short averages its own purchases alone",
       {0, 0, {outward("2024-05-01", 2), inward("2025-05-01", 10, 10000)}},
       "",
       {8000, 8000}},
      {"sold without any purchase is worth nothing", {0, 0, {outward("2025-05-01", 2)}}, "", {-2000, 0}},
  };
  // Each case's text is attached to its failure message, so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(stockAt(c.history, c.at), c.expected) << c.what;
}

// The pool gathers the opening plus every entry at cost in the year up to the date; sales never
// change it. In the return case the quantities are 10000 + 10000 - 2000 = 18000 and the values
// 100000 + 200000 - 20000 = 280000, while the hub move adds zeros.
TEST(StockValuation, AverageCostPoolAtADate) {
  // A return to a supplier is a negative entry into the pool at the
  // purchase's cost; goods moved between hubs never enter it.
  const StockDay supplier_return{"2025-06-01", -2000, -20000, -2000};
  // A move between hubs is zero in every field, so it changes neither the pool nor the quantity on
  // hand.
  const StockDay moved_between_hubs{"2025-06-02", 0, 0, 0};
  struct Case {
    const char* what;
    StockHistory history;
    const char* at;
    CostPool expected;
  };
  const Case cases[] = {
      {"empty before anything", {}, "2025-06-30", {0, 0}},
      {"the opening and the year's purchases",
       {10000, 100000, {inward("2025-05-01", 10, 120000), outward("2025-05-02", 4)}},
       "2025-05-31",
       {20000, 220000}},
      {"a return to a supplier takes its cost back out",
       {10000, 100000, {inward("2025-05-01", 10, 200000), supplier_return, moved_between_hubs}},
       "2025-06-30",
       {18000, 280000}},
      {"a new year starts from the last one's closing",
       {0, 0, {inward("2024-06-01", 10, 10000), outward("2024-07-01", 5), inward("2025-04-10", 5, 10000)}},
       "2025-04-30",
       {10000, 15000}},
  };
  for (const auto& c : cases) EXPECT_EQ(averageCostAt(c.history, c.at), c.expected) << c.what;
  // Stock is its quantity at that pool's average.
  EXPECT_EQ(CostPool({18000, 280000}).valueOf(3000), 46667);
  EXPECT_EQ(CostPool({-1000, 5000}).valueOf(3000), 0);  // more sent back than came in: no average to speak of
}

// Each row expects qty × pool_paise / pool_qty, rounded half away from zero. In the last row the
// plain product 10^9 × 9 × 10^11 = 9 × 10^20 lies beyond the int64 range (about 9.22 × 10^18). The
// exact expected value shows the result is reached without that overflow.
TEST(StockValuation, AverageCostValueRoundsHalfAwayFromZero) {
  struct Case {
    // The fields are, in order: quantity to value, pool value in paise, pool quantity, and
    // expected paise. A pool quantity of 0 yields 0.
    std::int64_t qty, pool_paise, pool_qty, expected;
  };
  const Case cases[] = {
      {1000, 1, 2000, 1},    // 0.5 paisa -> 1
      {-1000, 1, 2000, -1},  // -0.5 -> -1
      {1000, 1, 3000, 0},    // 0.33 -> 0
      {2000, 2, 3000, 1},    // 1.33 -> 1
      {5000, 0, 0, 0},       // nothing in the pool
      {1'000'000'000, 900'000'000'000, 1'000'000'000, 900'000'000'000},  // large figures do not overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(averageCostValue(c.qty, c.pool_paise, c.pool_qty), c.expected) << c.qty << " " << c.pool_paise;
  }
}

namespace {

// The standard chart with ids in seed order, plus groups a user made.
std::vector<ChartGroup> standardChart() {
  // Ids are 1-based positions in defaultGroups order. Each seed's parent is looked up by key in
  // ids, so every parent key must come before its children in the seeds, or ids.at throws
  // std::out_of_range.
  std::vector<ChartGroup> chart;
  std::map<std::string, std::int64_t> ids;
  for (const auto& seed : defaultGroups()) {
    ChartGroup group{static_cast<std::int64_t>(chart.size() + 1), std::string(seed.name), std::nullopt, seed.nature,
                     seed.affects_gross_profit, std::string(seed.key)};
    // An empty parent key leaves parent_id as nullopt, which makes the group top-level.
    if (!seed.parent_key.empty()) group.parent_id = ids.at(std::string(seed.parent_key));
    ids[std::string(seed.key)] = group.id;
    chart.push_back(group);
  }
  // User groups get fixed ids and no key. Loop A and Loop B name each other as parents, so
  // classification meets a cycle it has to stop on.
  chart.push_back({100, "Factory Power", ids.at("direct_expenses"), Nature::Expenses, false, ""});
  chart.push_back({101, "HDFC Branch Accounts", ids.at("bank_accounts"), Nature::Assets, false, ""});
  chart.push_back({102, "Loop A", 103, Nature::Assets, false, ""});
  chart.push_back({103, "Loop B", 102, Nature::Assets, false, ""});
  return chart;
}

// Classifies the whole chart afresh on every call and picks the entry by display name. If none
// matches, it records a non-fatal failure and returns a default GroupClass, so the calling test
// can still finish.
GroupClass classOf(const std::string& name) {
  for (const auto& [id, found] : classifyGroups(standardChart())) {
    if (found.name == name) return found;
  }
  ADD_FAILURE() << "no group " << name;
  return {};
}

}  // namespace

// Flags come from the ancestors. HDFC Branch Accounts sits under Bank Accounts, so it counts as
// cash or bank and as working capital. Bank OD A/c shares the primary Loans (Liability) with
// Secured Loans, yet only Bank OD A/c is cash or bank. Loop A's walk reaches Loop B, comes back to
// Loop A and stops, leaving Loop B as the primary.
TEST(FinalAccountsGroups, PrimaryTradingCashAndWorkingCapitalFromTheAncestors) {
  struct Case {
    const char* group;
    const char* primary;
    bool trading, cash_or_bank, working_capital;
  };
  const Case cases[] = {
      {"Sundry Debtors", "Current Assets", false, false, true},
      {"Cash-in-Hand", "Current Assets", false, true, true},
      {"HDFC Branch Accounts", "Current Assets", false, true, true},
      {"Bank OD A/c", "Loans (Liability)", false, true, true},
      {"Secured Loans", "Loans (Liability)", false, false, false},
      {"Duties & Taxes", "Current Liabilities", false, false, true},
      {"Reserves & Surplus", "Capital Account", false, false, false},
      {"Fixed Assets", "Fixed Assets", false, false, false},
      {"Sales Accounts", "Sales Accounts", true, false, false},
      {"Factory Power", "Direct Expenses", true, false, false},
      {"Indirect Expenses", "Indirect Expenses", false, false, false},
      {"Loop A", "Loop B", false, false, false},  // a loop in the parents ends the walk
  };
  for (const auto& c : cases) {
    const auto found = classOf(c.group);
    EXPECT_EQ(found.primary, c.primary) << c.group;
    EXPECT_EQ(found.trading, c.trading) << c.group;
    EXPECT_EQ(found.cash_or_bank, c.cash_or_bank) << c.group;
    EXPECT_EQ(found.working_capital, c.working_capital) << c.group;
  }
}

namespace {

// Adds amount_paise over all lines; an empty list gives 0.
std::int64_t sumOf(const std::vector<ReportLine>& lines) {
  std::int64_t total = 0;
  for (const auto& line : lines) total += line.amount_paise;
  return total;
}

// A small trading year: capital and cash at the start, a cash sale, a cash
// purchase, rent owed to a creditor, a loan spent on a machine.
std::vector<LedgerFigures> tradingYear() {
  // Each ledger carries an opening and two movements, debit positive and credit negative; here
  // every movement is in the last figure. The openings leave capital 1,000.00 Cr against cash
  // 600.00 Dr. In the year cash gains 300 (a sale of 500 in, a purchase of 200 out), rent of 50 is
  // owed to the landlord, and a loan of 100 buys the machine, so the year's movements sum to zero.
  return {
      {"Capital", classOf("Capital Account"), -100000, 0, 0},
      {"Cash", classOf("Cash-in-Hand"), 60000, 0, 30000},
      {"Sales Account", classOf("Sales Accounts"), 0, 0, -50000},
      {"Purchase Account", classOf("Purchase Accounts"), 0, 0, 20000},
      {"Rent", classOf("Indirect Expenses"), 0, 0, 5000},
      {"Landlord", classOf("Sundry Creditors"), 0, 0, -5000},
      {"Term Loan", classOf("Secured Loans"), 0, 0, -10000},
      {"Machine", classOf("Fixed Assets"), 0, 0, 10000},
      {"Profit & Loss A/c", std::nullopt, 0, 0, 0},
  };
}

// What must hold for any books: the trial balance nets to zero, net profit
// is what the two accounts leave, the balance sheet balances, and the fund
// flow's sources equal its applications.
void expectConsistent(const FinalAccounts& accounts) {
  // Closing balances carry their sign, so a balanced trial sums to zero. The sum includes the
  // stock and opening-difference lines that buildFinalAccounts adds itself.
  std::int64_t trial = 0;
  for (const auto& line : accounts.trial_balance) trial += line.closing_paise;
  EXPECT_EQ(trial, 0);
  EXPECT_EQ(accounts.gross_profit_paise, sumOf(accounts.trading_credit) - sumOf(accounts.trading_debit));
  EXPECT_EQ(accounts.net_profit_paise, accounts.gross_profit_paise + sumOf(accounts.profit_loss_credit) -
                                           sumOf(accounts.profit_loss_debit));
  EXPECT_EQ(sumOf(accounts.liabilities), sumOf(accounts.assets));
  EXPECT_EQ(accounts.balance_sheet_total_paise, sumOf(accounts.assets));
  std::int64_t sources = 0, applications = 0;
  // Each fund-flow line's flag decides whether it adds to sources or to applications.
  for (const auto& line : accounts.fund_flow) (line.source ? sources : applications) += line.amount_paise;
  EXPECT_EQ(sources, applications);
}

}  // namespace

TEST(FinalAccountsRules, TradingYearWithStockOpeningDifferenceAndFundFlow) {
  // Trading credit of 500 + 250 against debit of 300 + 200 gives a gross profit of 250; less rent
  // of 50, the net profit is 200. Liabilities of 1,000 + 50 + 100 + 200 = 1,350 match assets of
  // 900 + 100 + 250 + 100.
  const auto accounts = buildFinalAccounts(tradingYear(), {30000, 30000, 25000}, false);
  expectConsistent(accounts);
  EXPECT_EQ(accounts.trading_debit, (std::vector<ReportLine>{{"Opening Stock", "Stock-in-Hand", 30000, std::nullopt},
                                                             {"Purchase Account", "Purchase Accounts", 20000, std::nullopt}}));
  EXPECT_EQ(accounts.trading_credit, (std::vector<ReportLine>{{"Sales Account", "Sales Accounts", 50000, std::nullopt},
                                                              {"Closing Stock", "Stock-in-Hand", 25000, std::nullopt}}));
  EXPECT_EQ(accounts.gross_profit_paise, 25000);
  EXPECT_EQ(accounts.profit_loss_debit, (std::vector<ReportLine>{{"Rent", "Indirect Expenses", 5000, std::nullopt}}));
  EXPECT_EQ(accounts.net_profit_paise, 20000);
  // Openings: capital 1,000 Cr against cash 600 and stock 300 Dr leave 100 on
  // the debit side short, so the difference stands among the assets.
  EXPECT_EQ(accounts.opening_difference_paise, -10000);
  // A report line's last field is the ledger's signed opening; lines the build adds itself, such
  // as Net Profit, have none.
  EXPECT_EQ(accounts.liabilities, (std::vector<ReportLine>{{"Capital", "Capital Account", 100000, -100000},
                                                           {"Landlord", "Sundry Creditors", 5000, 0},
                                                           {"Term Loan", "Secured Loans", 10000, 0},
                                                           {"Net Profit", "Profit & Loss A/c", 20000, std::nullopt}}));
  EXPECT_EQ(accounts.assets, (std::vector<ReportLine>{{"Cash", "Cash-in-Hand", 90000, 60000},
                                                      {"Machine", "Fixed Assets", 10000, 0},
                                                      {"Closing Stock", "Stock-in-Hand", 25000, std::nullopt},
                                                      {"Difference in Opening Balances", "Difference", 10000,
                                                       std::nullopt}}));
  EXPECT_EQ(accounts.balance_sheet_total_paise, 135000);
  // Working capital rises by 200: cash is up 300, stock falls 50 from 300 to 250, and 50 is owed
  // to the landlord. Sources (the loan's 100 plus operations' 200) equal applications (the
  // machine's 100 plus that 200 increase).
  EXPECT_EQ(accounts.fund_flow,
            (std::vector<FundFlowLine>{{"Fixed Assets", "Fixed Assets", 10000, false},
                                       {"Secured Loans", "Loans (Liability)", 10000, true},
                                       {"Funds from Operations", "Profit & Loss A/c", 20000, true},
                                       {"Increase in Working Capital", "Net Current Assets", 20000, false}}));
  // The ledgers' closing balances sum to -400, the -1,000 + 600 of the openings. The difference of
  // 100 plus 300 of stock bring the trial balance back to zero.
  EXPECT_EQ(accounts.trial_balance.back(), (TrialLine{"Difference in Opening Balances", "Difference", 10000, std::nullopt}));
}

TEST(FinalAccountsRules, NonTradingCompanyKeepsOneIncomeAndExpenditureAccount) {
  const auto trading = buildFinalAccounts(tradingYear(), {30000, 30000, 25000}, false);
  // With the flag set, one account takes it all: opening stock, purchase and rent on the debit
  // side, sales and closing stock on the credit side. Net profit and the balance sheet come out
  // the same as in the trading build.
  const auto non_trading = buildFinalAccounts(tradingYear(), {30000, 30000, 25000}, true);
  expectConsistent(non_trading);
  EXPECT_TRUE(non_trading.trading_debit.empty());
  EXPECT_TRUE(non_trading.trading_credit.empty());
  EXPECT_EQ(non_trading.gross_profit_paise, 0);
  EXPECT_EQ(non_trading.profit_loss_debit.size(), 3u);  // opening stock, purchase, rent
  EXPECT_EQ(non_trading.profit_loss_credit.size(), 2u);  // sales, closing stock
  EXPECT_EQ(non_trading.net_profit_paise, trading.net_profit_paise);
  EXPECT_EQ(non_trading.liabilities, trading.liabilities);
}

// In the first case the 80 of earlier sales joins the ledger's credit opening of 10, giving a
// Profit & Loss A/c liability of 90, while net profit counts only this year's 30. In the second
// case, 20 of earlier returns turn that balance into 10 debit, which moves to the assets: 100 + 30
// of liabilities against 120 + 10 of assets.
TEST(FinalAccountsRules, EarlierProfitAndTheLedgerOpeningStandAsProfitAndLossAccount) {
  struct Case {
    const char* what;
    std::int64_t earlier_sales, ledger_opening;  // credit negative
    std::vector<ReportLine> liabilities, assets;
  };
  const Case cases[] = {
      {"earlier profit adds to the ledger's credit opening",
       -8000,
       -1000,
       {{"Capital", "Capital Account", 10000, -10000},
        {"Profit & Loss A/c", "Profit & Loss A/c", 9000, -1000},
        {"Net Profit", "Profit & Loss A/c", 3000, std::nullopt}},
       {{"Cash", "Cash-in-Hand", 22000, 11000}}},
      {"an accumulated loss sits among the assets",
       2000,  // earlier sales returns exceeded sales
       -1000,
       {{"Capital", "Capital Account", 10000, -10000}, {"Net Profit", "Profit & Loss A/c", 3000, std::nullopt}},
       {{"Cash", "Cash-in-Hand", 12000, 11000}, {"Profit & Loss A/c", "Profit & Loss A/c", 1000, -1000}}},
  };
  for (const auto& c : cases) {
    // Cash's earlier movement mirrors the sales one, so both sets of movements net to zero. The
    // openings -100 + 110 - 10 also net to zero, so no difference appears.
    const std::vector<LedgerFigures> ledgers = {
        {"Capital", classOf("Capital Account"), -10000, 0, 0},
        {"Cash", classOf("Cash-in-Hand"), 11000, -c.earlier_sales, 3000},
        {"Sales Account", classOf("Sales Accounts"), 0, c.earlier_sales, -3000},
        {"Profit & Loss A/c", std::nullopt, c.ledger_opening, 0, 0},
    };
    const auto accounts = buildFinalAccounts(ledgers, {}, false);
    expectConsistent(accounts);
    EXPECT_EQ(accounts.net_profit_paise, 3000) << c.what;
    EXPECT_EQ(accounts.liabilities, c.liabilities) << c.what;
    EXPECT_EQ(accounts.assets, c.assets) << c.what;
    EXPECT_EQ(accounts.opening_difference_paise, 0) << c.what;
  }
}

// A creditor's debit balance goes to the assets under its own group, and the loss sits there as
// Net Loss: 60 of cash + 15 of advance + 25 of loss = 100 of capital. Wages under Direct Expenses
// make the whole loss a gross loss. Working capital falls by 25 (cash -40, advance +15), which
// funds the loss in operations.
TEST(FinalAccountsRules, NetLossAndDebitBalancesOfLiabilityLedgers) {
  const std::vector<LedgerFigures> ledgers = {
      {"Capital", classOf("Capital Account"), -10000, 0, 0},
      {"Cash", classOf("Cash-in-Hand"), 10000, 0, -4000},
      {"Supplier Advance", classOf("Sundry Creditors"), 0, 0, 1500},  // paid ahead: a debit balance
      {"Wages", classOf("Direct Expenses"), 0, 0, 2500},
  };
  const auto accounts = buildFinalAccounts(ledgers, {}, false);
  expectConsistent(accounts);
  EXPECT_EQ(accounts.gross_profit_paise, -2500);
  EXPECT_EQ(accounts.net_profit_paise, -2500);
  EXPECT_EQ(accounts.assets, (std::vector<ReportLine>{{"Cash", "Cash-in-Hand", 6000, 10000},
                                                      {"Supplier Advance", "Sundry Creditors", 1500, 0},
                                                      {"Net Loss", "Profit & Loss A/c", 2500, std::nullopt}}));
  EXPECT_EQ(accounts.fund_flow, (std::vector<FundFlowLine>{{"Funds Lost in Operations", "Profit & Loss A/c", 2500, false},
                                                           {"Decrease in Working Capital", "Net Current Assets", 2500,
                                                            true}}));
}

// Flows of the same group add up (Sundry Debtors: 500 + 200 in, 10 out), and rows come out in name
// order. A group with both sides zero is dropped. net() is the second figure less the third: 70000
// - 1000 = 69000.
TEST(CashFlowRules, CounterFlowsMergeByGroupInNameOrderWithoutEmptyRows) {
  const std::vector<CounterFlow> flows = {
      {"Sundry Debtors", 50000, 0},  {"Sales Accounts", 10000, 0}, {"Sundry Debtors", 20000, 1000},
      {"Sundry Creditors", 0, 30000}, {"Journal Only", 0, 0},
  };
  EXPECT_EQ(cashFlowRows(flows), (std::vector<CashFlowRow>{{"Sales Accounts", 10000, 0},
                                                          {"Sundry Creditors", 0, 30000},
                                                          {"Sundry Debtors", 70000, 1000}}));
  EXPECT_EQ(cashFlowRows(flows).back().net(), 69000);
  EXPECT_TRUE(cashFlowRows({}).empty());
}
