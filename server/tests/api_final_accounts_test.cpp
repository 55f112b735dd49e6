// The final accounts through the real server on a scenario book (openings,
// opening stock, sales, purchases, receipts, payments, a contra, a journal,
// a credit note, a loan spent on a van, a cancelled sale), checked against
// an auditor that recomputes every figure from the raw rows of the company
// file: postings, stock movements and voucher status, not the day totals.

#include <cmath>
#include <map>
#include <set>

#include "api_masters_support.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Converts a rupee figure from the answer to whole paise with llround, so a double such as
// 56686.99, whose product with 100 lands a hair off 5668699, still comes out exact; every money
// comparison in these tests is made on these integers, not on doubles.
std::int64_t paise(const json& rupees) { return std::llround(rupees.get<double>() * 100); }

// Rounds each line to paise before adding, so a side's total equals the sum of the figures the
// report prints rather than a sum of doubles; key picks the column, as "net" for the cash flow
// rows.
std::int64_t sumAmounts(const json& lines, const char* key = "amount") {
  std::int64_t total = 0;
  for (const auto& line : lines) total += paise(line[key]);
  return total;
}

// Returns the first row whose key column equals name, or JSON null when none does; callers that
// expect a row may be absent test is_null, the others index the row directly.
json lineNamed(const json& lines, const std::string& name, const char* key = "name") {
  for (const auto& line : lines) {
    if (line[key] == name) return line;
  }
  return nullptr;
}

// numerator / denominator, halves away from zero, written apart from the
// server's own money code.
std::int64_t roundedQuotient(long double numerator, long double denominator) {
  // Worked for the rice closing stock: 85 units left of a pool of 205 units valued at 9,250,000
  // paise gives 85 × 9,250,000 / 205 = 3,835,365.85, which llround makes 3,835,366 paise, or
  // 38,353.66 rupees.
  return static_cast<std::int64_t>(std::llround(numerator / denominator));
}

// Recomputes the books from the company file's raw rows.
class Auditor {
 public:
  // Opens the server's company file read-only, so the auditor sees exactly the rows the server
  // wrote and cannot change them while the answer is checked against them.
  explicit Auditor(const std::filesystem::path& file)
      : db_(tavrello::store::Database::open(file, tavrello::store::OpenMode::ReadOnly)) {}

  // Each ledger's balance at the end of `to` (opening included), debit
  // positive, from postings of vouchers that count.
  std::map<std::string, std::int64_t> closingBalances(const std::string& to) {
    std::map<std::string, std::int64_t> balances;
    // Every ledger row yields one result, so a ledger without postings still reports its opening,
    // IFNULL turning the empty sum into 0. Only an upper date bound applies, so the figure is the
    // closing at `to` over all earlier dates, and postings of vouchers whose status is not
    // 'normal', such as those posted as cancelled, are left out.
    auto query = db_.prepare(
        "SELECT l.name, l.opening_balance_paise + IFNULL((SELECT SUM(p.amount_paise) FROM postings p "
        "JOIN vouchers v ON v.voucher_id = p.voucher_id WHERE p.ledger_id = l.ledger_id AND v.status = 'normal' "
        "AND p.date <= ?1), 0) FROM ledgers l");
    query.bindAll(to);
    while (query.step()) balances[query.columnText(0)] = query.columnInt64(1);
    return balances;
  }

  // Income and expense postings dated in [from, to], debit positive, split
  // by whether their primary group takes part in gross profit.
  struct Nominal {
    // Postings whose top group takes part in gross profit, debit positive, so sales make this
    // figure smaller.
    std::int64_t trading = 0;
    // The remaining income and expense postings, such as the shop rent.
    std::int64_t other = 0;
  };
  Nominal nominalPostings(const std::string& from, const std::string& to) {
    Nominal sums;
    // The recursive part walks from each group up through its parents, one row per ancestor; top
    // keeps one row per starting group with MAX(gp), so a group counts as trading when any group
    // on its chain is flagged, and SQLite fills the bare nature column from a row reaching that
    // maximum. Only Income and Expenses groups inside [from, to] are summed, so balance-sheet
    // ledgers and earlier dates fall away.
    auto query = db_.prepare(
        "WITH RECURSIVE up (start_id, group_id, parent_id, nature, gp) AS ("
        "  SELECT group_id, group_id, parent_id, nature, affects_gross_profit FROM account_groups "
        "  UNION ALL SELECT up.start_id, g.group_id, g.parent_id, g.nature, g.affects_gross_profit "
        "  FROM up JOIN account_groups g ON g.group_id = up.parent_id), "
        "top (group_id, nature, gp) AS (SELECT start_id, nature, MAX(gp) FROM up GROUP BY start_id) "
        "SELECT top.gp, SUM(p.amount_paise) FROM postings p JOIN vouchers v ON v.voucher_id = p.voucher_id "
        "JOIN ledgers l ON l.ledger_id = p.ledger_id JOIN top ON top.group_id = l.group_id "
        "WHERE v.status = 'normal' AND p.date BETWEEN ?1 AND ?2 AND top.nature IN ('Income', 'Expenses') "
        "GROUP BY top.gp");
    query.bindAll(from, to);
    while (query.step()) (query.columnInt64(0) ? sums.trading : sums.other) = query.columnInt64(1);
    return sums;
  }

  // Stock at the end of `date` for books inside one financial year: the
  // quantity times (opening value + inward value) / (opening qty + inward
  // qty), per item, rounded to the paisa.
  std::int64_t stockValue(const std::string& date) {
    std::int64_t total = 0;
    // Opening rows have no voucher and count at any date through the first arm of the OR;
    // vouchered rows count only when their voucher is normal and dated on or before the day. The
    // pool sums only rows with positive quantity, including a sales return, so outward rows lower
    // the quantity without moving the average.
    auto query = db_.prepare(
        "SELECT m.item_id, "
        "  SUM(m.qty_milli), "
        "  SUM(CASE WHEN m.qty_milli > 0 THEN m.qty_milli ELSE 0 END), "
        "  SUM(CASE WHEN m.qty_milli > 0 THEN m.value_paise ELSE 0 END) "
        "FROM stock_movements m LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
        "WHERE m.voucher_id IS NULL OR (v.status = 'normal' AND m.date <= ?1) GROUP BY m.item_id");
    query.bindAll(date);
    while (query.step()) {
      const auto qty = query.columnInt64(1);
      const auto pool_qty = query.columnInt64(2);
      // An item with no inward quantity in its pool is skipped instead of divided by zero; the
      // long double product keeps quantity × value from overflowing 64 bits before the division.
      if (pool_qty != 0) total += roundedQuotient(static_cast<long double>(qty) * query.columnInt64(3), pool_qty);
    }
    return total;
  }

  std::int64_t openingStock() {
    // Total value of the movements tied to no voucher, the items' opening stock; 0 when there are
    // none.
    auto query = db_.prepare("SELECT IFNULL(SUM(value_paise), 0) FROM stock_movements WHERE voucher_id IS NULL");
    return query.step() ? query.columnInt64(0) : 0;
  }

  std::int64_t cashAndBank(const std::string& to) {
    // The outer SUM takes the openings of ledgers whose own group carries the cash_in_hand or
    // bank_accounts key, and the subquery adds those ledgers' normal postings up to `to`; a ledger
    // in a subgroup of those is not matched. A contra between cash and bank adds and subtracts the
    // same amount, so it never changes the total.
    auto query = db_.prepare(
        "SELECT IFNULL(SUM(l.opening_balance_paise), 0) + IFNULL((SELECT SUM(p.amount_paise) FROM postings p "
        "JOIN vouchers v ON v.voucher_id = p.voucher_id JOIN ledgers c ON c.ledger_id = p.ledger_id "
        "JOIN account_groups g ON g.group_id = c.group_id WHERE v.status = 'normal' AND p.date <= ?1 "
        "AND g.system_key IN ('cash_in_hand', 'bank_accounts')), 0) "
        "FROM ledgers l JOIN account_groups g ON g.group_id = l.group_id "
        "WHERE g.system_key IN ('cash_in_hand', 'bank_accounts')");
    query.bindAll(to);
    return query.step() ? query.columnInt64(0) : 0;
  }

 private:
  tavrello::store::Database db_;
};

// Each test starts from what MastersApiTest::SetUp prepares plus the ledgers and two items below,
// posts vouchers through the test route or the entry calls, and compares the final-accounts answer
// with the Auditor.
class FinalAccounts : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    // Openings in rupees with their side: 2,00,000 + 30,000 Cr against 1,50,000 + 20,000 Dr; with
    // the items' 45,000 of opening stock the debit side falls 15,000 short, the difference the
    // whole-year test expects.
    for (const auto& [name, group, opening, side] : std::vector<std::tuple<const char*, const char*, int, const char*>>{
             {"Capital - Ramesh", "Capital Account", 200000, "Cr"},
             {"SBI Current", "Bank Accounts", 150000, "Dr"},
             {"Agarwal Kirana", "Sundry Debtors", 20000, "Dr"},
             {"Gupta Wholesale", "Sundry Creditors", 30000, "Cr"},
             {"Shop Rent", "Indirect Expenses", 0, "Dr"},
             {"Freight Inward", "Direct Expenses", 0, "Dr"},
             {"Delivery Van", "Fixed Assets", 0, "Dr"},
             {"HDFC Term Loan", "Secured Loans", 0, "Cr"},
         }) {
      createLedger({{"ledger_name", name}, {"group_name", group}, {"opening_balance", opening}, {"balance_type", side}});
    }
    // Opening stock 100 × 400 = 40,000 for rice and 50 × 100 = 5,000 for dal, 45,000 in all; the
    // ids are kept for the stock movements of postScenario.
    rice_ = createItem({{"item_name", "Basmati Rice 5kg"}, {"gst_rate", 5}, {"opening_qty", "100"}, {"opening_rate", 400}});
    dal_ = createItem({{"item_name", "Toor Dal 1kg"}, {"gst_rate", 5}, {"opening_qty", "50"}, {"opening_rate", 100}});
  }

  json stock(std::int64_t item, int qty, double value) {
    // A one-row movement list; a positive quantity is inward and joins the Auditor's cost pool, a
    // negative one only lowers the quantity on hand.
    return json::array({{{"item_id", item}, {"qty", qty}, {"value", value}}});
  }

  void post(const std::string& type, const std::string& no, const std::string& date,
            const std::vector<std::pair<std::string, double>>& postings, const json& movements = json::array(),
            const std::string& status = "normal") {
    json lines = json::array();
    // Amounts are signed, debit positive and credit negative, the same sense as the postings the
    // Auditor sums; each voucher in postScenario nets to zero.
    for (const auto& [ledger, amount] : postings) lines.push_back({{"ledger_id", ledgerId(ledger)}, {"amount", amount}});
    const auto answer = call("POST", "/api/test/post-voucher",
                             {{"company_id", 1}, {"voucher_type", type}, {"vch_no", no}, {"date", date},
                              {"status", status}, {"postings", lines}, {"movements", movements}});
    // An ASSERT inside a void helper ends only this helper when it fails; the test goes on, so
    // later checks also show the voucher that was not saved.
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  void postScenario() {
    // Each voucher exercises one part of the accounts; the totals they should give are worked out
    // in WholeYearAgreesWithTheAuditor.
    post("Purchase", "P-1", "2025-04-10",
         {{"Purchase Account", 50000}, {"Input CGST", 1250}, {"Input SGST", 1250}, {"Gupta Wholesale", -52500}},
         stock(rice_, 100, 50000));
    post("Sales", "S-1", "2025-04-20",
         {{"Agarwal Kirana", 84000}, {"Sales Account", -80000}, {"Output CGST", -2000}, {"Output SGST", -2000}},
         stock(rice_, -120, -80000));
    post("Sales", "S-2", "2025-05-05",
         {{"Cash", 10500}, {"Sales Account", -10000}, {"Output CGST", -250}, {"Output SGST", -250}},
         stock(dal_, -40, -10000));
    post("Receipt", "R-1", "2025-05-10", {{"SBI Current", 60000}, {"Agarwal Kirana", -60000}});
    post("Payment", "PY-1", "2025-05-15", {{"Gupta Wholesale", 40000}, {"SBI Current", -40000}});
    post("Payment", "PY-2", "2025-05-31", {{"Shop Rent", 12000}, {"Cash", -12000}});
    post("Journal", "J-1", "2025-06-30", {{"Freight Inward", 3000}, {"Gupta Wholesale", -3000}});
    // The 5 bags come back into stock at 2,500, which the Auditor's pool counts as an inward
    // movement.
    post("Credit Note", "CN-1", "2025-07-05",
         {{"Sales Account", 5000}, {"Output CGST", 125}, {"Output SGST", 125}, {"Agarwal Kirana", -5250}},
         stock(rice_, 5, 2500));
    // The loan lands in the bank and the next payment spends it on the van: cash and the balance
    // sheet move, profit does not.
    post("Receipt", "R-2", "2025-08-01", {{"SBI Current", 100000}, {"HDFC Term Loan", -100000}});
    post("Payment", "PY-3", "2025-08-02", {{"Delivery Van", 90000}, {"SBI Current", -90000}});
    // Moves money between two cash-and-bank ledgers, so it must appear in no cash flow line and
    // leave their total unchanged.
    post("Contra", "C-1", "2025-08-10", {{"Cash", 5000}, {"SBI Current", -5000}});
    // Posted as cancelled with a figure, 99,999, that appears in no expected total, so any leak of
    // it into the accounts changes a checked figure.
    post("Sales", "S-3", "2025-09-01", {{"Agarwal Kirana", 99999}, {"Sales Account", -99999}},
         stock(rice_, -50, -99999), "cancelled");
    // Though dated after the sales, this purchase still enters the year's dal pool, so the dal
    // closing stock is valued at 25,000 / 150 a unit.
    post("Purchase", "P-2", "2025-10-01", {{"Purchase Account", 20000}, {"Input IGST", 1000}, {"Gupta Wholesale", -21000}},
         stock(dal_, 100, 20000));
  }

  json finalAccounts(const std::string& from, const std::string& to, const json& hub = "ALL") {
    // The hub defaults to "ALL"; a failed call is reported with EXPECT, so the test keeps going
    // with whatever data the answer holds.
    const auto answer = call("POST", "/api/reports/final-accounts",
                             {{"company_id", 1}, {"from_date", from}, {"to_date", to}, {"hub_id", hub}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"];
  }

  // Everything the answer must agree on with itself and with the auditor
  // for the range [from, to] (one financial year).
  void expectAgreesWithAuditor(const json& data, const std::string& from, const std::string& day_before_from,
                               const std::string& to) {
    // Company 1's rows are read from its own file in the test's data directory, the same file the
    // server writes.
    Auditor auditor(data_dir_ / "Company_1.db");

    // Trial balance: each ledger's closing as recomputed, netting to zero.
    std::int64_t trial_net = 0;
    for (const auto& line : data["trialBalance"]) {
      // Credit lines count negative, so a balanced trial balance nets to zero paise.
      trial_net += (line["type"] == "Cr" ? -1 : 1) * paise(line["amount"]);
    }
    EXPECT_EQ(trial_net, 0);
    // Its foot: the debit and the credit balances each summed apart, equal.
    std::int64_t debit = 0, credit = 0;
    for (const auto& line : data["trialBalance"]) (line["type"] == "Cr" ? credit : debit) += paise(line["amount"]);
    EXPECT_EQ(paise(data["trialBalanceTotals"]["debit"]), debit);
    EXPECT_EQ(paise(data["trialBalanceTotals"]["credit"]), credit);
    EXPECT_EQ(debit, credit);
    // Every ledger the Auditor reads is matched by name in the "particulars" column; a zero
    // balance is skipped before the presence check, so the report may leave such ledgers out,
    // while a non-zero one must appear with the same signed figure.
    for (const auto& [name, balance] : auditor.closingBalances(to)) {
      const auto line = lineNamed(data["trialBalance"], name, "particulars");
      if (balance == 0) continue;
      ASSERT_FALSE(line.is_null()) << name;
      EXPECT_EQ((line["type"] == "Cr" ? -1 : 1) * paise(line["amount"]), balance) << name;
    }

    // Stock by the valuation rule.
    const auto opening_stock = auditor.stockValue(day_before_from);
    const auto closing_stock = auditor.stockValue(to);
    // Opening stock is the valuation at the end of the day before the range, so for a range
    // starting in June it uses the pool built up to the end of May.
    EXPECT_EQ(paise(data["stock"]["opening"]), opening_stock);
    EXPECT_EQ(paise(data["stock"]["closing"]), closing_stock);
    EXPECT_EQ(paise(lineNamed(data["pnl"]["trading"]["left"], "Opening Stock")["amount"]), opening_stock);
    EXPECT_EQ(paise(lineNamed(data["pnl"]["trading"]["right"], "Closing Stock")["amount"]), closing_stock);
    EXPECT_EQ(paise(lineNamed(data["balanceSheet"]["assets"], "Closing Stock")["amount"]), closing_stock);

    // Gross and net profit: each the difference of its account's sides,
    // and both as recomputed from the postings.
    const auto& pnl = data["pnl"];
    // Each side is summed line by line in paise, so the stated gross profit must equal the sides'
    // difference exactly, with no tolerance.
    const auto gross = sumAmounts(pnl["trading"]["right"]) - sumAmounts(pnl["trading"]["left"]);
    EXPECT_EQ(paise(pnl["grossProfit"]), gross);
    EXPECT_EQ(paise(pnl["netProfit"]), gross + sumAmounts(pnl["pnl"]["right"]) - sumAmounts(pnl["pnl"]["left"]));
    const auto nominal = auditor.nominalPostings(from, to);
    // The Auditor's trading sum is debit positive: for the scenario 70,000 + 3,000 − 85,000 =
    // −12,000, so 12,000 + 56,686.99 − 45,000 gives the 23,686.99 gross profit; with the 12,000 of
    // rent as other, the next line gives 11,686.99 net profit.
    EXPECT_EQ(gross, -nominal.trading + closing_stock - opening_stock);
    EXPECT_EQ(paise(pnl["netProfit"]), -nominal.trading - nominal.other + closing_stock - opening_stock);

    // The balance sheet balances to the paisa.
    const auto& sheet = data["balanceSheet"];
    // Liabilities, which carry the net profit and the loan, must equal assets, which carry the
    // closing stock and any opening difference, to the paisa.
    EXPECT_EQ(sumAmounts(sheet["liabilities"]), sumAmounts(sheet["assets"]));
    EXPECT_EQ(paise(sheet["total"]), sumAmounts(sheet["assets"]));

    // Cash flow nets to the change in cash and bank; fund flow's sources
    // pay for its applications.
    const auto cash_change = auditor.cashAndBank(to) - auditor.cashAndBank(day_before_from);
    // For the whole year the bank moves 60,000 − 40,000 + 1,00,000 − 90,000 − 5,000 and cash
    // 10,500 − 12,000 + 5,000, a change of 28,500 that the cash flow rows' nets must add up to.
    EXPECT_EQ(sumAmounts(data["cashFlow"], "net"), cash_change);
    EXPECT_EQ(paise(data["cashFlowSummary"]["closing"]) - paise(data["cashFlowSummary"]["opening"]), cash_change);
    std::int64_t sources = 0, applications = 0;
    for (const auto& line : data["fundFlow"]) (line["type"] == "Source" ? sources : applications) += paise(line["amount"]);
    EXPECT_EQ(sources, applications);
    // Zero sources would make the equality above hold trivially, so some source of funds must be
    // present.
    EXPECT_GT(sources, 0);
  }

  std::int64_t rice_ = 0;
  std::int64_t dal_ = 0;
};

}  // namespace

// Posts the scenario and checks the whole year twice: against the Auditor's recomputation and
// against figures worked out by hand.
TEST_F(FinalAccounts, WholeYearAgreesWithTheAuditor) {
  postScenario();
  const auto data = finalAccounts("2025-04-01", "2026-03-31");
  // The day before the year start is the opening-stock date and the start of the cash-and-bank
  // change.
  expectAgreesWithAuditor(data, "2025-04-01", "2025-03-31", "2026-03-31");

  // Figures worked out by hand from the scenario.
  // Rice: 100 @ 400 + 100 for 50,000 + 5 returned at 2,500, 120 sold:
  // 85 x 92,500 / 205 = 38,353.66; Dal: 50 @ 100 + 100 for 20,000, 40 sold:
  // 110 x 25,000 / 150 = 18,333.33.
  EXPECT_EQ(data["stock"]["closing"], 56686.99);
  // The items' openings, 40,000 + 5,000; no voucher before the year's start adds to it.
  EXPECT_EQ(data["stock"]["opening"], 45000);
  EXPECT_EQ(data["stock"]["valuation"], "Weighted average cost, financial year to date");
  const auto& pnl = data["pnl"];
  EXPECT_EQ(lineNamed(pnl["trading"]["right"], "Sales Account")["amount"], 85000);  // 80,000 + 10,000 - 5,000 returned
  // Purchases 50,000 + 20,000; the cancelled sale adds nothing to any line.
  EXPECT_EQ(lineNamed(pnl["trading"]["left"], "Purchase Account")["amount"], 70000);
  EXPECT_EQ(lineNamed(pnl["trading"]["left"], "Freight Inward")["amount"], 3000);
  EXPECT_EQ(pnl["grossProfit"], 23686.99);  // 85,000 + 56,686.99 - 45,000 - 70,000 - 3,000
  EXPECT_EQ(lineNamed(pnl["pnl"]["left"], "Shop Rent")["amount"], 12000);
  // Gross profit 23,686.99 less the 12,000 of shop rent.
  EXPECT_EQ(pnl["netProfit"], 11686.99);
  EXPECT_EQ(pnl["title"], "Profit & Loss");

  // Openings: 2,00,000 + 30,000 Cr against 1,50,000 + 20,000 + stock 45,000
  // Dr: 15,000 short on the debit side.
  const auto& sheet = data["balanceSheet"];
  // Shown among the assets because the debit side of the openings was the short one.
  EXPECT_EQ(lineNamed(sheet["assets"], "Difference in Opening Balances")["amount"], 15000);
  EXPECT_EQ(lineNamed(data["trialBalance"], "Difference in Opening Balances", "particulars")["type"], "Dr");
  // The trial balance carries the opening stock as a line of its own.
  EXPECT_EQ(lineNamed(data["trialBalance"], "Opening Stock", "particulars")["amount"], 45000);
  EXPECT_EQ(lineNamed(sheet["liabilities"], "Net Profit")["amount"], 11686.99);
  // The loan and the van it bought stand at full value, since neither went through profit.
  EXPECT_EQ(lineNamed(sheet["liabilities"], "HDFC Term Loan")["amount"], 100000);
  EXPECT_EQ(lineNamed(sheet["assets"], "Delivery Van")["amount"], 90000);
  EXPECT_EQ(lineNamed(sheet["assets"], "Agarwal Kirana")["amount"], 38750);  // 20,000 + 84,000 - 60,000 - 5,250
  EXPECT_TRUE(lineNamed(data["trialBalance"], "Agarwal Kirana", "particulars")["opening_balance"] == 20000);

  // Cash flow by the other side's group; the contra moves nothing.
  const auto& flow = data["cashFlow"];
  // Cash flow lines are named by the counterpart's group: the 60,000 receipt from the debtor is
  // the only cash movement with debtors.
  EXPECT_EQ(lineNamed(flow, "Sundry Debtors", "activity"),
            json({{"activity", "Sundry Debtors"}, {"inflow", 60000}, {"outflow", 0}, {"net", 60000}}));
  EXPECT_EQ(lineNamed(flow, "Sundry Creditors", "activity")["outflow"], 40000);
  EXPECT_EQ(lineNamed(flow, "Secured Loans", "activity")["inflow"], 100000);
  EXPECT_EQ(lineNamed(flow, "Fixed Assets", "activity")["outflow"], 90000);
  EXPECT_EQ(lineNamed(flow, "Indirect Expenses", "activity")["outflow"], 12000);
  // The cash sale's 10,000 under its sales group, and its 250 + 250 of GST under duties and taxes.
  EXPECT_EQ(lineNamed(flow, "Sales Accounts", "activity")["inflow"], 10000);
  EXPECT_EQ(lineNamed(flow, "Duties & Taxes", "activity")["inflow"], 500);
  // The contra moved money only between cash and bank, so neither group appears as an activity.
  EXPECT_TRUE(lineNamed(flow, "Cash-in-Hand", "activity").is_null());
  EXPECT_TRUE(lineNamed(flow, "Bank Accounts", "activity").is_null());

  const auto& funds = data["fundFlow"];
  EXPECT_EQ(lineNamed(funds, "Secured Loans", "particulars")["type"], "Source");
  EXPECT_EQ(lineNamed(funds, "Fixed Assets", "particulars")["type"], "Application");
  // With no other adjustment in the scenario, funds from operations equal the net profit.
  EXPECT_EQ(lineNamed(funds, "Funds from Operations", "particulars")["amount"], 11686.99);
}

// The same kind of year entered the way people enter it: invoices through the
// invoice entry's call (the server works out tax, stock and the party's bill)
// and the rest through the accounting voucher's call.
TEST_F(FinalAccounts, BooksEnteredThroughTheEntryScreensAgreeWithTheAuditor) {
  // An invoice line at 5 %, total the pre-tax quantity × rate with no discount.
  const auto goods = [](const char* item, double qty, double rate) {
    return json{{"item_name", item}, {"qty", qty}, {"unit", "Nos"},       {"rate", rate},
                {"tax_percent", 5},  {"discount_percent", 0}, {"total", qty * rate}};
  };
  // Posts through the invoice entry call with an empty number and returns the saved voucher's
  // unique_id, the handle the cancel call below needs.
  const auto invoice = [&](const char* type, const char* party, const char* date, const json& line, double total) {
    const auto answer = call("POST", "/api/vouchers/sales",
                             {{"company_id", 1}, {"hub_id", 1}, {"vch_type", type}, {"vch_no", ""},
                              {"party_name", party}, {"total_amount", total}, {"voucher_date", date},
                              {"narration", ""}, {"items", json::array({line})}, {"edit_vch_no", nullptr}});
    EXPECT_EQ(answer["success"], true) << type << " " << answer.dump();
    return answer["data"].value("unique_id", std::string());
  };
  // Posts a one-debit, one-credit voucher through the accounting entry call, the ledger ids sent
  // as text.
  const auto voucher = [&](const char* type, const char* debit, const char* credit, double amount, const char* date) {
    const auto answer = call("POST", "/api/voucher/universal",
                             {{"company_id", 1}, {"hub_id", 1}, {"voucher_date", date}, {"voucher_type", type},
                              {"vch_no", ""}, {"debit_ledger_id", std::to_string(ledgerId(debit))},
                              {"credit_ledger_id", std::to_string(ledgerId(credit))}, {"amount", amount},
                              {"taxable_amount", amount}, {"narration", ""}, {"bill_references", json::array()},
                              {"is_optional", false}, {"is_post_dated", false}});
    EXPECT_EQ(answer["success"], true) << type << " " << answer.dump();
  };

  // 100 × 500 = 50,000 + 5 % = 52,500, the same purchase as P-1 but with the tax worked out by the
  // server.
  invoice("Purchase", "Gupta Wholesale", "2025-04-10", goods("Basmati Rice 5kg", 100, 500), 52500);
  // 120 × 700 = 84,000 + 4,200 of tax, 88,200, more than the scenario's 84,000, so the debtor's
  // closing differs here.
  invoice("Sales", "Agarwal Kirana", "2025-04-20", goods("Basmati Rice 5kg", 120, 700), 88200);
  invoice("Sales", "Cash", "2025-05-05", goods("Toor Dal 1kg", 40, 250), 10500);
  voucher("Receipt", "SBI Current", "Agarwal Kirana", 60000, "2025-05-10");
  voucher("Payment", "Gupta Wholesale", "SBI Current", 40000, "2025-05-15");
  voucher("Payment", "Shop Rent", "Cash", 12000, "2025-05-31");
  voucher("Journal", "Freight Inward", "Gupta Wholesale", 3000, "2025-06-30");
  // 5 × 700 = 3,500 + 175 of tax, 3,675 returned.
  invoice("Credit Note", "Agarwal Kirana", "2025-07-05", goods("Basmati Rice 5kg", 5, 700), 3675);
  voucher("Contra", "Cash", "SBI Current", 5000, "2025-08-10");
  // 10 × 250 = 2,500 + 125, then cancelled by its unique_id before the report is asked for.
  const auto cancelled = invoice("Sales", "Agarwal Kirana", "2025-09-01", goods("Toor Dal 1kg", 10, 250), 2625);
  ASSERT_EQ(call("POST", "/api/vouchers/cancel", {{"vch_no", cancelled}, {"vch_type", "Sales"}, {"company_id", 1}})["success"],
            true);

  // The same checks as the whole-year test, on books whose tax, stock and party entries the server
  // derived itself.
  const auto data = finalAccounts("2025-04-01", "2026-03-31");
  expectAgreesWithAuditor(data, "2025-04-01", "2025-03-31", "2026-03-31");
  // Sales 84,000 + 10,000 less the 3,500 returned; the cancelled bill counts nowhere.
  EXPECT_EQ(lineNamed(data["pnl"]["trading"]["right"], "Sales Account")["amount"], 90500);
  EXPECT_EQ(lineNamed(data["balanceSheet"]["assets"], "Agarwal Kirana")["amount"], 44525);  // 20,000 + 88,200 - 60,000 - 3,675
}

// Tax ledgers on both sides (input IGST Dr, output CGST and SGST Cr) and
// openings that do not agree: the foot shows each column once, equal, with
// the difference in opening balances as its own line.
TEST_F(FinalAccounts, TrialBalanceFootShowsDebitAndCreditTotals) {
  // IGST 18 % of 26,000 is 4,680; the sale's 4,700 carries 9 % CGST and 9 % SGST, 423 each.
  post("Purchase", "P-1", "2025-04-10", {{"Purchase Account", 26000}, {"Input IGST", 4680}, {"Gupta Wholesale", -30680}});
  post("Sales", "S-1", "2025-04-20",
       {{"Agarwal Kirana", 5546}, {"Sales Account", -4700}, {"Output CGST", -423}, {"Output SGST", -423}});
  const auto data = finalAccounts("2025-04-01", "2026-03-31");
  // Dr: SBI 1,50,000 + Agarwal 25,546 + purchases 26,000 + IGST 4,680 +
  // opening stock 45,000 + difference 15,000; Cr: capital 2,00,000 +
  // Gupta 60,680 + sales 4,700 + CGST 423 + SGST 423.
  EXPECT_EQ(data["trialBalanceTotals"], json({{"debit", 266226}, {"credit", 266226}}));
  // The difference is its own row, group "Difference", on the debit side where the openings fall
  // short.
  EXPECT_EQ(lineNamed(data["trialBalance"], "Difference in Opening Balances", "particulars"),
            json({{"particulars", "Difference in Opening Balances"}, {"group", "Difference"}, {"amount", 15000}, {"type", "Dr"}}));
  EXPECT_EQ(lineNamed(data["trialBalance"], "Output CGST", "particulars")["type"], "Cr");
  EXPECT_EQ(lineNamed(data["trialBalance"], "Input IGST", "particulars")["type"], "Dr");
}

// A range inside the year must carry the profit earned before it as a separate line and take its
// opening stock from the end of the day before.
TEST_F(FinalAccounts, PartOfTheYearCarriesEarlierProfitAndStock) {
  postScenario();
  const auto data = finalAccounts("2025-06-01", "2025-09-30");
  expectAgreesWithAuditor(data, "2025-06-01", "2025-05-31", "2025-09-30");
  // Profit before June (sales and stock movements of April and May) stands
  // as the Profit & Loss A/c beside this range's net profit.
  const auto& liabilities = data["balanceSheet"]["liabilities"];
  const auto& assets = data["balanceSheet"]["assets"];
  // Exactly one of these is present: the earlier profit among the liabilities, or an earlier loss
  // among the assets.
  const auto earlier = lineNamed(liabilities, "Profit & Loss A/c");
  const auto earlier_loss = lineNamed(assets, "Profit & Loss A/c");
  ASSERT_TRUE(earlier.is_null() != earlier_loss.is_null());
  const auto whole = finalAccounts("2025-04-01", "2025-09-30");
  // A loss counts as a negative credit, so the sum below holds either way.
  const auto earlier_credit = earlier.is_null() ? -paise(earlier_loss["amount"]) : paise(earlier["amount"]);
  // April-May profit + June-September profit = April-September profit.
  EXPECT_EQ(earlier_credit + paise(data["pnl"]["netProfit"]), paise(whole["pnl"]["netProfit"]));
  // June's opening stock must equal the closing stock of a separate April–May call.
  EXPECT_EQ(data["stock"]["opening"], finalAccounts("2025-04-01", "2025-05-31")["stock"]["closing"]);
  // After May the only sale entry is the return: sales stand at minus its value.
  EXPECT_EQ(lineNamed(data["pnl"]["trading"]["right"], "Sales Account")["amount"], -5000);
}

// A cancelled sale with postings and a stock movement must leave the whole answer unchanged,
// compared as JSON.
TEST_F(FinalAccounts, CancelledVouchersChangeNothing) {
  postScenario();
  const auto before = finalAccounts("2025-04-01", "2026-03-31");
  post("Sales", "S-4", "2025-11-01", {{"Cash", 777}, {"Sales Account", -777}}, stock(rice_, -80, -777), "cancelled");
  EXPECT_EQ(finalAccounts("2025-04-01", "2026-03-31"), before);
}

// A hub id other than ALL is answered with the same data and a message saying the choice was not
// applied.
TEST_F(FinalAccounts, HubChoiceIsNamedButTheAccountsAreTheWholeCompanys) {
  postScenario();
  const auto all = call("POST", "/api/reports/final-accounts",
                        {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}, {"hub_id", "ALL"}});
  const auto one = call("POST", "/api/reports/final-accounts",
                        {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}, {"hub_id", 1}});
  EXPECT_EQ(all["message"], "");
  EXPECT_EQ(one["message"], "Final accounts cover the whole company; the hub choice does not split them.");
  EXPECT_EQ(one["data"], all["data"]);
  EXPECT_EQ(one["data"]["hub_scope"], "ALL");
}

// A second company of the non-trading type: its report titles the account Income & Expenditure and
// leaves both trading sides empty.
TEST_F(FinalAccounts, NonTradingCompanyShowsIncomeAndExpenditure) {
  createCompany("Seva Trust", "asha", "secret-1", {{"company_type", "Non-Trading"}});
  // The second company's own token, passed to call() below in place of the default one.
  const auto trust = bearer(loginToken(2));
  const auto answer = call("POST", "/api/reports/final-accounts",
                           {{"company_id", 2}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}}, &trust);
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["data"]["pnl"]["title"], "Income & Expenditure");
  EXPECT_EQ(answer["data"]["company_type"], "Non-Trading");
  EXPECT_EQ(answer["data"]["pnl"]["trading"], json({{"left", json::array()}, {"right", json::array()}}));
}

// Each bad body goes straight through the client so its HTTP status can be checked, and each must
// fail with its own message.
TEST_F(FinalAccounts, BadRequestsAreRefusedClearly) {
  struct Case {
    json body;
    int status;
    const char* message;
  };
  // A month of 13, a date in another form, and a start after the end.
  const Case cases[] = {
      {{{"company_id", 1}, {"from_date", "2025-13-01"}}, 400, "The start date must be a date like 2025-04-01."},
      {{{"company_id", 1}, {"to_date", "31/03/2026"}}, 400, "The end date must be a date like 2026-03-31."},
      {{{"company_id", 1}, {"from_date", "2026-04-01"}, {"to_date", "2026-03-31"}},
       400,
       "The start date must not be after the end date."},
  };
  for (const auto& c : cases) {
    const auto result = server_->client().Post("/api/reports/final-accounts", admin_, c.body.dump(), "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status) << c.body.dump();
    const auto body = envelopeOf(result);
    EXPECT_EQ(body["success"], false);
    EXPECT_EQ(body["message"], c.message);
  }
  // No token is sent: refused with 401.
  const auto anonymous = postJson("/api/reports/final-accounts", json({{"company_id", 1}}).dump());
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);
}
