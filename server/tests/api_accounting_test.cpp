// Accounting vouchers through the real server: receipts, payments, contra,
// journals, notes and item-less sales and purchase with GST; bill-wise
// references and pending bills; optional and post-dated vouchers; and the
// refusals that must leave the company file untouched.

#include <algorithm>
#include <functional>

#include "api_masters_support.hpp"
#include "domain/gstin.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// The books' "today" of the test server.
constexpr const char* kToday = "2025-06-15";

ServerOptions onDay(const std::string& day) {
  ServerOptions options;
  options.env["TAVRELLO_TEST_TODAY"] = day;
  return options;
}

json ref(const std::string& type, const std::string& ref_no, const json& amount) {
  return {{"type", type}, {"ref_no", ref_no}, {"amount", amount}};
}

}  // namespace

class Accounting : public MastersApiTest {
 protected:
  ServerOptions initialOptions() override { return onDay(kToday); }

  void SetUp() override {
    MastersApiTest::SetUp();
    cash_ = ledgerId("Cash");
    bank_ = createLedger({{"ledger_name", "HDFC Current"}, {"group_name", "Bank Accounts"}});
    party_ = createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"}});
    other_party_ = createLedger({{"ledger_name", "Bansal Stores"}, {"group_name", "Sundry Debtors"}});
    supplier_ = createLedger({{"ledger_name", "Mehta Wholesale"}, {"group_name", "Sundry Creditors"}});
    rent_ = createLedger({{"ledger_name", "Shop Rent"}, {"group_name", "Indirect Expenses"}});
  }

  // The body the entry screen sends: ledger ids as text, flags as booleans.
  static json entry(const std::string& type, std::int64_t debit, std::int64_t credit, const json& amount,
                    const std::string& date = "2025-06-01") {
    return {{"company_id", 1},           {"hub_id", 1},
            {"voucher_date", date},      {"voucher_type", type},
            {"vch_no", ""},              {"debit_ledger_id", std::to_string(debit)},
            {"credit_ledger_id", std::to_string(credit)},
            {"amount", amount},          {"taxable_amount", amount},
            {"narration", ""},           {"bill_references", json::array()},
            {"is_optional", false},      {"is_post_dated", false}};
  }

  json save(const json& body) { return call("POST", "/api/voucher/universal", body); }

  json saveOk(const json& body) {
    const auto answer = save(body);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"];
  }

  // A sales bill of `party` through the invoice entry's call, which opens a
  // New Ref under its number (a lump-sum line on the sales ledger).
  void invoice(std::int64_t party, const std::string& vch_no, const std::string& date, double amount) {
    const auto answer = call("POST", "/api/vouchers/sales",
                             {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", vch_no},
                              {"ledger_id", party}, {"voucher_date", date}, {"total_amount", amount},
                              {"narration", ""},
                              {"items", json::array({{{"item_name", "Sales Account"}, {"unit", "L/S"},
                                                      {"rate", amount}, {"tax_percent", 0}}})}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  // The invoice entry allocates no bill-wise details of its own; a bill
  // that uses an advance is written straight into the books.
  void invoiceUsingAdvance(std::int64_t party, const std::string& vch_no, const std::string& date, double amount,
                           const json& refs) {
    const auto answer = call("POST", "/api/test/post-voucher",
                             {{"company_id", 1}, {"voucher_type", "Sales"}, {"vch_no", vch_no}, {"date", date},
                              {"postings", json::array({{{"ledger_id", party}, {"amount", amount}},
                                                        {{"ledger_id", ledgerId("Sales Account")},
                                                         {"amount", -amount}}})},
                              {"bill_refs", refs}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  // Open amount by reference, credits negative.
  std::map<std::string, double> pending(std::int64_t ledger) {
    const auto answer = call("GET", "/api/ledgers/pending-bills/" + std::to_string(ledger));
    EXPECT_EQ(answer["success"], true) << answer.dump();
    std::map<std::string, double> open;
    for (const auto& bill : answer["data"]) {
      open[bill["ref_no"]] = bill["side"] == "Cr" ? -bill["pending"].get<double>() : bill["pending"].get<double>();
    }
    return open;
  }

  // Live balances of every ledger, debit positive.
  std::map<std::int64_t, double> balances() {
    std::map<std::int64_t, double> all;
    for (const auto& ledger : list("/api/ledgers/all/1")) {
      const double amount = ledger["opening_balance"].get<double>();
      all[ledger["ledger_id"]] = ledger["balance_type"] == "Cr" ? -amount : amount;
    }
    return all;
  }

  std::string ledgerName(std::int64_t id) {
    for (const auto& ledger : list("/api/ledgers/all/1")) {
      if (ledger["ledger_id"] == id) return ledger["ledger_name"];
    }
    return "";
  }

  // The edit log rows of the company file, oldest first, of the vouchers
  // of this entry (invoices log their own).
  std::vector<std::string> editLog() {
    auto db = tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
    std::vector<std::string> rows;
    auto query = db.prepare("SELECT action || ' ' || vch_type || ' ' || vch_no || ' ' || username FROM edit_log "
                            "WHERE vch_type <> 'Sales' ORDER BY log_id");
    while (query.step()) rows.push_back(query.columnText(0));
    return rows;
  }

  std::int64_t cash_ = 0, bank_ = 0, party_ = 0, other_party_ = 0, supplier_ = 0, rent_ = 0;
};

TEST_F(Accounting, AReceiptAgainstTwoInvoicesClearsThemExactlyAndLeavesTheRestPending) {
  invoice(party_, "S-1", "2025-05-01", 10000);
  invoice(party_, "S-2", "2025-05-10", 6000.50);
  invoice(party_, "S-3", "2025-05-20", 2500);
  auto receipt = entry("Receipt", bank_, party_, 16000.50);
  receipt["bill_references"] = {ref("Agst Ref", "S-1", "10000"), ref("Agst Ref", "S-2", 6000.5)};
  saveOk(receipt);

  const auto answer = call("GET", "/api/ledgers/pending-bills/" + std::to_string(party_));
  ASSERT_EQ(answer["data"].size(), 1u) << answer.dump();
  const auto& bill = answer["data"][0];
  EXPECT_EQ(bill["ref_no"], "S-3");
  EXPECT_EQ(bill["pending"], 2500);
  EXPECT_EQ(bill["bill_amount"], 2500);
  EXPECT_EQ(bill["side"], "Dr");
  EXPECT_EQ(bill["date"], "2025-05-20");
  EXPECT_EQ(bill["ref_type"], "New Ref");
  auto after = balances();
  EXPECT_DOUBLE_EQ(after[party_], 2500);
  EXPECT_DOUBLE_EQ(after[bank_], 16000.50);

  // A part payment leaves the part.
  auto part = entry("Receipt", cash_, party_, 1000);
  part["bill_references"] = {ref("Agst Ref", "S-3", 1000)};
  saveOk(part);
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{"S-3", 1500}}));
  EXPECT_TRUE(pending(other_party_).empty());
}

TEST_F(Accounting, AnAdvanceThenAnInvoiceThenASettlementAgainstTheBill) {
  auto advance = entry("Receipt", bank_, party_, 5000);
  advance["bill_references"] = {ref("Advance", "ADV-1", 5000)};
  saveOk(advance);
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{"ADV-1", -5000}}));  // an open credit of the party

  // The invoice uses the advance and opens its own bill for the rest.
  invoiceUsingAdvance(party_, "S-9", "2025-06-05", 12000,
          {{{"ledger_id", party_}, {"ref_type", "Agst Ref"}, {"ref_no", "ADV-1"}, {"amount", 5000}},
           {{"ledger_id", party_}, {"ref_type", "New Ref"}, {"ref_no", "S-9"}, {"amount", 7000}}});
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{"S-9", 7000}}));

  auto settlement = entry("Receipt", bank_, party_, 7000, "2025-06-10");
  settlement["bill_references"] = {ref("Agst Ref", "S-9", 7000)};
  saveOk(settlement);
  EXPECT_TRUE(pending(party_).empty());
  EXPECT_DOUBLE_EQ(balances()[party_], 0);

  // An advance typed without a number is opened under the voucher's own.
  auto unnamed = entry("Receipt", cash_, party_, 300, "2025-06-11");
  unnamed["bill_references"] = {ref("Advance", "", 300)};
  const auto saved = saveOk(unnamed);
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{saved["vch_no"].get<std::string>(), -300}}));
}

TEST_F(Accounting, EachKindDebitsAndCreditsItsAccounts) {
  struct Case {
    std::string type;
    std::int64_t screen_debit, screen_credit;  // as the screen sends them
    std::int64_t debited, credited;            // in the books
  };
  const std::vector<Case> cases = {
      {"Payment", supplier_, bank_, supplier_, bank_},  // to a supplier from the bank
      {"Receipt", bank_, party_, bank_, party_},
      {"Contra", cash_, bank_, cash_, bank_},           // cash drawn from the bank
      {"Journal", rent_, supplier_, rent_, supplier_},
      {"Credit Note", cash_, party_, party_, cash_},    // a refund reverses a cash sale
      {"Debit Note", bank_, supplier_, bank_, supplier_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::string type_query = c.type;
    if (const auto blank = type_query.find(' '); blank != std::string::npos) type_query.replace(blank, 1, "%20");
    const auto next =
        call("GET", "/api/vouchers/next-number?company_id=1&vch_type=" + type_query + "&date=2025-06-02");
    const auto before = balances();
    const auto saved = saveOk(entry(c.type, c.screen_debit, c.screen_credit, "5000.25", "2025-06-02"));
    EXPECT_EQ(saved["vch_no"], next["data"]["next_vch_no"]);  // an empty number takes the next one
    EXPECT_EQ(saved["status"], "normal");
    auto after = balances();
    for (const auto& [ledger, amount] : after) {
      const double expected = ledger == c.debited ? 5000.25 : ledger == c.credited ? -5000.25 : 0;
      EXPECT_NEAR(amount - before.at(ledger), expected, 1e-9) << "ledger " << ledger;
    }
    // The voucher sheet prints the cash or bank account as ledger_name:
    // on the Dr line of a receipt, on the Cr line of the other three.
    const auto print = call("GET", "/api/invoice/print/" + saved["unique_id"].get<std::string>());
    ASSERT_EQ(print["success"], true) << print.dump();
    const auto& sheet = print["data"]["invoice"];
    EXPECT_EQ(sheet["total_amount"], 5000.25);
    if (c.type == "Receipt" || c.type == "Payment" || c.type == "Contra" || c.type == "Journal") {
      EXPECT_EQ(sheet["vch_type"], c.type);
      const bool receipt = c.type == "Receipt";
      EXPECT_EQ(sheet["ledger_name"], ledgerName(receipt ? c.debited : c.credited));
      EXPECT_EQ(sheet["party_name"], ledgerName(receipt ? c.credited : c.debited));
    }
  }
  EXPECT_EQ(editLog().size(), cases.size());
  EXPECT_EQ(editLog().front(), "create Payment 001 asha");
}

TEST_F(Accounting, SalesAndPurchasePostGstByTheSecondAccountsRateAndThePlaceOfSupply) {
  const auto fees = createLedger({{"ledger_name", "Consulting Fees"}, {"group_name", "Sales Accounts"}, {"gst_rate", 18}});
  const auto supplies =
      createLedger({{"ledger_name", "Office Supplies"}, {"group_name", "Purchase Accounts"}, {"gst_rate", "12"}});
  const auto surat = createLedger({{"ledger_name", "Patel Traders"}, {"group_name", "Sundry Debtors"},
                                   {"state", "Gujarat"}});
  const std::string pune_gstin = std::string("27AAPFU0939F1Z") + *tavrello::domain::gstinCheckCharacter("27AAPFU0939F1Z");
  const auto pune = createLedger({{"ledger_name", "Pune Agencies"}, {"group_name", "Sundry Debtors"},
                                  {"gstin", pune_gstin}});  // the GSTIN alone names Maharashtra
  const auto indore = createLedger({{"ledger_name", "Indore Mart"}, {"group_name", "Sundry Debtors"},
                                    {"state", "madhya pradesh "}});
  const auto dubai = createLedger({{"ledger_name", "Gulf Traders"}, {"group_name", "Sundry Debtors"},
                                   {"country", "United Arab Emirates"}});
  const auto sez = createLedger({{"ledger_name", "Pithampur SEZ Unit"}, {"group_name", "Sundry Debtors"},
                                 {"state", "Madhya Pradesh"}, {"registration_type", "Regular - SEZ"}});

  struct Case {
    std::string type;
    std::int64_t first, second;
    double amount;
    double total, cgst, sgst, igst;
  };
  const std::vector<Case> cases = {
      {"Sales", cash_, fees, 1000, 1180, 90, 90, 0},       // no state: a counter sale at home
      {"Sales", indore, fees, 1000, 1180, 90, 90, 0},      // the company's own state
      {"Sales", surat, fees, 1000, 1180, 0, 0, 180},
      {"Sales", pune, fees, 333.33, 393.33, 0, 0, 60},     // 59.9994 rounds to the paisa
      {"Sales", dubai, fees, 1000, 1180, 0, 0, 180},       // an export, with no Indian state
      {"Sales", sez, fees, 1000, 1180, 0, 0, 180},         // an SEZ unit in the company's own state
      {"Purchase", cash_, supplies, 2500, 2800, 150, 150, 0},
      {"Purchase", surat, supplies, 2500, 2800, 0, 0, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " from ledger " + std::to_string(c.first));
    const bool sale = c.type == "Sales";
    const auto cgst = ledgerId(sale ? "Output CGST" : "Input CGST");
    const auto sgst = ledgerId(sale ? "Output SGST" : "Input SGST");
    const auto igst = ledgerId(sale ? "Output IGST" : "Input IGST");
    // As the screen sends it: the grand total as computed in the browser,
    // the taxable amount, and unrounded tax figures the server recomputes.
    auto body = entry(c.type, c.first, c.second, c.amount * 1.18);
    body["taxable_amount"] = c.amount;
    body["cgst_amount"] = c.amount * 0.09;
    body["gst_rate"] = 18;
    const auto before = balances();
    saveOk(body);
    auto after = balances();
    const double sign = sale ? 1 : -1;  // a sale debits the first account, a purchase credits it
    EXPECT_NEAR(after[c.first] - before.at(c.first), sign * c.total, 1e-9);
    EXPECT_NEAR(after[c.second] - before.at(c.second), -sign * c.amount, 1e-9);
    EXPECT_NEAR(after[cgst] - before.at(cgst), -sign * c.cgst, 1e-9);
    EXPECT_NEAR(after[sgst] - before.at(sgst), -sign * c.sgst, 1e-9);
    EXPECT_NEAR(after[igst] - before.at(igst), -sign * c.igst, 1e-9);
  }
}

TEST_F(Accounting, OptionalAndPostDatedVouchersStayOutOfTheBooksUntilRegularOrDue) {
  invoice(party_, "S-1", "2025-05-01", 3000);
  auto optional = entry("Receipt", bank_, party_, 700, "2025-06-10");
  optional["is_optional"] = true;
  optional["bill_references"] = {ref("Agst Ref", "S-1", 700)};
  const auto kept = saveOk(optional);
  EXPECT_EQ(kept["status"], "optional");

  auto cheque = entry("Receipt", bank_, party_, 1000, "2025-06-20");
  cheque["is_post_dated"] = true;
  cheque["bill_references"] = {ref("Agst Ref", "S-1", 1000)};
  EXPECT_EQ(saveOk(cheque)["status"], "post-dated");

  // The flag on a date that has already come changes nothing.
  auto cleared = entry("Receipt", bank_, party_, 200, "2025-06-14");
  cleared["is_post_dated"] = true;
  EXPECT_EQ(saveOk(cleared)["status"], "normal");

  EXPECT_DOUBLE_EQ(balances()[bank_], 200);
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{"S-1", 3000}}));

  // Made regular by an alteration, the optional receipt counts.
  optional["is_optional"] = false;
  const auto regular = call("PUT", "/api/vouchers/universal/" + kept["unique_id"].get<std::string>(), optional);
  ASSERT_EQ(regular["success"], true) << regular.dump();
  EXPECT_EQ(regular["data"]["status"], "normal");
  EXPECT_EQ(regular["data"]["voucher_id"], kept["voucher_id"]);
  EXPECT_DOUBLE_EQ(balances()[bank_], 900);
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{"S-1", 2300}}));

  // The post-dated cheque counts once its date has come.
  startServer(onDay("2025-06-20"));
  admin_ = bearer(loginToken(1));
  EXPECT_DOUBLE_EQ(balances()[bank_], 1900);
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{"S-1", 1300}}));
  EXPECT_EQ(editLog(), (std::vector<std::string>{"create Receipt 001 asha", "create Receipt 002 asha",
                                                 "create Receipt 003 asha", "alter Receipt 001 asha"}));
}

TEST_F(Accounting, MalformedVouchersAreRefusedWithNothingWritten) {
  invoice(party_, "S-1", "2025-05-01", 3000);
  invoice(other_party_, "B-1", "2025-05-02", 4000);
  auto advance = entry("Receipt", bank_, party_, 500);
  advance["bill_references"] = {ref("Advance", "ADV-1", 500)};
  saveOk(advance);
  auto numbered = entry("Receipt", bank_, party_, 100);
  numbered["vch_no"] = "R-77";
  saveOk(numbered);

  const auto with = [](json body, const json& changes) {
    body.update(changes);
    return body;
  };
  const auto receipt = entry("Receipt", bank_, party_, 1000);
  struct Case {
    std::string what;
    json body;
    std::string message;  // a part of the refusal
  };
  const std::vector<Case> cases = {
      {"same ledger on both sides", entry("Journal", rent_, rent_, 100), "same ledger cannot be on both sides"},
      {"unknown ledger", entry("Receipt", bank_, 9999, 100), "no ledger with id 9999"},
      {"negative amount", entry("Payment", supplier_, bank_, -50), "cannot be negative"},
      {"no amount", with(entry("Payment", supplier_, bank_, nullptr), {{"taxable_amount", nullptr}}),
       "fill mandatory fields"},
      {"references above the amount",
       with(receipt, {{"bill_references", {ref("Agst Ref", "S-1", 600), ref("On Account", "", 600)}}}),
       "more than"},
      {"another party's bill", with(receipt, {{"bill_references", {ref("Agst Ref", "B-1", 1000)}}}),
       "'B-1' is not a pending bill of Agarwal Kirana"},
      {"more than is pending", with(receipt, {{"amount", 5000}, {"bill_references", {ref("Agst Ref", "S-1", 3500)}}}),
       "Only \u20b9 3,000.00 is pending"},
      {"a credit set against a credit", with(receipt, {{"bill_references", {ref("Agst Ref", "ADV-1", 500)}}}),
       "same side"},
      {"an unknown kind of reference", with(receipt, {{"bill_references", {ref("Old Ref", "S-1", 10)}}}),
       "New Ref, Agst Ref, Advance or On Account"},
      {"the all-branches view", with(receipt, {{"hub_id", "ALL"}}), "All Branches"},
      {"a hub that does not exist", with(receipt, {{"hub_id", 42}}), "no branch or hub with id 42"},
      {"a number already used", with(receipt, {{"vch_no", "R-77"}}), "already exists"},
      {"an unknown voucher type", with(receipt, {{"voucher_type", "Petty Cash"}}), "no voucher type named"},
      {"a type that is not an accounting voucher", with(receipt, {{"voucher_type", "Sales Order"}}),
       "not a type of accounting voucher"},
      {"a date that is no date", with(receipt, {{"voucher_date", "2025-02-30"}}), "must be a date"},
      {"a ledger id that is no id", with(receipt, {{"debit_ledger_id", "HDFC"}}), "must name a ledger"},
  };
  const auto before = folderFingerprint(data_dir_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto answer = save(c.body);
    EXPECT_EQ(answer["success"], false) << answer.dump();
    EXPECT_NE(answer["message"].get<std::string>().find(c.message), std::string::npos) << answer["message"];
    EXPECT_EQ(folderFingerprint(data_dir_), before);
  }
  EXPECT_EQ(pending(party_), (std::map<std::string, double>{{"ADV-1", -500}, {"S-1", 3000}}));
}

TEST_F(Accounting, TheVoucherTypeRulesTheLockedPeriodAndStaffRightsAreEnforced) {
  // A type that refuses zero amounts and narrations of its own.
  ASSERT_EQ(call("POST", "/api/voucher-types",
                 {{"company_id", 1}, {"name", "Bank Receipt"}, {"parent_type", "Receipt"}, {"allow_zero_value", "No"},
                  {"allow_narration", "No"}, {"default_terms", "Received with thanks"}})["success"],
            true);
  auto strict = entry("Bank Receipt", bank_, party_, 0);
  EXPECT_EQ(save(strict)["message"], "\u274c Rule Block: 'Bank Receipt' does not allow Zero-valued transactions!");
  strict["amount"] = 10;
  strict["narration"] = "cheque 4411";
  EXPECT_EQ(save(strict)["message"], "'Bank Receipt' does not allow a narration.");
  strict["narration"] = "Received with thanks";  // what the screen fills in
  saveOk(strict);
  saveOk(entry("Receipt", bank_, party_, 0));  // a type without the rule takes zero

  // The locked period.
  ASSERT_EQ(call("POST", "/api/settings", {{"company_id", 1}, {"books_locked_till", "2025-05-31"}})["success"], true);
  const auto locked = save(entry("Receipt", bank_, party_, 10, "2025-05-31"));
  EXPECT_EQ(locked["success"], false);
  EXPECT_NE(locked["message"].get<std::string>().find("locked up to 2025-05-31"), std::string::npos);
  saveOk(entry("Receipt", bank_, party_, 10, "2025-06-01"));

  // Staff need the add right and the accounting voucher screen to save.
  // The same screen lets them open, cancel and delete what it makes
  // (receipts and item-less sales alike), but not the item invoices of the
  // sales screen; a sales clerk may not touch receipts.
  enum class Target { Receipt, AccountingSale, ItemSale };
  const json all_rights = {{"canAdd", true}, {"canEdit", true}, {"canDelete", true}};
  const auto granted = [&](const json& screens) {
    json permissions = all_rights;
    permissions["screens"] = screens;
    return permissions;
  };
  const struct {
    std::string user;
    json permissions;
    bool may_save;  // a new receipt
    Target target;  // a voucher the Admin saved
    bool may_change;  // open, cancel and delete it
  } staff[] = {
      {"ravi", {{"canAdd", true}, {"screens", {"AccountingVoucher"}}}, true, Target::Receipt, false},  // no edit rights
      {"meena", {{"canAdd", false}, {"screens", {"AccountingVoucher"}}}, false, Target::Receipt, false},
      {"kiran", {{"canAdd", true}, {"screens", {"Sales"}}}, false, Target::Receipt, false},
      {"tara", granted({"AccountingVoucher"}), true, Target::Receipt, true},
      {"arjun", granted({"AccountingVoucher"}), true, Target::AccountingSale, true},
      {"dev", granted({"AccountingVoucher"}), true, Target::ItemSale, false},
      {"gita", granted({"Sales"}), false, Target::Receipt, false},
      {"hari", granted({"Sales"}), false, Target::ItemSale, true},
  };
  int bill = 0;
  for (const auto& member : staff) {
    SCOPED_TRACE(member.user);
    ASSERT_EQ(call("POST", "/api/users",
                   {{"company_id", 1}, {"username", member.user}, {"password", "pw-1"}, {"role", "Staff"},
                    {"permissions", member.permissions}})["success"],
              true);
    const auto headers = bearer(loginToken(1, member.user, "pw-1"));
    EXPECT_EQ(call("POST", "/api/voucher/universal", entry("Receipt", bank_, party_, 10), &headers)["success"],
              member.may_save);

    json target;
    std::string type = "Receipt";
    if (member.target == Target::ItemSale) {
      type = "Sales";
      target = call("POST", "/api/vouchers/sales",
                    {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", "IS-" + std::to_string(++bill)},
                     {"ledger_id", party_}, {"voucher_date", "2025-06-03"}, {"total_amount", 50}, {"narration", ""},
                     {"items", json::array({{{"item_name", "Sales Account"}, {"unit", "L/S"}, {"rate", 50},
                                             {"tax_percent", 0}}})}});
    } else if (member.target == Target::AccountingSale) {
      type = "Sales";
      target = save(entry("Sales", cash_, ledgerId("Sales Account"), 50));
    } else {
      target = save(entry("Receipt", bank_, party_, 50));
    }
    ASSERT_EQ(target["success"], true) << target.dump();
    const auto reference = target["data"]["unique_id"].get<std::string>();

    const auto opened = call("GET", "/api/vouchers/" + reference + "?type=" + type, nullptr, &headers);
    if (member.may_change) {
      ASSERT_EQ(opened["success"], true) << opened.dump();
      EXPECT_EQ(opened["data"]["vch_type"], type);
    }
    const auto cancelled =
        call("POST", "/api/vouchers/cancel", {{"vch_no", reference}, {"vch_type", type}, {"company_id", 1}}, &headers);
    EXPECT_EQ(cancelled["success"], member.may_change) << cancelled.dump();
    const auto deleted =
        call("DELETE", "/api/vouchers/" + reference + "?type=" + type + "&company_id=1", nullptr, &headers);
    EXPECT_EQ(deleted["success"], member.may_change) << deleted.dump();
    // A refusal leaves the voucher as it was.
    const auto after = call("GET", "/api/vouchers/" + reference + "?type=" + type);
    EXPECT_EQ(after["success"], !member.may_change) << after.dump();
    if (!member.may_change) {
      EXPECT_EQ(after["data"]["status"], "normal");
    }
  }
  // Who did what, without the numbers: invoices log apart.
  const auto by = [&](const std::string& user) {
    std::vector<std::string> done;
    for (const auto& row : editLog()) {
      const auto user_at = row.rfind(' ');
      if (row.substr(user_at + 1) != user) continue;
      done.push_back(row.substr(0, row.rfind(' ', user_at - 1)));
    }
    return done;
  };
  EXPECT_EQ(by("tara"), (std::vector<std::string>{"create Receipt", "cancel Receipt", "delete Receipt"}));
  EXPECT_EQ(by("ravi"), (std::vector<std::string>{"create Receipt"}));
  for (const char* refused : {"meena", "kiran", "gita"}) EXPECT_TRUE(by(refused).empty()) << refused;
}

TEST_F(Accounting, EveryReportCountsAPostDatedVoucherFromItsDateOnly) {
  invoice(party_, "S-1", "2025-05-01", 9000);
  const auto june = [&](const std::string& path) { return call("GET", path + "&from=2025-06-01&to=2025-06-30"); };
  struct Case {
    std::string report;
    json voucher;  // post-dated to the day after the books' today
    std::function<double()> probe;
    double counted;  // what the voucher adds to the probe once due
  };
  auto receipt = [&](double amount) {
    auto body = entry("Receipt", bank_, party_, amount);
    body["bill_references"] = {ref("Agst Ref", "S-1", amount)};
    return body;
  };
  const std::vector<Case> cases = {
      {"day book", receipt(1000),
       [&] { return june("/api/reports/daybook?company_id=1")["total_inward"].get<double>(); }, 1000},
      {"ledger statement", receipt(700),
       [&] {
         const auto lines = call("POST", "/api/reports/ledger",
                                 {{"company_id", 1}, {"ledger_id", bank_}, {"from_date", "2025-04-01"},
                                  {"to_date", "2025-06-30"}})["data"];
         return lines.back()["balance"].get<double>();
       },
       700},
      {"dashboard", receipt(400),
       [&] { return june("/api/dashboard/summary?company_id=1")["data"]["bankAccounts"].get<double>(); }, 400},
      {"pending bills", receipt(300), [&] { return -pending(party_)["S-1"]; }, 300},
      {"business alerts", entry("Payment", supplier_, cash_, 250),
       [&] {
         const auto alerts = call("GET", "/api/smart/business-alerts?company_id=1");
         double negative_cash = 0;
         for (const auto& alert : alerts["data"]) {
           if (alert["id"] == "negative-cash") negative_cash = 1;
         }
         return negative_cash;
       },
       1},
  };
  int day = 15;  // the books' today, in June 2025
  const auto june_day = [](int d) { return "2025-06-" + std::to_string(d); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    auto cheque = c.voucher;
    cheque["voucher_date"] = june_day(day + 1);
    cheque["is_post_dated"] = true;
    const auto saved = saveOk(cheque);
    ASSERT_EQ(saved["status"], "post-dated");
    const double before = c.probe();

    // The next day, this report is the first call the server answers.
    startServer(onDay(june_day(++day)));
    admin_ = bearer(loginToken(1));
    EXPECT_DOUBLE_EQ(c.probe() - before, c.counted);
    EXPECT_EQ(call("GET", "/api/vouchers/" + saved["unique_id"].get<std::string>())["data"]["status"], "normal");
  }

  // The day book lists a post-dated voucher (its number is taken) without
  // moving any money until its date.
  auto cheque = receipt(100);
  cheque["voucher_date"] = june_day(day + 1);
  cheque["is_post_dated"] = true;
  const auto vch_no = saveOk(cheque)["vch_no"];
  const auto book = june("/api/reports/daybook?company_id=1");
  const auto& entries = book["entries"];
  const auto listed = std::find_if(entries.begin(), entries.end(), [&](const json& e) { return e["vch_no"] == vch_no; });
  ASSERT_NE(listed, entries.end()) << book.dump();
  EXPECT_EQ((*listed)["status"], "post-dated");
  EXPECT_EQ((*listed)["inward"], 0);
}

// The entry screen reopens a voucher from what the load call answers and
// sends it back on "Update": the taxable amount (not the taxed total) and
// the bill references as they were, so an unchanged update changes nothing.
TEST_F(Accounting, AReopenedVoucherUpdatedUnchangedKeepsItsTaxableAmountAndItsBills) {
  const auto verma = createLedger(
      {{"ledger_name", "Verma Retail"}, {"group_name", "Sundry Debtors"}, {"gst_rate", 18}});
  invoice(verma, "S-1", "2025-05-01", 5000);
  invoice(party_, "S-2", "2025-05-02", 800);
  struct Case {
    std::string type;
    std::int64_t first, second;
    double taxable, total;
    std::string bill;
  };
  const std::vector<Case> cases = {
      {"Sales", cash_, verma, 1000, 1180, "S-1"},  // an item-less sale at 18 %, settling part of a bill
      {"Receipt", bank_, party_, 600, 600, "S-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto body = entry(c.type, c.first, c.second, c.total);
    body["taxable_amount"] = c.taxable;
    body["bill_references"] = {ref("Agst Ref", c.bill, c.taxable)};
    const auto reference = saveOk(body)["unique_id"].get<std::string>();
    const double open_after_save = pending(c.second).at(c.bill);
    const auto books_after_save = balances();

    const auto loaded = call("GET", "/api/vouchers/" + reference + "?type=" + c.type);
    ASSERT_EQ(loaded["success"], true) << loaded.dump();
    const auto& v = loaded["data"];
    EXPECT_DOUBLE_EQ(v["taxable_amount"].get<double>(), c.taxable);
    EXPECT_DOUBLE_EQ(v["total_amount"].get<double>(), c.total);
    ASSERT_EQ(v["bill_references"].size(), 1u) << v.dump();
    EXPECT_EQ(v["bill_references"][0]["ref_no"], c.bill);

    // What the screen sends back for an unchanged voucher.
    auto again = entry(c.type, v["debit_ledger_id"].get<std::int64_t>(), v["credit_ledger_id"].get<std::int64_t>(),
                       c.total);
    again["taxable_amount"] = v["taxable_amount"];
    again["vch_no"] = v["vch_no"];
    again["bill_references"] = v["bill_references"];
    const auto put = [&](const json& sent) {
      const auto answer = call("PUT", "/api/vouchers/universal/" + reference, sent);
      EXPECT_EQ(answer["success"], true) << answer.dump();
      return call("GET", "/api/vouchers/" + reference + "?type=" + c.type)["data"];
    };
    auto updated = put(again);
    EXPECT_DOUBLE_EQ(updated["total_amount"].get<double>(), c.total);
    EXPECT_EQ(balances(), books_after_save);
    EXPECT_DOUBLE_EQ(pending(c.second).at(c.bill), open_after_save);

    // A caller that leaves the references out keeps them too.
    auto without = again;
    without.erase("bill_references");
    updated = put(without);
    EXPECT_EQ(updated["bill_references"], v["bill_references"]);
    EXPECT_DOUBLE_EQ(pending(c.second).at(c.bill), open_after_save);

    // Sent empty, they are dropped: the bill is open again.
    without["bill_references"] = json::array();
    put(without);
    EXPECT_DOUBLE_EQ(pending(c.second).at(c.bill), open_after_save + c.taxable);
  }

  // References left out do not follow the voucher to another party.
  auto body = entry("Receipt", bank_, party_, 200);
  body["bill_references"] = {ref("Agst Ref", "S-2", 200)};
  const auto reference = saveOk(body)["unique_id"].get<std::string>();
  auto moved = entry("Receipt", bank_, other_party_, 200);
  moved.erase("bill_references");
  ASSERT_EQ(call("PUT", "/api/vouchers/universal/" + reference, moved)["success"], true);
  EXPECT_DOUBLE_EQ(pending(party_).at("S-2"), 800);
  EXPECT_TRUE(call("GET", "/api/vouchers/" + reference)["data"]["bill_references"].empty());
}

// A voucher is altered only through the call that made it: an item invoice
// rebooked as one amount would lose its lines and stock, an item-less sale
// rebooked as an invoice its two accounts.
TEST_F(Accounting, AnUpdateCannotChangeHowAVoucherWasEntered) {
  const auto fees = createLedger({{"ledger_name", "Consulting Fees"}, {"group_name", "Sales Accounts"}, {"gst_rate", 18}});
  const auto item_sale = [&](const json& extra) {
    json body = {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", ""},
                 {"ledger_id", party_}, {"voucher_date", "2025-06-02"}, {"total_amount", 500}, {"narration", ""},
                 {"items", json::array({{{"item_name", "Sales Account"}, {"unit", "L/S"}, {"rate", 500},
                                         {"tax_percent", 0}}})}};
    body.update(extra);
    return body;
  };
  const auto invoice_answer = call("POST", "/api/vouchers/sales", item_sale(json::object()));
  ASSERT_EQ(invoice_answer["success"], true) << invoice_answer.dump();
  // Whatever a body says, how it was entered is the server's record.
  const auto claimed = call("POST", "/api/vouchers/sales", item_sale({{"entry_mode", "accounting"}}));
  ASSERT_EQ(claimed["success"], true) << claimed.dump();
  auto accounting_sale = entry("Sales", cash_, fees, 1180);
  accounting_sale["taxable_amount"] = 1000;
  const auto accounting_reference = saveOk(accounting_sale)["unique_id"].get<std::string>();

  struct Case {
    std::string name;
    std::string method, path;
    json body;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"an item invoice through the accounting voucher call", "PUT",
       "/api/vouchers/universal/" + invoice_answer["unique_id"].get<std::string>(),
       entry("Sales", cash_, fees, 590), "was not entered in the accounting voucher entry; alter it on its own screen"},
      {"an invoice whose body claimed the accounting entry", "PUT",
       "/api/vouchers/universal/" + claimed["unique_id"].get<std::string>(), entry("Sales", cash_, fees, 590),
       "was not entered in the accounting voucher entry"},
      {"an item-less sale through the invoice call", "POST", "/api/vouchers/sales",
       item_sale({{"edit_vch_no", accounting_reference}}),
       "was entered in the accounting voucher entry; alter it there. Nothing was changed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = folderFingerprint(data_dir_);
    const auto answer = call(c.method, c.path, c.body);
    EXPECT_EQ(answer["success"], false) << answer.dump();
    EXPECT_NE(answer["message"].get<std::string>().find(c.message), std::string::npos) << answer["message"];
    EXPECT_EQ(folderFingerprint(data_dir_), before);
  }
}

// The reports say how each voucher was entered, so a line opens the screen
// that made it.
TEST_F(Accounting, DayBookAndStatementLinesSayHowEachVoucherWasEntered) {
  invoice(party_, "S-1", "2025-06-01", 1000);
  auto sale = entry("Sales", cash_, party_, 400);
  sale["vch_no"] = "AS-1";
  saveOk(sale);
  const auto book = call("GET", "/api/reports/daybook?company_id=1&from=2025-06-01&to=2025-06-30");
  std::map<std::string, std::pair<std::string, std::string>> by_number;
  for (const auto& line : book["entries"]) by_number[line["vch_no"]] = {line["entry_mode"], line["parent_type"]};
  EXPECT_EQ(by_number["S-1"], std::make_pair(std::string(""), std::string("Sales")));
  EXPECT_EQ(by_number["AS-1"], std::make_pair(std::string("accounting"), std::string("Sales")));

  const auto statement = call("POST", "/api/reports/ledger",
                              {{"company_id", 1}, {"ledger_id", party_}, {"from_date", "2025-04-01"},
                               {"to_date", "2025-06-30"}})["data"];
  by_number.clear();
  for (const auto& line : statement) {
    if (line.contains("entry_mode")) by_number[line["vch_no"]] = {line["entry_mode"], line["parent_type"]};
  }
  EXPECT_EQ(by_number["S-1"], std::make_pair(std::string(""), std::string("Sales")));
  EXPECT_EQ(by_number["AS-1"], std::make_pair(std::string("accounting"), std::string("Sales")));
}
