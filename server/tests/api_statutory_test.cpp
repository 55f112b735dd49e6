// The statutory registers through the real server: MSME dues under the
// payment rule, TDS and TCS, and provisional vouchers made regular.

#include <cmath>
#include <map>

#include "api_masters_support.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Fixed "today" passed to the server through an environment variable, so overdue days and
// post-dated checks do not depend on the real clock.
constexpr const char* kToday = "2025-06-30";

// One bill-reference entry for a universal voucher; "Agst Ref" settles against a named bill, while
// "On Account" carries an empty ref_no.
json ref(const std::string& type, const std::string& ref_no, double amount) {
  return {{"type", type}, {"ref_no", ref_no}, {"amount", amount}};
}

// An invoice line that posts to a ledger by name: the rate is the amount, the unit is "L/S" and no
// quantity or tax is sent; a negative rate posts the other way, as the TDS line below does.
json ledgerLine(const std::string& ledger, double amount) {
  return {{"item_name", ledger}, {"unit", "L/S"}, {"rate", amount}, {"tax_percent", 0}};
}

}  // namespace

class Statutory : public MastersApiTest {
 protected:
  // Replaces the base options for the first server start, so the server starts with "today" pinned
  // to `kToday`.
  ServerOptions initialOptions() override {
    ServerOptions options;
    options.env["TAVRELLO_TEST_TODAY"] = kToday;
    return options;
  }

  void SetUp() override {
    MastersApiTest::SetUp();
    // Every payment in these tests is credited to this bank ledger.
    bank_ = createLedger({{"ledger_name", "HDFC Current"}, {"group_name", "Bank Accounts"}});
  }

  void invoice(const std::string& type, std::int64_t party, const std::string& vch_no, const std::string& date,
               const json& lines, double total) {
    const auto answer = call("POST", "/api/vouchers/sales",
                             {{"company_id", 1}, {"hub_id", 1}, {"vch_type", type}, {"vch_no", vch_no},
                              {"ledger_id", party}, {"voucher_date", date}, {"total_amount", total},
                              {"narration", ""}, {"items", lines}});
    // Because the helper returns void, a failed ASSERT ends only the helper; the calling test goes
    // on.
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  void purchase(std::int64_t party, const std::string& vch_no, const std::string& date, double amount) {
    invoice("Purchase", party, vch_no, date, json::array({ledgerLine("Purchase Account", amount)}), amount);
  }

  // Builds a two-ledger universal voucher; the ledger ids are sent as strings, and both
  // provisional flags start false for callers to switch on.
  json entry(const std::string& type, std::int64_t debit, std::int64_t credit, double amount, const std::string& date,
             const json& refs = json::array()) {
    return {{"company_id", 1},         {"hub_id", 1},         {"voucher_date", date},
            {"voucher_type", type},    {"vch_no", ""},        {"debit_ledger_id", std::to_string(debit)},
            {"credit_ledger_id", std::to_string(credit)},    {"amount", amount},
            {"taxable_amount", amount}, {"narration", "PDC"}, {"bill_references", refs},
            {"is_optional", false},    {"is_post_dated", false}};
  }

  json saveOk(const json& body) {
    const auto answer = call("POST", "/api/voucher/universal", body);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"];
  }

  // With `as_on` empty the parameter is left off, and the server measures overdue days against its
  // own today.
  json msme(const std::string& as_on = "") {
    const auto answer = call("GET", "/api/reports/msme-overdue?company_id=1" + (as_on.empty() ? "" : "&as_on=" + as_on));
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer;
  }

  // The bills of an answer list as (bill number, pending rupees, overdue days).
  static std::vector<std::tuple<std::string, double, std::int64_t>> bills(const json& list) {
    std::vector<std::tuple<std::string, double, std::int64_t>> out;
    for (const auto& bill : list) {
      out.emplace_back(bill["vch_no"], bill["pending_amount"].get<double>(), bill["overdue_days"].get<std::int64_t>());
    }
    return out;
  }

  // Finds the ledger in the full list and signs its balance: Dr positive, Cr negative. The tests
  // expect this value to move as vouchers post, so it reflects postings and not only the opening
  // figure. An unknown id records a failure and returns 0.
  double balance(std::int64_t ledger_id) {
    for (const auto& ledger : list("/api/ledgers/all/1")) {
      if (ledger["ledger_id"] != ledger_id) continue;
      const auto amount = ledger["opening_balance"].get<double>();
      return ledger["balance_type"] == "Cr" ? -amount : amount;
    }
    ADD_FAILURE() << "no ledger " << ledger_id;
    return 0;
  }

  json provisional(const std::string& from, const std::string& to) {
    const auto answer = call("POST", "/api/reports/provisional", {{"company_id", 1}, {"from_date", from}, {"to_date", to}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"];
  }

  std::int64_t bank_ = 0;
};

TEST_F(Statutory, AMicroSuppliersBillIsOverdueAfterFortyFiveDaysWhateverCreditWasAgreed) {
  // Credit of 60 days is agreed, but the checks below expect a micro supplier to fall due 45 days
  // after purchase.
  const auto micro = createLedger({{"ledger_name", "Kiran Micro Works"}, {"group_name", "Sundry Creditors"},
                                   {"is_msme", true}, {"msme_type", "Micro"}, {"udyam_no", "UDYAM-MP-23-0012345"},
                                   {"pan_no", "ABCDE1234F"}, {"credit_days", 60}});
  const auto medium = createLedger({{"ledger_name", "Mahalaxmi Mills"}, {"group_name", "Sundry Creditors"},
                                    {"is_msme", true}, {"msme_type", "Medium"}, {"credit_days", 30}});
  // Not marked MSME, so its old bill must never appear, however long it is unpaid.
  const auto plain = createLedger({{"ledger_name", "Plain Supplier"}, {"group_name", "Sundry Creditors"}});
  purchase(micro, "P-1", "2025-05-01", 10000);
  purchase(micro, "P-2", "2025-06-10", 5000);
  purchase(medium, "P-3", "2025-05-01", 8000);
  purchase(plain, "P-4", "2025-04-01", 3000);

  // 60 days were agreed, the law allows 45: P-1 falls due on 15 June.
  EXPECT_TRUE(msme("2025-06-15")["data"].empty());
  const auto next_day = msme("2025-06-16");
  // One day later, P-1 is overdue by 1 day and `due_days` counts 46 from the purchase; P-2, bought
  // later, is not due.
  EXPECT_EQ(bills(next_day["data"]), (decltype(bills(json())){{"P-1", 10000, 1}}));
  const auto& row = next_day["data"][0];
  EXPECT_EQ(row["party_name"], "Kiran Micro Works");
  EXPECT_EQ(row["pan_no"], "ABCDE1234F");
  EXPECT_EQ(row["udyam_no"], "UDYAM-MP-23-0012345");
  EXPECT_EQ(row["purchase_date"], "2025-05-01");
  EXPECT_EQ(row["due_date"], "2025-06-15");
  EXPECT_EQ(row["due_days"], 46);
  EXPECT_NE(row["reason_for_delay"].get<std::string>().find("exceeds the 45 days"), std::string::npos);
  // The medium enterprise is listed apart, past its own 30 days.
  EXPECT_EQ(bills(next_day["medium"]), (decltype(bills(json())){{"P-3", 8000, 16}}));

  // A part payment against the bill and a payment on account both reduce what is overdue.
  saveOk(entry("Payment", micro, bank_, 4000, "2025-06-20", json::array({ref("Agst Ref", "P-1", 4000)})));
  saveOk(entry("Payment", micro, bank_, 1000, "2025-06-25", json::array({ref("On Account", "", 1000)})));
  // Both payments are dated after this as_on day, so the answer for that day still shows the full
  // 10000.
  EXPECT_EQ(bills(msme("2025-06-16")["data"]), (decltype(bills(json())){{"P-1", 10000, 1}}));
  const auto today = msme();
  EXPECT_EQ(today["as_on"], kToday);
  // At today, 60 days after purchase: overdue 60 − 45 = 15 days, pending 10000 − 4000 against the
  // bill − 1000 on account = 5000.
  EXPECT_EQ(bills(today["data"]), (decltype(bills(json())){{"P-1", 5000, 15}}));

  // Paid in full, nothing is overdue; the later bill is not due yet.
  saveOk(entry("Payment", micro, bank_, 5000, "2025-06-30", json::array({ref("Agst Ref", "P-1", 5000)})));
  // After the 5000 settles P-1, nothing remains overdue; P-2 was bought 20 days ago and is not yet
  // due.
  EXPECT_TRUE(msme()["data"].empty());
}

TEST_F(Statutory, AnMsmeSupplierWithoutBillReferencesIsNamedNotGuessedAndBadDatesAreRefused) {
  // `is_msme` is sent here as the text "Yes" rather than a boolean, and the supplier is still
  // treated as MSME.
  const auto small = createLedger({{"ledger_name", "Small Tools"}, {"group_name", "Sundry Creditors"},
                                   {"is_msme", "Yes"}, {"msme_type", "Small"}});
  // A journal-style purchase with no bill reference: the 2500 is owed, but no bill date exists to
  // count days from.
  postVoucher("Purchase", "X-1", "2025-04-01", {{ledgerId("Purchase Account"), 2500}, {small, -2500}});
  const auto answer = msme();
  // The amount cannot be placed on a bill, so it goes to `without_references` rather than the
  // overdue list.
  EXPECT_TRUE(answer["data"].empty());
  ASSERT_EQ(answer["without_references"].size(), 1u);
  EXPECT_EQ(answer["without_references"][0]["party_name"], "Small Tools");
  EXPECT_EQ(answer["without_references"][0]["pending_amount"], 2500);

  // A day-month-year as_on is refused rather than read some other way.
  const auto refused = call("GET", "/api/reports/msme-overdue?company_id=1&as_on=30-06-2025");
  EXPECT_EQ(refused["success"], false);
}

TEST_F(Statutory, TdsOnAContractorsBillCarriesItsBaseAndSectionAndTcsOnASale) {
  const auto contractor = createLedger({{"ledger_name", "Ravi Contractors, Indore"}, {"group_name", "Sundry Creditors"},
                                        {"is_tds_deductible", 1}, {"pan_no", "AAAPR1234C"}});
  createLedger({{"ledger_name", "Contractor Charges"}, {"group_name", "Indirect Expenses"}});
  createLedger({{"ledger_name", "TDS Payable"}, {"group_name", "Duties & Taxes"}, {"tds_section", "194C"}});
  const auto buyer = createLedger({{"ledger_name", "Gupta Scrap Buyers"}, {"group_name", "Sundry Debtors"},
                                   {"is_tcs_applicable", true}, {"pan_no", "AABCG5678K"}});
  createLedger({{"ledger_name", "TCS on Scrap"}, {"group_name", "Duties & Taxes"}, {"tcs_section", "206C(1)"}});

  // The bill of 1,00,000 less 2% TDS: the contractor is owed 98,000.
  invoice("Purchase", contractor, "C-1", "2025-06-05",
          json::array({ledgerLine("Contractor Charges", 100000), ledgerLine("TDS Payable", -2000)}), 98000);
  invoice("Sales", buyer, "S-1", "2025-06-07",
          json::array({ledgerLine("Sales Account", 50000), ledgerLine("TCS on Scrap", 500)}), 50500);
  // A payment of the TDS to the government is no deduction.
  postVoucher("Payment", "G-1", "2025-06-07", {{ledgerId("TDS Payable"), 2000}, {bank_, -2000}});
  // A bill of a contractor outside the range.
  invoice("Purchase", contractor, "C-0", "2025-05-05",
          json::array({ledgerLine("Contractor Charges", 10000), ledgerLine("TDS Payable", -200)}), 9800);

  const auto answer = call("POST", "/api/reports/tds-tcs", {{"company_id", 1}, {"from_date", "2025-06-01"}, {"to_date", "2025-06-30"}});
  ASSERT_EQ(answer["success"], true) << answer.dump();
  ASSERT_EQ(answer["tds"].size(), 1u) << answer.dump();
  const auto& tds = answer["tds"][0];
  EXPECT_EQ(tds["vch_no"], "C-1");
  EXPECT_EQ(tds["vch_date"], "2025-06-05");
  EXPECT_EQ(tds["party_name"], "Ravi Contractors, Indore");
  EXPECT_EQ(tds["pan_no"], "AAAPR1234C");
  // The section comes from the TDS Payable ledger's `tds_section`; the base is the expense line,
  // not the invoice total.
  EXPECT_EQ(tds["section"], "194C");
  EXPECT_EQ(tds["base_amount"], 100000);
  EXPECT_EQ(tds["amount"], 2000);
  EXPECT_EQ(answer["tds_total"], 2000);

  ASSERT_EQ(answer["tcs"].size(), 1u) << answer.dump();
  EXPECT_EQ(answer["tcs"][0]["party_name"], "Gupta Scrap Buyers");
  EXPECT_EQ(answer["tcs"][0]["base_amount"], 50000);
  EXPECT_EQ(answer["tcs"][0]["amount"], 500);
  EXPECT_EQ(answer["tcs"][0]["section"], "206C(1)");
  EXPECT_EQ(answer["by_section"]["tds"], json::parse(R"([{"section":"194C","base_amount":100000,"amount":2000}])"));

  // A reversed range and a body without `to_date` are each refused.
  for (const auto& body : {json{{"company_id", 1}, {"from_date", "2025-06-30"}, {"to_date", "2025-06-01"}},
                           json{{"company_id", 1}, {"from_date", "2025-06-01"}}}) {
    EXPECT_EQ(call("POST", "/api/reports/tds-tcs", body)["success"], false) << body.dump();
  }
}

TEST_F(Statutory, AProvisionalVoucherMadeRegularChangesTheBalancesThenAndNotBefore) {
  const auto supplier = createLedger({{"ledger_name", "Mehta Wholesale"}, {"group_name", "Sundry Creditors"}});
  auto draft = entry("Payment", supplier, bank_, 700, "2025-06-10");
  draft["is_optional"] = true;
  // An optional voucher, kept so it can be altered later by its `unique_id`.
  const auto kept = saveOk(draft);
  auto cheque = entry("Payment", supplier, bank_, 1200, "2025-07-05");
  cheque["is_post_dated"] = true;
  cheque["is_optional"] = true;  // a draft of a post-dated cheque: both registers
  saveOk(cheque);
  auto later = entry("Payment", supplier, bank_, 300, "2025-07-10");
  later["is_post_dated"] = true;
  // Post-dated only, due on a day after today: it waits in the provisional list until that day.
  saveOk(later);

  const auto june = provisional("2025-06-01", "2025-06-30");
  ASSERT_EQ(june.size(), 1u) << june.dump();
  EXPECT_EQ(june[0]["vch_type"], "Payment");
  EXPECT_EQ(june[0]["party_name"], "Mehta Wholesale");
  EXPECT_EQ(june[0]["amount"], 700);
  EXPECT_EQ(june[0]["is_optional"], 1);
  EXPECT_EQ(june[0]["is_post_dated"], 0);
  const auto july = provisional("2025-07-01", "2025-07-31");
  // The July register lists both post-dated payments; the first is also optional.
  ASSERT_EQ(july.size(), 2u) << july.dump();
  EXPECT_EQ(july[0]["is_optional"], 1);
  EXPECT_EQ(july[0]["is_post_dated"], 1);
  EXPECT_EQ(july[1]["is_optional"], 0);
  EXPECT_EQ(july[1]["is_post_dated"], 1);
  // Nothing has posted yet: optional vouchers and post-dated ones before their day leave every
  // balance at zero.
  EXPECT_DOUBLE_EQ(balance(bank_), 0);
  EXPECT_DOUBLE_EQ(balance(supplier), 0);

  // Made regular through the voucher's own alteration.
  draft["is_optional"] = false;
  // The same body with `is_optional` false is sent as an alteration; that alone turns the draft
  // into a regular voucher.
  const auto regular = call("PUT", "/api/vouchers/universal/" + kept["unique_id"].get<std::string>(), draft);
  ASSERT_EQ(regular["success"], true) << regular.dump();
  // Posting now: the bank is credited 700 (−700) and the supplier is debited 700.
  EXPECT_DOUBLE_EQ(balance(bank_), -700);
  EXPECT_DOUBLE_EQ(balance(supplier), 700);
  EXPECT_TRUE(provisional("2025-06-01", "2025-06-30").empty());

  // The post-dated cheque leaves the list on its day, and counts.
  startServer([] {
    ServerOptions options;
    options.env["TAVRELLO_TEST_TODAY"] = "2025-07-10";
    return options;
  }());
  // The restarted server is given a fresh login token before any further calls.
  admin_ = bearer(loginToken(1));
  const auto after = provisional("2025-07-01", "2025-07-31");
  ASSERT_EQ(after.size(), 1u) << after.dump();
  EXPECT_EQ(after[0]["amount"], 1200);  // still a draft
  // The 300 post-dated cheque has reached its day and now counts: −700 − 300 = −1000. The 1200 one
  // is past its date but still optional, so it neither posts nor leaves the list.
  EXPECT_DOUBLE_EQ(balance(bank_), -1000);
}
