// The cash and bank book and the bank reconciliation through the real
// server, on one bank: an opening, deposits, cheques issued in two months
// (some cleared the month after, one never), a contra from cash and a
// cancelled cheque. Every figure is recomputed here from the scenario's own
// table of entries and bank dates.

#include <cmath>

#include "api_masters_support.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Converts a rupee amount from a reply into whole paise, rounding to the nearest paisa so that a
// double held just below the true value does not lose a paisa. Every figure in these tests is
// compared in paise.
std::int64_t paiseOf(const json& rupees) { return std::llround(rupees.get<double>() * 100); }

// One bank line of the scenario: its voucher, its amount on the bank (paise,
// deposits positive) and the date the bank cleared it (empty: never).
struct BankLine {
  // The voucher type sent to the posting call. In this scenario it is Receipt, Payment or Contra.
  std::string type;
  std::string vch_no;
  // Dates are YYYY-MM-DD text, so plain string comparison puts them in calendar order.
  // bankBalanceAt, bookBalanceAt and the month filters all depend on that.
  std::string date;
  std::int64_t other_ledger = 0;  // filled in SetUp
  std::int64_t paise = 0;
  std::string bank_date;
  // Set from the posting reply in SetUp. The clearing calls name the voucher by this id.
  std::int64_t voucher_id = 0;
};

constexpr std::int64_t kOpeningPaise = 1000000;  // 10,000 Dr

}  // namespace

// Fixture that builds the scenario through the server in SetUp. It then offers helpers for
// posting, clearing and reading the cash and bank book, and recomputes both balances from lines_.
class CashBank : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    // The bank ledger opens at 10,000 Dr, the same amount kOpeningPaise holds in paise. The
    // recomputations start from that constant, so the two must change together.
    bank_ = createLedger({{"ledger_name", "SBI Current"}, {"group_name", "Bank Accounts"},
                          {"opening_balance", 10000}, {"balance_type", "Dr"}});
    party_ = createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"}});
    rent_ = createLedger({{"ledger_name", "Shop Rent"}, {"group_name", "Indirect Expenses"}});
    // Cash is a built-in ledger, so it is looked up rather than created.
    cash_ = ledgerId("Cash");
    // Columns are type, voucher number, voucher date, other ledger, amount on the bank in paise
    // and bank date. CH-1 is issued in April and clears in May, D-2 is deposited in May and clears
    // in June, and CH-2 never clears. This gives each month-end a different gap between the book
    // and the bank.
    lines_ = {
        {"Receipt", "D-1", "2025-04-03", party_, 2000000, "2025-04-05"},
        {"Payment", "CH-1", "2025-04-10", rent_, -300000, "2025-05-02"},
        {"Payment", "CH-2", "2025-04-20", party_, -400000, ""},
        {"Contra", "C-1", "2025-04-25", cash_, 150000, "2025-04-26"},
        {"Receipt", "D-2", "2025-05-06", party_, 700000, "2025-06-01"},
        {"Payment", "CH-3", "2025-05-15", rent_, -250000, "2025-05-20"},
    };
    // Each voucher is posted in list order and its id is stored in its line, so lines_ matches the
    // server before any clearing.
    for (auto& line : lines_) line.voucher_id = post(line.type, line.vch_no, line.date, line.other_ledger, line.paise);
    // A cheque cleared, then cancelled: it leaves the book and the statement.
    cancelled_id_ = post("Payment", "CH-4", "2025-05-28", party_, -120000);
    // Clearing it first means the cancellation has to drop a voucher that already carries a bank
    // date.
    const auto cleared = reconcile({{{"voucher_id", cancelled_id_}, {"bank_date", "2025-05-29"}}});
    EXPECT_EQ(cleared["success"], true) << cleared.dump();
    // The cancel call names the voucher by VCH- followed by its id, not by the number CH-4 it was
    // posted with.
    const auto cancel = call("POST", "/api/vouchers/cancel",
                             {{"vch_no", "VCH-" + std::to_string(cancelled_id_)}, {"vch_type", "Payment"}, {"company_id", 1}});
    EXPECT_EQ(cancel["success"], true) << cancel.dump();
  }

  // Posts a two-line voucher through the test posting call. The bank gets the amount and the other
  // ledger its negation, so the postings sum to zero. A positive bank_paise is a deposit (the bank
  // is debited) and a negative one is a withdrawal. Returns the new voucher id, or 0 when the
  // reply carries none.
  std::int64_t post(const std::string& type, const std::string& vch_no, const std::string& date,
                    std::int64_t other, std::int64_t bank_paise) {
    // Converts paise back to rupees for the request, so -300000 becomes -3000.0.
    const double amount = static_cast<double>(bank_paise) / 100;
    const auto answer = call("POST", "/api/test/post-voucher",
                             {{"company_id", 1}, {"voucher_type", type}, {"vch_no", vch_no}, {"date", date},
                              {"postings", json::array({{{"ledger_id", bank_}, {"amount", amount}},
                                                        {{"ledger_id", other}, {"amount", -amount}}})}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"].value("voucher_id", std::int64_t{0});
  }

  json reconcile(const json& entries) {
    // entries is an array of objects, each naming a voucher and its bank date. An empty bank_date
    // un-clears the voucher, as the log test below shows.
    return call("POST", "/api/banking/reconcile", {{"company_id", 1}, {"ledger_id", bank_}, {"cleared_entries", entries}});
  }

  // Reads the cash and bank book for a date range. A ledger of 0 means the scenario's bank. is_brs
  // adds the reconciliation statement, and show_reconciled decides whether cleared rows are
  // listed. Only the data part of the reply is returned.
  json book(const std::string& from, const std::string& to, bool is_brs, bool show_reconciled = true,
            std::int64_t ledger = 0) {
    const auto answer = call("POST", "/api/reports/cash-bank-book",
                             {{"company_id", 1}, {"ledger_id", ledger ? ledger : bank_}, {"from_date", from},
                              {"to_date", to}, {"is_brs", is_brs}, {"show_reconciled", show_reconciled}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"];
  }

  // Sends every scenario bank date in a single reconcile call. CH-2 has an empty bank date, so it
  // is left out and stays uncleared.
  void clearAsScenarioSays() {
    json entries = json::array();
    for (const auto& line : lines_) {
      if (!line.bank_date.empty()) entries.push_back({{"voucher_id", line.voucher_id}, {"bank_date", line.bank_date}});
    }
    const auto answer = reconcile(entries);
    // This ASSERT ends only this helper; the calling test goes on, so a failed clearing also shows
    // up as later mismatches.
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  // What the bank's own statement shows at `end`: the opening and every
  // line it cleared by then.
  std::int64_t bankBalanceAt(const std::string& end) const {
    // At the end of April the bank has cleared only D-1 and C-1, giving 1000000 + 2000000 + 150000
    // = 3150000. CH-1 is not counted until its May clearing.
    std::int64_t balance = kOpeningPaise;
    for (const auto& line : lines_) {
      if (!line.bank_date.empty() && line.bank_date <= end) balance += line.paise;
    }
    return balance;
  }

  // The book balance counts the opening and every scenario line dated by the end, cleared or not.
  // At the end of April that is 1000000 + 2000000 - 300000 - 400000 + 150000 = 2450000.
  std::int64_t bookBalanceAt(const std::string& end) const {
    std::int64_t balance = kOpeningPaise;
    for (const auto& line : lines_) {
      if (line.date <= end) balance += line.paise;
    }
    return balance;
  }

  // Ledger ids created or looked up in SetUp, and the id of the cancelled cheque CH-4.
  std::int64_t bank_ = 0, party_ = 0, rent_ = 0, cash_ = 0, cancelled_id_ = 0;
  std::vector<BankLine> lines_;
};

TEST_F(CashBank, TheBookAgreesWithTheLedgerStatementAndARecomputation) {
  clearAsScenarioSays();
  // The May book without the reconciliation part. Its opening must equal the April-end book
  // balance of 2450000, and its closing must be 2450000 + 700000 - 250000 = 2900000.
  const auto may = book("2025-05-01", "2025-05-31", false);
  EXPECT_EQ(paiseOf(may["opening_balance"]), bookBalanceAt("2025-04-30"));
  EXPECT_EQ(may["balance_type"], "Dr");
  EXPECT_EQ(paiseOf(may["closing_balance"]), bookBalanceAt("2025-05-31"));

  std::vector<std::string> expected_numbers;
  std::int64_t inward = 0, outward = 0;
  // Only May's lines, D-2 and CH-3, are expected, in scenario order. inward sums the deposits and
  // outward the withdrawals as positive amounts, here 700000 and 250000.
  for (const auto& line : lines_) {
    if (line.date < "2025-05-01" || line.date > "2025-05-31") continue;
    expected_numbers.push_back(line.vch_no);
    (line.paise > 0 ? inward : outward) += std::llabs(line.paise);
  }
  std::vector<std::string> numbers;
  for (const auto& entry : may["entries"]) numbers.push_back(entry["vch_no"]);
  EXPECT_EQ(numbers, expected_numbers);  // the cancelled cheque is not in the book
  EXPECT_EQ(paiseOf(may["total_inward"]), inward);
  EXPECT_EQ(paiseOf(may["total_outward"]), outward);

  const auto statement = call("POST", "/api/reports/ledger",
                              {{"company_id", 1}, {"ledger_id", bank_}, {"from_date", "2025-05-01"}, {"to_date", "2025-05-31"}});
  const auto& lines = statement["data"];
  // The ledger statement has one leading row that carries the opening balance, so book entry i
  // lines up with statement row i + 1.
  ASSERT_EQ(lines.size(), may["entries"].size() + 1);
  EXPECT_EQ(lines[0]["opening_balance"], may["opening_balance"]);
  for (std::size_t i = 0; i < may["entries"].size(); ++i) {
    const auto& entry = may["entries"][i];
    const auto& line = lines[i + 1];
    EXPECT_EQ(entry["date"], line["vch_date"]);
    EXPECT_EQ(entry["vch_no"], line["vch_no"]);
    EXPECT_EQ(entry["particulars"], line["particulars"]);
    EXPECT_EQ(entry["debit"], line["dr"]);
    EXPECT_EQ(entry["credit"], line["cr"]);
    EXPECT_EQ(entry["unique_id"], line["unique_id"]);
  }
  // Totals and closing balances are compared as the replies' own values rather than in paise, so
  // the two reports must give exactly the same number.
  EXPECT_EQ(statement["total_dr"], may["total_inward"]);
  EXPECT_EQ(statement["total_cr"], may["total_outward"]);
  EXPECT_EQ(statement["closing_balance"], may["closing_balance"]);

  // The contra from cash shows in the cash book as the bank's outflow.
  const auto cash = book("2025-04-01", "2025-04-30", false, true, cash_);
  // In April the cash ledger takes part only in the contra C-1, so its book has that single row.
  // Cash is credited, and the particulars name the bank ledger.
  ASSERT_EQ(cash["entries"].size(), 1u);
  EXPECT_EQ(cash["entries"][0]["particulars"], "SBI Current");
  EXPECT_EQ(paiseOf(cash["entries"][0]["credit"]), 150000);
}

TEST_F(CashBank, TheStatementAtEachMonthEndGivesTheBanksBalance) {
  clearAsScenarioSays();
  // Each month is read twice, once with cleared rows listed and once without, so the statement
  // figures must not depend on which rows are shown.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"2025-04-01", "2025-04-30"}, {"2025-05-01", "2025-05-31"}, {"2025-06-01", "2025-06-30"}}) {
    for (const bool show_reconciled : {false, true}) {
      SCOPED_TRACE(to + (show_reconciled ? " with reconciled" : ""));
      const auto answer = book(from, to, true, show_reconciled);
      const auto& statement = answer["statement"];
      EXPECT_EQ(paiseOf(answer["closing_balance"]), bookBalanceAt(to));
      EXPECT_EQ(paiseOf(statement["book_balance"]), bookBalanceAt(to));
      EXPECT_EQ(paiseOf(statement["bank_balance"]), bankBalanceAt(to));
      // The screen's recomputation: the carried amounts plus the listed
      // rows the bank had not cleared by the end.
      std::int64_t withdrawals = paiseOf(statement["carried_withdrawals"]);
      std::int64_t deposits = paiseOf(statement["carried_deposits"]);
      for (const auto& entry : answer["entries"]) {
        const std::string bank_date = entry["bank_date"];
        if (!show_reconciled) EXPECT_EQ(bank_date, "") << entry.dump();
        // A row cleared after the end still counts as uncleared for that month. For example, D-2
        // clears in June, so it is an uncleared deposit in May's statement.
        if (!bank_date.empty() && bank_date <= to) continue;
        withdrawals += paiseOf(entry["credit"]);
        deposits += paiseOf(entry["debit"]);
      }
      EXPECT_EQ(paiseOf(statement["uncleared_withdrawals"]), withdrawals);
      EXPECT_EQ(paiseOf(statement["uncleared_deposits"]), deposits);
      // The reconciliation identity. For May the book is 2900000, uncleared withdrawals are 400000
      // (CH-2) and uncleared deposits are 700000 (D-2). That gives 2600000, the bank's balance
      // after D-1, C-1, CH-1 and CH-3 have cleared.
      EXPECT_EQ(bookBalanceAt(to) + withdrawals - deposits, bankBalanceAt(to));
    }
  }
  // Last month's cheque that never cleared is carried into June's statement.
  EXPECT_EQ(paiseOf(book("2025-06-01", "2025-06-30", true)["statement"]["carried_withdrawals"]), 400000);
}

TEST_F(CashBank, ClearingDatesAreCheckedLoggedAndFollowTheVoucher) {
  // CH-1 and CH-3 are taken by their positions in lines_. Apart from CH-4 in SetUp, nothing is
  // cleared before this test starts.
  const auto& ch1 = lines_[1];
  const auto& ch3 = lines_[5];
  // A bank date before the voucher refuses the whole save.
  const auto early = reconcile({{{"voucher_id", ch1.voucher_id}, {"bank_date", "2025-04-30"}},
                                {{"voucher_id", ch3.voucher_id}, {"bank_date", "2025-05-10"}}});
  EXPECT_EQ(early["success"], false);
  // The message writes the voucher date day first, as DD-MM-YYYY, although requests use
  // YYYY-MM-DD.
  EXPECT_NE(early["message"].get<std::string>().find("before its voucher date 15-05-2025"), std::string::npos)
      << early.dump();
  // No row across April and May has a bank date, which shows the refused request did not clear
  // CH-1 either.
  const auto unchanged = book("2025-04-01", "2025-05-31", false);
  for (const auto& entry : unchanged["entries"]) EXPECT_EQ(entry["bank_date"], "");

  // The cancelled cheque cannot be cleared again and is not uncleared.
  const auto cancelled = reconcile({{{"voucher_id", cancelled_id_}, {"bank_date", "2025-05-30"}}});
  EXPECT_EQ(cancelled["success"], false);
  // With only CH-4 ever cleared, May's uncleared withdrawals are CH-1 and CH-2 from April plus
  // CH-3 from May, 950000 in all. The cancelled 120000 is not among them.
  EXPECT_EQ(paiseOf(book("2025-05-01", "2025-05-31", true)["statement"]["uncleared_withdrawals"]),
            300000 + 400000 + 250000);

  // Clearing then un-clearing, each in the edit log.
  ASSERT_EQ(reconcile({{{"voucher_id", ch3.voucher_id}, {"bank_date", "2025-05-20"}}})["success"], true);
  ASSERT_EQ(reconcile({{{"unique_id", "VCH-" + std::to_string(ch3.voucher_id)}, {"bank_date", ""}}})["success"], true);
  // The edit log is read directly from the company file, opened read-only.
  auto db = tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
  // Each row becomes the action, the voucher number and the before>after bank dates. An empty date
  // shows as nothing on its side of the '>'.
  auto query = db.prepare(
      "SELECT action || ' ' || vch_no || ' ' || json_extract(before_json, '$.bank_date') || '>' || "
      "json_extract(after_json, '$.bank_date') FROM edit_log "
      "WHERE entity = 'bank_clearing' ORDER BY log_id");
  std::vector<std::string> log;
  while (query.step()) log.push_back(query.columnText(0));
  // Exactly three rows, in order: CH-4's clearing from SetUp, then CH-3's clearing and
  // un-clearing. The refused requests and the cancellation added no bank_clearing rows.
  EXPECT_EQ(log, (std::vector<std::string>{"alter CH-4 >2025-05-29", "alter CH-3 >2025-05-20", "alter CH-3 2025-05-20>"}));
}

TEST_F(CashBank, AnAlterationKeepsTheClearingOnlyWhileTheBankLineStands) {
  // Saves a June rent payment through the universal voucher call with an empty vch_no. The number
  // it receives is read back into loaded below.
  const auto saved = call("POST", "/api/voucher/universal",
                          {{"company_id", 1}, {"hub_id", 1}, {"voucher_date", "2025-06-03"}, {"voucher_type", "Payment"},
                           {"vch_no", ""}, {"debit_ledger_id", std::to_string(rent_)},
                           {"credit_ledger_id", std::to_string(bank_)}, {"amount", 900}, {"taxable_amount", 900},
                           {"narration", "June rent"}, {"bill_references", json::array()}, {"is_optional", false},
                           {"is_post_dated", false}});
  ASSERT_EQ(saved["success"], true) << saved.dump();
  const std::string reference = saved["data"]["unique_id"];
  // The unique id is VCH- followed by the voucher id, so dropping its first four characters leaves
  // the id.
  const auto id = std::stoll(reference.substr(4));
  ASSERT_EQ(reconcile({{{"voucher_id", id}, {"bank_date", "2025-06-05"}}})["success"], true);
  // Returns this voucher's bank date from the June book, or "missing" when the voucher is not
  // listed.
  const auto bankDate = [&] {
    const auto june = book("2025-06-01", "2025-06-30", false);
    for (const auto& entry : june["entries"]) {
      if (entry["voucher_id"] == id) return entry["bank_date"].get<std::string>();
    }
    return std::string("missing");
  };
  // Loaded once, only for its voucher number. Each alteration starts again from the first save's
  // fields, not from the previous change.
  auto loaded = call("GET", "/api/vouchers/" + reference)["data"];
  struct Change {
    const char* what;
    json fields;
    std::string bank_date_after;
  };
  // Changing only the narration keeps the bank date, while changing the amount from 900 to 950
  // alters the bank line and clears the date. The changes run in this order, so the first still
  // sees the clearing made above.
  for (const auto& change : std::vector<Change>{{"narration only", {{"narration", "June rent, shop"}}, "2025-06-05"},
                                                {"the amount", {{"amount", 950}, {"taxable_amount", 950}}, ""}}) {
    SCOPED_TRACE(change.what);
    auto body = json{{"company_id", 1}, {"hub_id", 1}, {"voucher_date", "2025-06-03"}, {"voucher_type", "Payment"},
                     {"vch_no", loaded["vch_no"]}, {"debit_ledger_id", std::to_string(rent_)},
                     {"credit_ledger_id", std::to_string(bank_)}, {"amount", 900}, {"taxable_amount", 900},
                     {"narration", "June rent"}, {"bill_references", json::array()}, {"is_optional", false},
                     {"is_post_dated", false}};
    // update overwrites only the keys listed in fields and leaves the rest as first saved.
    body.update(change.fields);
    const auto altered = call("PUT", "/api/vouchers/universal/" + reference, body);
    ASSERT_EQ(altered["success"], true) << altered.dump();
    EXPECT_EQ(bankDate(), change.bank_date_after);
  }
}

TEST_F(CashBank, BankLedgersAndBadRequests) {
  // Of the scenario's ledgers, only the bank ledger is listed; Cash is not a bank ledger.
  const auto banks = list("/api/banking/ledgers?company_id=1");
  ASSERT_EQ(banks.size(), 1u) << banks.dump();
  EXPECT_EQ(banks[0]["ledger_name"], "SBI Current");

  // Sends a cash and bank book request with company_id added, expects a refusal and returns its
  // message, or empty text when there is none.
  const auto refused = [&](const json& body) {
    json request = body;
    request["company_id"] = 1;
    const auto answer = call("POST", "/api/reports/cash-bank-book", request);
    EXPECT_EQ(answer["success"], false) << body.dump();
    return answer.value("message", "");
  };
  // A ledger in Indirect Expenses is neither cash nor bank, so the book is refused.
  EXPECT_NE(refused({{"ledger_id", rent_}, {"from_date", "2025-04-01"}, {"to_date", "2025-04-30"}}).find("not a cash or bank"),
            std::string::npos);
  // Cash is accepted for the book, but not for the reconciliation, which needs a bank ledger.
  EXPECT_NE(refused({{"ledger_id", cash_}, {"from_date", "2025-04-01"}, {"to_date", "2025-04-30"}, {"is_brs", true}})
                .find("not a bank"),
            std::string::npos);
  // First a range that ends before it starts, then a from_date that is not a date with no to_date
  // at all. Both only need to be refused; their messages are not checked.
  refused({{"ledger_id", bank_}, {"from_date", "2025-05-01"}, {"to_date", "2025-04-30"}});
  refused({{"ledger_id", bank_}, {"from_date", "someday"}});
  // A bank date written day first with slashes is refused.
  EXPECT_EQ(reconcile({{{"voucher_id", lines_[0].voucher_id}, {"bank_date", "05/04/2025"}}})["success"], false);
  // First cleared_entries as an object rather than an array, then an entry that names no voucher
  // at all.
  EXPECT_EQ(reconcile(json::object())["success"], false);
  EXPECT_EQ(reconcile({{{"bank_date", "2025-05-01"}}})["success"], false);
}

// The registers read the day book alone: each voucher comes with its type,
// total and taxes in that one call.
TEST_F(CashBank, TheDayBookAnswersEachVouchersTaxesForTheRegisters) {
  // A Sales invoice of one item, quantity 1 at 1000 with 18% tax: 1000 taxable plus 180 tax gives
  // the 1180 total sent.
  const auto sale = call("POST", "/api/vouchers/sales",
                         {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", "S-1"},
                          {"ledger_id", party_}, {"voucher_date", "2025-05-09"}, {"total_amount", 1180},
                          {"narration", ""},
                          {"items", json::array({{{"item_name", "Sales Account"}, {"unit", "L/S"}, {"qty", 1},
                                                  {"rate", 1000}, {"tax_percent", 18}}})}});
  ASSERT_EQ(sale["success"], true) << sale.dump();
  const auto day = call("GET", "/api/reports/daybook?company_id=1&from=2025-05-01&to=2025-05-31");
  std::map<std::string, json> by_number;
  // Entries are keyed by voucher number, so a later entry with the same number would replace an
  // earlier one.
  for (const auto& entry : day["entries"]) by_number[entry["vch_no"]] = entry;
  ASSERT_TRUE(by_number.count("S-1")) << day.dump();
  const auto& invoice = by_number["S-1"];
  EXPECT_EQ(invoice["vch_type"], "Sales");
  EXPECT_EQ(paiseOf(invoice["total_amount"]), 118000);
  EXPECT_EQ(paiseOf(invoice["taxable_value"]), 100000);
  EXPECT_EQ(paiseOf(invoice["tax_amount"]), 18000);
  // However the tax is split among CGST, SGST and IGST, the three parts must add up to the 18000
  // paise of tax.
  EXPECT_EQ(paiseOf(invoice["cgst"]) + paiseOf(invoice["sgst"]) + paiseOf(invoice["igst"]), 18000);
  // A voucher without lines answers zero taxes, and a cancelled one none.
  EXPECT_EQ(paiseOf(by_number["CH-3"]["tax_amount"]), 0);
  EXPECT_EQ(paiseOf(by_number["CH-4"]["tax_amount"]), 0);
}
