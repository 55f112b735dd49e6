// The books through the real server: openings in the trial balance, live
// balances and stock after a voucher, numbering of new vouchers, and the
// rule-based helpers of the master screens.

#include "api_masters_support.hpp"

using namespace api_test;
using nlohmann::json;

using Books = MastersApiTest;

namespace {

json trialBalanceLine(const json& lines, const std::string& name) {
  for (const auto& line : lines) {
    if (line["particulars"] == name) return line;
  }
  return nullptr;
}

}  // namespace

TEST_F(Books, OpeningsAppearInTheTrialBalanceWithTheDifferenceLine) {
  createLedger({{"ledger_name", "Capital - Ramesh"}, {"group_name", "Capital Account"},
                {"opening_balance", 50000}, {"balance_type", "Cr"}});
  createLedger({{"ledger_name", "SBI Current"}, {"group_name", "Bank Accounts"},
                {"opening_balance", "62000.25"}, {"balance_type", "Dr"}});
  const auto tb = call("POST", "/api/reports/final-accounts",
                       {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}, {"hub_id", "ALL"}});
  ASSERT_EQ(tb["success"], true) << tb.dump();
  const auto& lines = tb["data"]["trialBalance"];
  EXPECT_EQ(trialBalanceLine(lines, "Capital - Ramesh"),
            json({{"particulars", "Capital - Ramesh"}, {"amount", 50000}, {"type", "Cr"},
                  {"group", "Capital Account"}, {"opening_balance", -50000}}));
  EXPECT_EQ(trialBalanceLine(lines, "SBI Current")["type"], "Dr");
  const auto difference = trialBalanceLine(lines, "Difference in Opening Balances");
  EXPECT_EQ(difference["amount"], 12000.25);
  EXPECT_EQ(difference["type"], "Cr");  // the openings have 12,000.25 more on the debit side
  EXPECT_EQ(lines.size(), 3u);          // ledgers without balance are left out

  // Balanced openings need no difference line.
  createLedger({{"ledger_name", "Suspense Opening"}, {"group_name", "Suspense A/c"},
                {"opening_balance", "12000.25"}, {"balance_type", "Cr"}});
  const auto balanced = call("POST", "/api/reports/final-accounts", {{"company_id", 1}, {"to_date", "2026-03-31"}});
  EXPECT_TRUE(trialBalanceLine(balanced["data"]["trialBalance"], "Difference in Opening Balances").is_null());
}

TEST_F(Books, LiveBalanceAndStockFollowPostedVouchers) {
  const auto party = createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"},
                                   {"opening_balance", 1000}, {"balance_type", "Dr"}});
  const auto item = createItem({{"item_name", "Basmati Rice 5kg"}, {"gst_rate", 5}, {"opening_qty", "4"},
                                {"opening_rate", 480}});
  const auto sales = ledgerId("Sales Account");
  const auto purchase = ledgerId("Purchase Account");
  ASSERT_EQ(postVoucher("Purchase", "P-1", "2025-04-10", {{purchase, 5000}, {ledgerId("Cash"), -5000}},
                        json::array({{{"item_id", item}, {"qty", 10}, {"value", 5000}}}))["success"],
            true);
  ASSERT_EQ(postVoucher("Sales", "S-1", "2025-05-01", {{party, 1680}, {sales, -1680}},
                        json::array({{{"item_id", item}, {"qty", -3}, {"value", -1500}}}))["success"],
            true);
  // Kept in the books, but not in balances: a cancelled voucher.
  ASSERT_EQ(call("POST", "/api/test/post-voucher",
                 {{"company_id", 1}, {"voucher_type", "Sales"}, {"vch_no", "S-2"}, {"date", "2025-05-02"},
                  {"status", "cancelled"},
                  {"postings", json::array({{{"ledger_id", party}, {"amount", 999}},
                                            {{"ledger_id", sales}, {"amount", -999}}})}})["success"],
            true);

  const auto ledger = named(list("/api/ledgers/all/1"), "ledger_name", "Agarwal Kirana");
  EXPECT_EQ(ledger["opening_balance"], 2680);  // live: opening + postings
  EXPECT_EQ(ledger["balance_type"], "Dr");
  EXPECT_EQ(ledger["base_balance"], 1000);     // its own opening, unchanged
  const auto sales_ledger = named(list("/api/ledgers/all/1"), "ledger_name", "Sales Account");
  EXPECT_EQ(sales_ledger["opening_balance"], 1680);
  EXPECT_EQ(sales_ledger["balance_type"], "Cr");
  auto rice = named(list("/api/items/all/1"), "item_name", "Basmati Rice 5kg");
  EXPECT_EQ(rice["current_stock"], 11);  // opening 4 + 10 in - 3 out
  EXPECT_EQ(rice["opening_qty"], "4");
  rice["opening_qty"] = 1.5;  // altering the opening replaces it
  ASSERT_EQ(call("PUT", "/api/items/" + std::to_string(item), rice)["success"], true);
  EXPECT_EQ(named(list("/api/items/all/1"), "item_name", "Basmati Rice 5kg")["current_stock"], 8.5);
  rice["opening_qty"] = "";
  ASSERT_EQ(call("PUT", "/api/items/" + std::to_string(item), rice)["success"], true);
  EXPECT_EQ(named(list("/api/items/all/1"), "item_name", "Basmati Rice 5kg")["current_stock"], 7);

  // The trial balance at a date before the sale shows the purchase only.
  const auto april = call("POST", "/api/reports/final-accounts", {{"company_id", 1}, {"to_date", "2025-04-30"}});
  const auto& lines = april["data"]["trialBalance"];
  EXPECT_EQ(trialBalanceLine(lines, "Agarwal Kirana")["amount"], 1000);
  EXPECT_TRUE(trialBalanceLine(lines, "Sales Account").is_null());
  EXPECT_EQ(trialBalanceLine(lines, "Purchase Account")["amount"], 5000);
}

TEST_F(Books, UnbalancedVoucherIsRefusedWithNothingWritten) {
  const auto cash = ledgerId("Cash");
  const auto sales = ledgerId("Sales Account");
  const auto before = list("/api/ledgers/all/1");
  const auto answer = postVoucher("Sales", "S-9", "2025-05-01", {{cash, 100.00}, {sales, -99.99}});
  EXPECT_EQ(answer["success"], false);
  EXPECT_EQ(answer["message"], "The voucher does not balance: debits and credits differ by 0.01. Nothing was saved.");
  EXPECT_EQ(list("/api/ledgers/all/1"), before);
  EXPECT_EQ(call("POST", "/api/reports/final-accounts", {{"company_id", 1}})["data"]["trialBalance"], json::array());
  const auto next = call("GET", "/api/vouchers/next-number?vch_type=Sales&company_id=1&date=2025-05-02");
  EXPECT_EQ(next["next_vch_no"], "001");  // no voucher S-9 was stored
}

TEST_F(Books, NextNumberForTheDateAndFromDateForms) {
  const json rules = json::array({
      {{"applicable_from", "2024-04-01"}, {"starting_number", 1}, {"prefix", "A/"}, {"suffix", ""}},
      {{"applicable_from", "2025-04-01"}, {"starting_number", "50"}, {"prefix", "TAV/"}, {"suffix", "/2025-26"}},
  });
  for (const auto& [name, method, period] :
       {std::tuple{"Counter Sales", "Automatic", "Yearly"}, std::tuple{"Open Sales", "Automatic (Manual Override)", "Yearly"},
        std::tuple{"Hand Sales", "Manual", "Yearly"}, std::tuple{"Running Sales", "Automatic", "Continuous"}}) {
    ASSERT_EQ(call("POST", "/api/voucher-types",
                   {{"company_id", 1}, {"name", name}, {"parent_type", "Sales"}, {"numbering_method", method},
                    {"numbering_period", period}, {"numbering_rules", rules}})["success"],
              true);
  }
  const auto cash = ledgerId("Cash");
  const auto sales = ledgerId("Sales Account");
  for (const auto& [type, number, date] :
       {std::tuple{"Counter Sales", "TAV/050/2025-26", "2025-06-01"}, std::tuple{"Counter Sales", "tav/064/2025-26", "2025-07-01"},
        std::tuple{"Counter Sales", "A/007", "2025-03-01"}, std::tuple{"Running Sales", "TAV/070/2025-26", "2025-06-01"}}) {
    ASSERT_EQ(postVoucher(type, number, date, {{cash, 10}, {sales, -10}})["success"], true);
  }
  const std::tuple<std::string, std::string, std::string, bool> cases[] = {
      {"Counter Sales", "date=2025-08-01", "TAV/065/2025-26", true},
      {"Counter Sales", "from_date=2025-08-01", "TAV/065/2025-26", true},
      {"Counter Sales", "date=2025-02-01", "A/008", true},            // the earlier rule and year
      {"Counter Sales", "date=2026-04-01", "TAV/050/2025-26", true},   // a new financial year starts again
      {"Running Sales", "date=2026-04-01", "TAV/071/2025-26", true},   // continuous numbering does not
      {"Open Sales", "date=2025-08-01", "TAV/050/2025-26", false},
      {"Hand Sales", "date=2025-08-01", "", false},
      {"Stock Journal", "from_date=2025-08-01", "001", true},         // a built-in type without rules
  };
  for (const auto& [type, date, expected, is_auto] : cases) {
    const auto answer = call("GET", "/api/vouchers/next-number?vch_type=" + httplib::detail::encode_query_param(type) +
                                        "&company_id=1&" + date);
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(answer["next_vch_no"], expected) << type << " " << date;
    EXPECT_EQ(answer["isAuto"], is_auto) << type << " " << date;
  }
  EXPECT_EQ(call("GET", "/api/vouchers/next-number?vch_type=Nothing&company_id=1&date=2025-08-01")["success"], false);
  EXPECT_EQ(call("GET", "/api/vouchers/next-number?vch_type=Sales&company_id=1&date=31-12-2025")["success"], false);
}

TEST_F(Books, GstinCheckedByItsOwnRules) {
  const auto valid = call("GET", "/api/gstin/27aapfu0939f1zv?key=");
  ASSERT_EQ(valid["success"], true) << valid.dump();
  EXPECT_EQ(valid["data"]["state"], "Maharashtra");
  EXPECT_EQ(valid["data"]["pan"], "AAPFU0939F");
  EXPECT_EQ(valid["data"]["gstin"], "27AAPFU0939F1ZV");
  const std::pair<const char*, const char*> refused[] = {
      {"27AAPFU0939F1ZW", "The GSTIN's last character does not match: please check it for a typing mistake."},
      {"27AAPFU0939F1Z", "A GSTIN has exactly 15 characters."},
      {"27AAPFU0939F1ZVV", "A GSTIN has exactly 15 characters."},
      {"00AAPFU0939F1ZV", "The GSTIN does not start with a known state code."},
  };
  for (const auto& [gstin, message] : refused) {
    const auto answer = call("GET", std::string("/api/gstin/") + gstin);
    EXPECT_EQ(answer["success"], false) << gstin;
    EXPECT_EQ(answer["message"], message) << gstin;
  }
}

TEST_F(Books, HsnAndGroupHelpersWorkWithoutOutsideServices) {
  const std::tuple<const char*, const char*, double> goods[] = {
      {"Samsung Mobile Phone", "8517", 18},
      {"Amul Ghee 1L", "0405", 5},
      {"Cotton Shirt XL", "6205", 5},
      {"Cola Soft Drink 2L", "2202", 40},
      {"Gold Coin 10g", "7108", 3},
  };
  for (const auto& [name, code, rate] : goods) {
    const auto answer = call("POST", "/api/smart/find-hsn", {{"item_name", name}, {"apiKey", ""}});
    ASSERT_EQ(answer["success"], true) << name;
    EXPECT_EQ(answer["data"]["hsn_code"], code) << name;
    EXPECT_EQ(answer["data"]["gst_rate"], rate) << name;
  }
  EXPECT_EQ(call("POST", "/api/smart/find-hsn", {{"item_name", "Zqxw Widget"}})["success"], false);

  const auto guess = call("POST", "/api/smart/guess-group", {{"ledgerName", "ICICI Bank"}, {"apiKey", "k"}});
  EXPECT_EQ(guess["group"], "Bank Accounts");  // read beside the envelope's data by the screen
  EXPECT_EQ(call("POST", "/api/smart/guess-group", {{"ledgerName", " "}})["success"], false);
}
