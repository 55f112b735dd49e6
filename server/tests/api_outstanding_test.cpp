// Outstanding bills, interest and the group statement through the real
// server, on a small book of two customers, a customer without bill-wise
// references and a supplier.

#include <cmath>
#include <map>

#include "api_masters_support.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Passed to the server through the environment, so overdue days and due-date comparisons do not
// depend on the real clock.
constexpr const char* kToday = "2025-06-30";

// Rounds to the nearest paisa instead of truncating, so a value such as 88.77, which is 8876.999…
// in binary after the multiplication, still gives 8877.
std::int64_t paise(const json& rupees) { return std::llround(rupees.get<double>() * 100); }

// One bill-wise reference with a positive rupee amount; the voucher side decides whether it counts
// as debit or credit.
json ref(const std::string& type, const std::string& ref_no, double amount) {
  return {{"type", type}, {"ref_no", ref_no}, {"amount", amount}};
}

}  // namespace

// Fixture with a fixed "today" and a small book of vouchers. Every test compares the server's
// reports against values worked out from this book.
class Outstanding : public MastersApiTest {
 protected:
  ServerOptions initialOptions() override {
    ServerOptions options;
    options.env["TAVRELLO_TEST_TODAY"] = kToday;
    return options;
  }

  // The first customer's opening balance of 5,000 Dr is split into two opening bills: one dated,
  // which gets a due date, and one undated, which gets none.
  void SetUp() override {
    MastersApiTest::SetUp();
    bank_ = createLedger({{"ledger_name", "HDFC Current"}, {"group_name", "Bank Accounts"}});
    // A credit limit of fifty thousand rupees and a credit period of 30 days.
    agarwal_ = createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"},
                             {"credit_limit", 50000}, {"credit_days", "30"},
                             {"activate_interest", "Yes"}, {"interest_rate", 18},
                             {"opening_balance", 5000}, {"balance_type", "Dr"},
                             {"bill_wise_details", json::array({{{"ref_no", "OB-1"}, {"date", "2025-03-01"},
                                                                 {"amount", 3000}},
                                                                {{"ref_no", "OB-2"}, {"amount", 2000}}})}});
    // This customer has neither a credit period nor a limit, so its sale is due on the bill date.
    bansal_ = createLedger({{"ledger_name", "Bansal Stores"}, {"group_name", "Sundry Debtors"}});
    // The credit period is given as a number here and as a string for the first customer; both
    // forms must be accepted.
    chawla_ = createLedger({{"ledger_name", "Chawla Traders"}, {"group_name", "Sundry Debtors"},
                            {"credit_days", 10}});
    mehta_ = createLedger({{"ledger_name", "Mehta Wholesale"}, {"group_name", "Sundry Creditors"},
                           {"credit_days", 15}, {"credit_limit", 100000}});

    // First customer: 5,000 opening + 10,000 + 6,000 − 4,000 − 1,500 − 500 − 1,000 credit note
    // gives a balance of 14,000 Dr. The named bills add up to 17,000, and the −3,000 on account
    // brings them back to the balance.
    invoice("Sales", agarwal_, "S-1", "2025-04-01", 10000);
    invoice("Sales", agarwal_, "S-2", "2025-05-15", 6000);
    receipt(agarwal_, "2025-05-20", 4000, json::array({ref("Agst Ref", "S-1", 4000)}));  // part of the older bill
    receipt(agarwal_, "2025-05-25", 1500, json::array({ref("On Account", "", 1500)}));
    receipt(agarwal_, "2025-05-26", 500, json::array());  // allocated to nothing
    invoice("Credit Note", agarwal_, "CN-1", "2025-06-01", 1000);

    // The advance comes before the sale, so it stands as a separate credit reference of −2,000
    // beside the 8,000 bill, for a net balance of 6,000.
    receipt(bansal_, "2025-06-02", 2000, json::array({ref("Advance", "ADV-1", 2000)}));
    invoice("Sales", bansal_, "S-3", "2025-06-10", 8000);

    // Vouchers without any bill-wise reference.
    postVoucher("Sales", "S-4", "2025-06-01", {{chawla_, 3000}, {ledgerId("Sales Account"), -3000}});
    postVoucher("Sales", "S-5", "2025-06-20", {{chawla_, 4000}, {ledgerId("Sales Account"), -4000}});
    postVoucher("Receipt", "R-9", "2025-06-25", {{bank_, 5000}, {chawla_, -5000}});

    // The supplier owes nothing back: a purchase of 20,000 with 7,500 paid against it leaves
    // 12,500 payable.
    invoice("Purchase", mehta_, "P-1", "2025-05-01", 20000);
    auto payment = entry("Payment", mehta_, bank_, 7500, "2025-05-25");
    payment["bill_references"] = json::array({ref("Agst Ref", "P-1", 7500)});
    saveOk(payment);
  }

  // Posts a single lump-sum line at rate equal to the amount with no tax, so the voucher total
  // equals the amount. The line's item is the sales or purchase ledger matching the voucher type.
  // Credit notes also go through this endpoint.
  void invoice(const std::string& type, std::int64_t party, const std::string& vch_no, const std::string& date,
               double amount) {
    const bool buying = type == "Purchase";
    const auto answer = call("POST", "/api/vouchers/sales",
                             {{"company_id", 1}, {"hub_id", 1}, {"vch_type", type}, {"vch_no", vch_no},
                              {"ledger_id", party}, {"voucher_date", date}, {"total_amount", amount},
                              {"narration", ""},
                              {"items", json::array({{{"item_name", buying ? "Purchase Account" : "Sales Account"},
                                                      {"unit", "L/S"}, {"rate", amount}, {"tax_percent", 0}}})}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  // Ledger ids go as strings; the caller picks which side is the party, so a receipt credits the
  // party and a payment debits it.
  static json entry(const std::string& type, std::int64_t debit, std::int64_t credit, double amount,
                    const std::string& date) {
    return {{"company_id", 1},       {"hub_id", 1},          {"voucher_date", date},
            {"voucher_type", type},  {"vch_no", ""},         {"debit_ledger_id", std::to_string(debit)},
            {"credit_ledger_id", std::to_string(credit)},   {"amount", amount},
            {"taxable_amount", amount}, {"narration", ""},   {"bill_references", json::array()},
            {"is_optional", false},  {"is_post_dated", false}};
  }

  // The ASSERT only ends this helper; a failure is still recorded against the calling test.
  void saveOk(const json& body) {
    const auto answer = call("POST", "/api/voucher/universal", body);
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  // The bank is debited and the party credited; refs may be empty, which leaves the money
  // unallocated.
  void receipt(std::int64_t party, const std::string& date, double amount, const json& refs) {
    auto body = entry("Receipt", bank_, party, amount, date);
    body["bill_references"] = refs;
    saveOk(body);
  }

  // The range always starts in April, so only the end date varies; extra is appended to the query
  // string as it is.
  json outstanding(const std::string& to, const std::string& extra = "") {
    const auto answer = call("GET", "/api/reports/outstanding?company_id=1&from=2025-04-01&to=" + to + extra);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer;
  }

  static json party(const json& answer, const std::string& name) { return named(answer["data"], "party_name", name); }
  static json bill(const json& party_record, const std::string& ref_no) {
    return named(party_record["bills"], "ref_no", ref_no);
  }

  // Live balances, debit positive, in paise.
  std::map<std::string, std::int64_t> balances() {
    std::map<std::string, std::int64_t> all;
    for (const auto& ledger : list("/api/ledgers/all/1")) {
      const auto amount = paise(ledger["opening_balance"]);
      all[ledger["ledger_name"]] = ledger["balance_type"] == "Cr" ? -amount : amount;
    }
    return all;
  }

  // Open bills by reference, debit positive, recomputed from the stored
  // references alone (plus the opening bills this test gave the master).
  std::map<std::string, std::int64_t> rawOpenBills(std::int64_t ledger_id,
                                                   const std::map<std::string, std::int64_t>& opening_bills) {
    // Opens the company database read-only, beside the running server, so the expected figures
    // come from the stored rows rather than from the report's own logic.
    auto db = tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
    auto query = db.prepare(
        "SELECT r.ref_type, r.ref_no, r.amount_paise FROM bill_refs r JOIN vouchers v USING (voucher_id) "
        "WHERE r.ledger_id = ?1 AND v.status = 'normal'");
    // Only references on vouchers with normal status count.
    query.bindAll(ledger_id);
    std::map<std::string, std::int64_t> opened = opening_bills, settled;
    while (query.step()) {
      const auto type = query.columnText(0);
      // New Ref and Advance open a reference; Agst Ref rows are stored with the opposite sign, so
      // adding them settles it. For example, the first sale opens 1,000,000 paise and its −400,000
      // receipt leaves 600,000. On Account rows are left out, so whatever they carry shows up as
      // the gap to the balance.
      if (type == "New Ref" || type == "Advance") opened[query.columnText(1)] += query.columnInt64(2);
      if (type == "Agst Ref") settled[query.columnText(1)] += query.columnInt64(2);
    }
    std::map<std::string, std::int64_t> open;
    for (const auto& [ref_no, amount] : opened) {
      const auto left = amount + settled[ref_no];
      // Fully settled references are dropped, so the map matches a report that lists only open
      // bills.
      if (left != 0) open[ref_no] = left;
    }
    return open;
  }

  // Returns the due date stored on the invoice's New Ref row: an empty string when there was no
  // credit period, "(none)" when there is no such row at all.
  std::string storedDueDate(const std::string& ref_no) {
    auto db = tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
    auto query = db.prepare("SELECT due_date FROM bill_refs WHERE ref_no = ?1 AND ref_type = 'New Ref'");
    query.bindAll(ref_no);
    return query.step() ? query.columnText(0) : "(none)";
  }

  // Ledger ids filled in by SetUp; the zero defaults are never used for posting.
  std::int64_t bank_ = 0, agarwal_ = 0, bansal_ = 0, chawla_ = 0, mehta_ = 0;
};

// For each party, three things must hold: the named bills equal the stored references, all bills
// including on-account add up to the ledger balance, and on-account is the balance minus the named
// bills.
TEST_F(Outstanding, EachPartysBillsAgreeWithItsReferencesAndAddUpToItsBalance) {
  const auto answer = outstanding(kToday);
  const auto ledgers = balances();
  struct Case {
    std::string name;
    std::int64_t ledger_id;
    std::map<std::string, std::int64_t> opening_bills;
    const char* type;
  };
  // The opening bills live on the ledger master, not in the reference rows, so they are supplied
  // here in paise.
  const std::vector<Case> cases = {{"Agarwal Kirana", agarwal_, {{"OB-1", 300000}, {"OB-2", 200000}}, "Receivable"},
                                   {"Bansal Stores", bansal_, {}, "Receivable"},
                                   {"Mehta Wholesale", mehta_, {}, "Payable"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = party(answer, c.name);
    ASSERT_TRUE(record.is_object()) << answer.dump();
    EXPECT_EQ(record["type"], c.type);
    EXPECT_EQ(record["bills_from"], "references");
    // Payables are reported as positive amounts, so multiplying by −1 brings them back to
    // debit-positive to compare with the ledger balance.
    const auto direction = record["type"] == "Receivable" ? 1 : -1;
    std::map<std::string, std::int64_t> shown;
    std::int64_t total = 0, on_account = 0;
    for (const auto& bill : record["bills"]) {
      const auto amount = paise(bill["pending_amount"]) * direction;  // back to debit positive
      total += amount;
      if (bill["ref_type"] == "On Account") on_account += amount;
      else shown[bill["ref_no"]] = amount;
    }
    // The raw map has no On Account entry, which is why on-account amounts are kept apart from
    // shown.
    const auto raw = rawOpenBills(c.ledger_id, c.opening_bills);
    EXPECT_EQ(shown, raw);
    EXPECT_EQ(total, ledgers.at(c.name));
    EXPECT_EQ(paise(record["pending_amount"]) * direction, ledgers.at(c.name));
    std::int64_t raw_total = 0;
    for (const auto& [ref_no, amount] : raw) raw_total += amount;
    EXPECT_EQ(on_account, ledgers.at(c.name) - raw_total);
  }

  // The older bill keeps what the receipt left; the two receipts nobody
  // allocated and the credit note stand on account.
  const auto agarwal = party(answer, "Agarwal Kirana");
  // 10,000 less the 4,000 allocated against it.
  EXPECT_EQ(paise(bill(agarwal, "S-1")["pending_amount"]), 600000);
  EXPECT_EQ(paise(bill(agarwal, "S-2")["pending_amount"]), 600000);
  // −1,500 on account, −500 unallocated and −1,000 from the credit note, in paise.
  EXPECT_EQ(paise(named(agarwal["bills"], "ref_type", "On Account")["pending_amount"]), -300000);
  EXPECT_EQ(bill(agarwal, "S-1")["vch_type"], "Sales");
  EXPECT_EQ(bill(agarwal, "OB-1")["vch_type"], "Opening");
  // The advance is the customer's credit, not a bill to collect.
  const auto advance = bill(party(answer, "Bansal Stores"), "ADV-1");
  EXPECT_EQ(paise(advance["pending_amount"]), -200000);
  // A credit is never overdue, so it carries no overdue days at all, not zero.
  EXPECT_TRUE(advance["overdue_days"].is_null());
  // The supplier's part payment leaves the rest to pay, positive on the payables side.
  EXPECT_EQ(paise(bill(party(answer, "Mehta Wholesale"), "P-1")["pending_amount"]), 1250000);
}

// Without references, the 2,000 left is matched from the newest voucher backwards. The last sale,
// 4,000, alone covers it, so it is the only bill, due ten days after its date, which is exactly
// today.
TEST_F(Outstanding, APartyWithoutReferencesHasItsBalanceMatchedToItsLatestVouchers) {
  const auto chawla = party(outstanding(kToday), "Chawla Traders");
  ASSERT_TRUE(chawla.is_object());
  EXPECT_EQ(chawla["bills_from"], "vouchers");
  ASSERT_EQ(chawla["bills"].size(), 1u) << chawla.dump();
  const auto& only = chawla["bills"][0];
  EXPECT_EQ(only["vch_no"], "S-5");  // the newest sale covers the 2,000 left
  EXPECT_EQ(paise(only["pending_amount"]), 200000);
  EXPECT_EQ(only["due_date"], "2025-06-30");
  EXPECT_EQ(only["overdue_days"], 0);
  EXPECT_EQ(paise(chawla["pending_amount"]), balances().at("Chawla Traders"));
}

// The stored due date is fixed when the invoice is saved; reading the credit limit as days would
// put it decades later.
TEST_F(Outstanding, DueDatesFollowTheCreditPeriodNotTheCreditLimit) {
  // Stored with the invoice: 30 days after 1 April, not fifty thousand.
  EXPECT_EQ(storedDueDate("S-1"), "2025-05-01");
  EXPECT_EQ(storedDueDate("P-1"), "2025-05-16");
  EXPECT_EQ(storedDueDate("S-3"), "");  // no credit period: due on the bill date

  const auto answer = outstanding(kToday);
  const auto agarwal = party(answer, "Agarwal Kirana");
  EXPECT_EQ(agarwal["credit_days"], 30);
  // The credit limit is still reported, in its own field, as 50,000 rupees.
  EXPECT_EQ(paise(agarwal["credit_limit"]), 5000000);
  struct Case {
    std::string party, ref_no, due;
    json overdue;
  };
  // Overdue days count from the due date to today. The second sale, due 30 days after its date, is
  // 16 days late; the dated opening bill is 91 days late; the supplier bill, due 15 days after
  // purchase, is 45 days late. The undated opening bill has no due date and null overdue days.
  const std::vector<Case> cases = {
      {"Agarwal Kirana", "S-1", "2025-05-01", 60}, {"Agarwal Kirana", "S-2", "2025-06-14", 16},
      {"Agarwal Kirana", "OB-1", "2025-03-31", 91}, {"Agarwal Kirana", "OB-2", "", nullptr},
      {"Bansal Stores", "S-3", "2025-06-10", 20},   {"Mehta Wholesale", "P-1", "2025-05-16", 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref_no);
    const auto found = bill(party(answer, c.party), c.ref_no);
    EXPECT_EQ(found["due_date"], c.due);
    EXPECT_EQ(found["overdue_days"], c.overdue);
  }
  // A later credit period changes bills without a stored due date only.
  const auto ledger = named(list("/api/ledgers/all/1"), "ledger_name", "Bansal Stores");
  // The whole ledger record is sent back with only the credit period changed.
  auto changed = ledger;
  changed["credit_days"] = 7;
  ASSERT_EQ(call("PUT", "/api/ledgers/" + std::to_string(bansal_), changed)["success"], true);
  // The sale stored an empty due date, so the new seven-day period now applies: due seven days
  // after the bill date, 13 days overdue instead of 20.
  EXPECT_EQ(bill(party(outstanding(kToday), "Bansal Stores"), "S-3")["overdue_days"], 13);
}

TEST_F(Outstanding, InterestOnABillThirtyDaysOverdueAtEighteenPercentIsExactToThePaisa) {
  // As on 31 May the older bill, due 1 May, has 6,000 left and is 30 days
  // overdue: 6,000 x 18 % x 30 / 365 = 88.767..., so 88.77.
  const auto agarwal = party(outstanding("2025-05-31"), "Agarwal Kirana");
  const auto s1 = bill(agarwal, "S-1");
  EXPECT_EQ(paise(s1["pending_amount"]), 600000);
  EXPECT_EQ(s1["overdue_days"], 30);
  EXPECT_EQ(s1["interest_days"], 30);
  EXPECT_EQ(paise(s1["interest_amount"]), 8877);
  // The party's interest must be the exact sum of its bills' rounded interest, not interest
  // recomputed on the party total.
  std::int64_t sum = 0;
  for (const auto& each : agarwal["bills"]) sum += paise(each["interest_amount"]);
  EXPECT_EQ(paise(agarwal["interest_amount"]), sum);
  // No interest without the ledger's interest switched on.
  EXPECT_EQ(paise(bill(party(outstanding("2025-05-31"), "Mehta Wholesale"), "P-1")["interest_amount"]), 0);
}

TEST_F(Outstanding, TheRangeEndDecidesWhatIsOutstanding) {
  // Before the advance and the last sale Bansal owed nothing.
  EXPECT_TRUE(party(outstanding("2025-05-31"), "Bansal Stores").is_null());
  const auto answer = outstanding("2025-05-31");
  EXPECT_EQ(answer["as_on"], "2025-05-31");
  EXPECT_EQ(answer["interest_basis"], "simple, actual days / 365");
}

TEST_F(Outstanding, BadRangesAndHubsAreRefusedAndStaffNeedTheRegisters) {
  // Refused: a month 13, a range ending before it starts, and a hub that does not exist. Each must
  // come with a non-empty message.
  for (const std::string query : {"&to=2025-13-01", "&to=2025-03-01", "&to=2025-06-30&hub_id=999"}) {
    SCOPED_TRACE(query);
    const auto answer = call("GET", "/api/reports/outstanding?company_id=1&from=2025-04-01" + query);
    EXPECT_EQ(answer["success"], false);
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
  }
  // (screens granted, status)
  const std::pair<json, int> cases[] = {{json::array({"StockSummary"}), 403},
                                        {json::array({"Registers"}), 200},
                                        {json::array({"InterestCalculation"}), 200}};
  // The counter gives each staff user a unique name, so the creations do not clash.
  int n = 0;
  for (const auto& [screens, status] : cases) {
    SCOPED_TRACE(screens.dump());
    const auto name = "staff" + std::to_string(++n);
    const auto made = call("POST", "/api/users",
                           {{"username", name}, {"password", "pw-1"}, {"role", "Staff"},
                            {"permissions", {{"canAdd", true}, {"canEdit", true}, {"canDelete", false},
                                             {"screens", screens}}}});
    ASSERT_EQ(made["success"], true) << made.dump();
    // Sent with the staff user's own token rather than through call, so the answer shows that
    // user's permissions.
    const auto result = server_->client().Get("/api/reports/outstanding?company_id=1&to=2025-06-30",
                                              bearer(loginToken(1, name, "pw-1")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, status);
  }
}

TEST_F(Outstanding, TheGroupStatementTotalsEqualTheTrialBalanceLinesOfItsLedgers) {
  // The lower-case group name must still match the group, and "ALL" covers every hub.
  const auto statement = call("POST", "/api/reports/group-statement",
                              {{"company_id", 1}, {"group_name", "sundry debtors"}, {"from_date", "2025-04-01"},
                               {"to_date", "2025-06-30"}, {"hub_id", "ALL"}});
  ASSERT_EQ(statement["success"], true) << statement.dump();
  const auto trial = call("POST", "/api/reports/final-accounts",
                          {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2025-06-30"}});
  ASSERT_EQ(trial["success"], true) << trial.dump();
  std::int64_t closing = 0;
  // The three customers in the debtors group, one summary line each.
  ASSERT_EQ(statement["summary"].size(), 3u);
  for (const auto& line : statement["summary"]) {
    SCOPED_TRACE(line["ledger_name"].get<std::string>());
    const auto tb = named(trial["data"]["trialBalance"], "particulars", line["ledger_name"]);
    ASSERT_TRUE(tb.is_object());
    // Trial-balance lines give an amount and a Dr/Cr type; they are signed debit-positive to
    // compare with the statement's closing.
    const auto signed_tb = paise(tb["amount"]) * (tb["type"] == "Cr" ? -1 : 1);
    EXPECT_EQ(paise(line["closing"]), signed_tb);
    EXPECT_EQ(paise(line["opening"]) + paise(line["dr"]) - paise(line["cr"]), paise(line["closing"]));
    closing += signed_tb;
  }
  EXPECT_EQ(paise(statement["totals"]["closing"]), closing);
  std::int64_t debit = 0, credit = 0;
  for (const auto& line : statement["vouchers"]) {
    debit += paise(line["dr"]);
    credit += paise(line["cr"]);
  }
  EXPECT_EQ(debit, paise(statement["totals"]["dr"]));
  EXPECT_EQ(credit, paise(statement["totals"]["cr"]));
  // 6 vouchers for the first customer, 2 for the advance customer and 3 for the customer without
  // references.
  EXPECT_EQ(statement["vouchers"].size(), 11u);

  const auto unknown = call("POST", "/api/reports/group-statement", {{"company_id", 1}, {"group_name", "Nowhere"}});
  EXPECT_EQ(unknown["success"], false);
}

TEST_F(Outstanding, ASaleThatTakesAPartyPastItsCreditLimitWarns) {
  const auto answer = call("POST", "/api/vouchers/sales",
                           {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", "S-6"},
                            {"ledger_id", agarwal_}, {"voucher_date", "2025-06-30"}, {"total_amount", 40000},
                            {"narration", ""},
                            {"items", json::array({{{"item_name", "Sales Account"}, {"unit", "L/S"},
                                                    {"rate", 40000}, {"tax_percent", 0}}})}});
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto message = answer["message"].get<std::string>();
  // The balance of 14,000 plus this 40,000 sale reaches 54,000, past the 50,000 limit. The save
  // still succeeds, and the warning names both amounts with the rupee sign and thousands grouping.
  EXPECT_NE(message.find("past its credit limit of \u20b9 50,000.00"), std::string::npos) << message;
  EXPECT_NE(message.find("54,000.00"), std::string::npos) << message;
  // Within the limit: no warning.
  const auto small = call("POST", "/api/vouchers/sales",
                          {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", "S-7"},
                           {"ledger_id", bansal_}, {"voucher_date", "2025-06-30"}, {"total_amount", 100},
                           {"narration", ""},
                           {"items", json::array({{{"item_name", "Sales Account"}, {"unit", "L/S"},
                                                   {"rate", 100}, {"tax_percent", 0}}})}});
  // The other customer has no credit limit, so the warning field is present but empty.
  EXPECT_EQ(small["credit_warning"], "");
}

TEST_F(Outstanding, TheCreditPeriodIsAWholeNumberOfDays) {
  // Refused: a negative period, a fraction, text, and a number as large as 5000. The message must
  // name the credit period.
  for (const json days : {json("-3"), json("2.5"), json("many"), json(5000)}) {
    SCOPED_TRACE(days.dump());
    const auto answer = call("POST", "/api/ledgers",
                             {{"company_id", 1}, {"ledger_name", "Odd Terms"}, {"group_name", "Sundry Debtors"},
                              {"credit_days", days}});
    EXPECT_EQ(answer["success"], false);
    EXPECT_NE(answer["message"].get<std::string>().find("credit period"), std::string::npos);
  }
}

TEST_F(Outstanding, TheOverdueAlertCountsFromTheCreditPeriod) {
  const auto alerts = call("GET", "/api/smart/business-alerts?company_id=1");
  ASSERT_EQ(alerts["success"], true) << alerts.dump();
  const auto overdue = named(alerts["data"], "id", "overdue-receivables");
  ASSERT_TRUE(overdue.is_object()) << alerts.dump();
  const auto message = overdue["msg"].get<std::string>();
  // S-1 fell due on 1 May (30 days), 60 days before today; with the credit
  // limit read as days it would not be due for a century.
  EXPECT_NE(message.find("3 bills of 2 parties"), std::string::npos) << message;
  // The longest overdue reported is the first sale at 60 days, not the dated opening bill at 91,
  // so that opening bill is not what this alert names.
  EXPECT_NE(message.find("Longest overdue: Agarwal Kirana, 60 days."), std::string::npos) << message;
}
