// The dashboard, hubs, alerts, day book and ledger statement through the real
// server, on one scenario book: openings, sales, a purchase, a receipt, a
// payment, a journal, a credit note, a cancelled sale, a contra and a sale
// at a second hub. Statements are checked against a recomputation from the
// raw postings of the company file.

#include <cmath>
#include <tuple>

#include "api_masters_support.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Converts a rupee figure from a JSON answer into whole paise, rounding to the nearest paisa so
// that binary fractions cannot cause a mismatch: 1,330.00 becomes 133000 rather than 132999.
// Statement figures can then be compared exactly against the integer paise columns of the company
// file.
std::int64_t paiseOf(const json& rupees) { return std::llround(rupees.get<double>() * 100); }

}  // namespace

// Each test starts from the masters fixture's fresh company and adds the ledgers and items the
// reports need. Most tests then call writeScenario, so voucher ids and hub ids follow the order of
// the posts below.
class Reports : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    // Agarwal opens at 1,000 Dr. The statement and alert tests read this ledger's credit_limit of
    // 30, the address and GSTIN back, and treat the 30 as credit days.
    agarwal_ = createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"},
                             {"opening_balance", 1000}, {"balance_type", "Dr"}, {"credit_limit", 30},
                             {"address", "12 MG Road"}, {"city", "Indore"}, {"state", "Madhya Pradesh"},
                             {"pincode", "452001"}, {"gstin", "23AAPFU0939F1Z3"}, {"mobile_no", "9876543210"},
                             {"email", "agarwal@example.com"}});
    bharat_ = createLedger({{"ledger_name", "Bharat Suppliers"}, {"group_name", "Sundry Creditors"},
                            {"opening_balance", 2000}, {"balance_type", "Cr"}});
    sbi_ = createLedger({{"ledger_name", "SBI Current"}, {"group_name", "Bank Accounts"}, {"opening_balance", 5000},
                         {"balance_type", "Dr"}});
    rent_ = createLedger({{"ledger_name", "Shop Rent"}, {"group_name", "Indirect Expenses"}});
    // These ledgers are looked up by name rather than created, so the company the base fixture
    // sets up must already hold them.
    cash_ = ledgerId("Cash");
    sales_ = ledgerId("Sales Account");
    purchase_ = ledgerId("Purchase Account");
    cgst_ = ledgerId("Output CGST");
    sgst_ = ledgerId("Output SGST");
    rice_ = createItem({{"item_name", "Basmati Rice"}, {"gst_rate", 5}});
    oil_ = createItem({{"item_name", "Mustard Oil"}, {"gst_rate", 5}});
    // Sugar never moves in the scenario, so the stock alert is expected to list it at 0. Delivery
    // Charges is a service and is expected to stay out of that list.
    createItem({{"item_name", "Sugar"}, {"gst_rate", 5}});
    createItem({{"item_name", "Delivery Charges"}, {"type_of_supply", "Services"}});
  }

  // A voucher through the test route with the header fields the reports read.
  void post(const std::string& type, const std::string& vch_no, const std::string& date,
            const std::vector<std::pair<std::int64_t, double>>& postings, json extra = json::object()) {
    // Each pair becomes one posting line, with a positive amount as debit and a negative one as
    // credit. The callers keep every voucher's amounts summing to zero.
    json lines = json::array();
    for (const auto& [ledger, amount] : postings) lines.push_back({{"ledger_id", ledger}, {"amount", amount}});
    // The header keys are written last, so they replace any same-named keys a caller put in extra.
    extra["company_id"] = 1;
    extra["voucher_type"] = type;
    extra["vch_no"] = vch_no;
    extra["date"] = date;
    extra["postings"] = lines;
    // Uses the test-only route, so vouchers land with exactly these postings and no invoice logic.
    // The check is an ASSERT inside a void helper, so a failure ends only this call and the test
    // goes on.
    const auto answer = call("POST", "/api/test/post-voucher", extra);
    ASSERT_EQ(answer["success"], true) << vch_no << " " << answer.dump();
  }

  std::int64_t createHub(const std::string& name) {
    const auto answer = call("POST", "/api/hubs", {{"hub_name", name}, {"hub_type", "Mobile Delivery Van"}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    // Yields 0 when the answer carries no hub_id, so a failed creation shows up later as a hub-0
    // query rather than a crash here.
    return answer["data"].value("hub_id", std::int64_t{0});
  }

  // The scenario book of the file's heading.
  void writeScenario() {
    // Van 1 becomes hub 2, the one after the default Main Branch, and only S-3 is stamped with it.
    // Every other voucher carries no hub.
    van_ = createHub("Van 1");
    // R-0 falls before the April start of every period used, so it reaches the reports only
    // through openings. Cash opens at 250 and Agarwal at 1,000 - 250 = 750 Dr.
    post("Receipt", "R-0", "2025-03-20", {{cash_, 250}, {agarwal_, -250}}, {{"party_ledger_id", agarwal_}});
    // A 1,000 sale with 9% CGST and 9% SGST gives 1,000 + 90 + 90 = 1,180. The New Ref bill opens
    // 1,180 against S-1.
    post("Sales", "S-1", "2025-04-05", {{agarwal_, 1180}, {sales_, -1000}, {cgst_, -90}, {sgst_, -90}},
         {{"party_ledger_id", agarwal_}, {"narration", "Diwali order"},
          {"bill_refs", json::array({{{"ledger_id", agarwal_}, {"ref_type", "New Ref"}, {"ref_no", "S-1"},
                                      {"amount", 1180}}})}});
    post("Purchase", "P-1", "2025-04-10", {{purchase_, 2000}, {bharat_, -2000}},
         {{"party_ledger_id", bharat_}, {"movements", json::array({{{"item_id", rice_}, {"qty", 10}, {"value", 2000}}})}});
    // The Agst Ref of -500 settles part of S-1, which leaves 1,180 - 500 = 680 outstanding for the
    // overdue alert.
    post("Receipt", "R-1", "2025-04-15", {{cash_, 500}, {agarwal_, -500}},
         {{"party_ledger_id", agarwal_},
          {"bill_refs", json::array({{{"ledger_id", agarwal_}, {"ref_type", "Agst Ref"}, {"ref_no", "S-1"},
                                      {"amount", -500}}})}});
    post("Payment", "PY-1", "2025-05-02", {{bharat_, 1500}, {sbi_, -1500}}, {{"party_ledger_id", bharat_}});
    post("Journal", "J-1", "2025-05-03", {{rent_, 800}, {bharat_, -800}});
    post("Credit Note", "CN-1", "2025-05-04", {{sales_, 100}, {agarwal_, -100}}, {{"party_ledger_id", agarwal_}});
    // S-2 is cancelled, so every report is expected to leave its 999 out of the figures.
    post("Sales", "S-2", "2025-05-05", {{agarwal_, 999}, {sales_, -999}},
         {{"party_ledger_id", agarwal_}, {"status", "cancelled"}});
    post("Contra", "C-1", "2025-05-06", {{sbi_, 300}, {cash_, -300}});
    // S-3 is the only voucher on the van hub. It is a cash sale with no party ledger, 500 + 45 +
    // 45 = 590. Its movements take 3 rice and 2 oil out, so oil ends at 0 - 2 = -2 while rice ends
    // at 10 - 3 = 7.
    post("Sales", "S-3", "2025-05-07", {{cash_, 590}, {sales_, -500}, {cgst_, -45}, {sgst_, -45}},
         {{"hub_id", van_},
          {"movements", json::array({{{"item_id", rice_}, {"qty", -3}, {"value", -600}},
                                     {{"item_id", oil_}, {"qty", -2}, {"value", -300}}})}});
  }

  // The Authorization value of a new Staff user granted `screens`.
  std::string staffHeaders(const std::string& name, const json& screens) {
    // Staff users get only the listed screens. canDelete is off, and add and edit are on.
    const auto answer = call("POST", "/api/users",
                             {{"username", name}, {"password", "pw-1"}, {"role", "Staff"},
                              {"permissions", {{"canAdd", true}, {"canEdit", true}, {"canDelete", false},
                                               {"screens", screens}}}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    const auto headers = bearer(loginToken(1, name, "pw-1"));
    // bearer builds a header map whose first entry is the Authorization header. Only its value is
    // kept, so as() and raw clients can reuse it.
    return headers.begin()->second;
  }

  // Sends the request as the user whose Authorization value is given, instead of the fixture's
  // default session.
  json as(const std::string& authorization, const std::string& method, const std::string& path,
          const json& body = nullptr) {
    const httplib::Headers headers = {{"Authorization", authorization}};
    return call(method, path, body, &headers);
  }

  json daybook(const std::string& query) { return call("GET", "/api/reports/daybook?company_id=1&" + query); }
  json statement(const json& body) {
    json request = body;
    // Sending the company id as a string checks that the route accepts the text form as well as a
    // number.
    request["company_id"] = "1";  // the page sends the stored id as text
    return call("POST", "/api/reports/ledger", request);
  }

  // All ids stay 0 until SetUp fills them. van_ is set only by writeScenario, so tests that skip
  // the scenario must not use it.
  std::int64_t agarwal_ = 0, bharat_ = 0, sbi_ = 0, rent_ = 0, cash_ = 0, sales_ = 0, purchase_ = 0, cgst_ = 0,
               sgst_ = 0, rice_ = 0, oil_ = 0, van_ = 0;
};

TEST_F(Reports, HubListStartsWithTheDefaultHubAndTakesNewOnes) {
  auto hubs = list("/api/hubs/all/1");
  ASSERT_EQ(hubs.size(), 1u);
  // A fresh company already holds exactly one hub, id 1, marked default and active, with empty
  // address and manager.
  EXPECT_EQ(hubs[0], json({{"hub_id", 1}, {"hub_name", "Main Branch"}, {"hub_type", "Branch / Main Store"},
                           {"address", ""}, {"manager_name", ""}, {"is_active", true}, {"is_default", true}}));

  const auto van = createHub("Van 1");
  // Unlike createHub, this PUT carries every field. The test expects the name, manager and active
  // flag to come back as sent, except that the manager name comes back trimmed.
  const auto renamed = call("PUT", "/api/hubs/" + std::to_string(van),
                            {{"hub_id", van}, {"hub_name", "Van 2"}, {"hub_type", "Mobile Delivery Van"},
                             {"address", "Depot"}, {"manager_name", " Raju "}, {"is_active", false}});
  ASSERT_EQ(renamed["success"], true) << renamed.dump();
  EXPECT_EQ(renamed["message"], "Hub 'Van 2' updated.");
  hubs = list("/api/hubs/all/1");
  ASSERT_EQ(hubs.size(), 2u);
  EXPECT_EQ(hubs[1]["hub_name"], "Van 2");
  EXPECT_EQ(hubs[1]["manager_name"], "Raju");
  EXPECT_EQ(hubs[1]["is_active"], false);

  // The expected refusals are a blank name, a name differing from an existing one only in case, an
  // unknown id, and renaming the van onto Main Branch. A name clash is refused on update as well
  // as on create.
  const std::tuple<std::string, std::string, json, std::string> refused[] = {
      {"POST", "/api/hubs", {{"hub_name", "  "}}, "Hub / Godown Name is required."},
      {"POST", "/api/hubs", {{"hub_name", "main branch"}}, "A hub named 'main branch' already exists."},
      {"PUT", "/api/hubs/99", {{"hub_name", "Ghost"}}, "There is no hub with the id 99."},
      {"PUT", "/api/hubs/" + std::to_string(van), {{"hub_name", "Main Branch"}},
       "A hub named 'Main Branch' already exists."},
  };
  for (const auto& [method, path, body, message] : refused) {
    const auto answer = call(method, path, body);
    EXPECT_EQ(answer["success"], false) << path;
    EXPECT_EQ(answer["message"], message) << path;
  }
  // The refused requests must leave the hub list exactly as it stood after the rename.
  EXPECT_EQ(list("/api/hubs/all/1"), hubs);
}

TEST_F(Reports, DashboardFiguresComeFromThePostings) {
  writeScenario();
  const auto all = call("GET", "/api/dashboard/summary?company_id=1&from=2025-04-01&to=2026-03-31");
  ASSERT_EQ(all["success"], true) << all.dump();
  const auto& data = all["data"];
  EXPECT_EQ(data["totalSales"], 1400);  // 1,000 + 500 less the 100 returned; the cancelled sale not at all
  EXPECT_EQ(data["totalPurchase"], 2000);
  EXPECT_EQ(data["cashInHand"], 1040);  // 250 + 500 - 300 + 590
  // Bank is SBI's 5,000 opening, less the 1,500 payment, plus the 300 contra: 3,800.
  EXPECT_EQ(data["bankAccounts"], 3800);
  // Debtors: 1,000 opening - 250 (R-0) + 1,180 (S-1) - 500 (R-1) - 100 (CN-1) = 1,330. The
  // cancelled S-2 adds nothing.
  EXPECT_EQ(data["sundryDebtors"], 1330);
  // Creditors: 2,000 opening + 2,000 (P-1) - 1,500 (PY-1) + 800 (J-1) = 3,300 on the credit side.
  EXPECT_EQ(data["sundryCreditors"], 3300);
  // The trend always has twelve months from April to March, empty months included. May's 400 is
  // S-3's 500 less the 100 credit note.
  ASSERT_EQ(data["monthlyTrend"].size(), 12u);
  EXPECT_EQ(data["monthlyTrend"][0], json({{"month", "Apr"}, {"sales", 1000}, {"purchase", 2000}}));
  EXPECT_EQ(data["monthlyTrend"][1], json({{"month", "May"}, {"sales", 400}, {"purchase", 0}}));
  EXPECT_EQ(data["monthlyTrend"][11]["month"], "Mar");

  std::vector<std::string> recent;
  for (const auto& row : data["recentActivity"]) recent.push_back(row["vch_no"].get<std::string>());
  // Newest first by date. Only normal vouchers inside the period appear, so R-0, dated March, and
  // the cancelled S-2 are absent.
  EXPECT_EQ(recent, (std::vector<std::string>{"S-3", "C-1", "CN-1", "J-1", "PY-1", "R-1", "P-1", "S-1"}));
  // S-3 is the tenth voucher posted, so its unique id is VCH-10. With no party ledger, its party
  // is shown as the cash ledger that received the money.
  EXPECT_EQ(data["recentActivity"][0], json({{"date", "2025-05-07"}, {"type", "Sales"}, {"party", "Cash"},
                                             {"amount", 590}, {"vch_no", "S-3"}, {"unique_id", "VCH-10"}}));
  EXPECT_EQ(data["recentActivity"][2]["party"], "Agarwal Kirana");
  EXPECT_EQ(data["recentActivity"][2]["amount"], 100);

  // A hub counts its own vouchers; the default hub also those stamped with
  // none, and the ledger openings.
  const std::tuple<std::string, double, double, double, std::size_t> by_hub[] = {
      {std::to_string(van_), 500, 590, 0, 1},
      {"1", 900, 450, 3800, 7},
      {"ALL", 1400, 1040, 3800, 8},
  };
  // For hub 1: sales are 1,000 - 100 = 900, and cash is 250 + 500 - 300 = 450, since S-3's 590
  // belongs to the van. The bank's openings fall only to hub 1 and ALL.
  for (const auto& [hub, sales, cash, bank, recent_count] : by_hub) {
    const auto answer = call("GET", "/api/dashboard/summary?company_id=1&from=2025-04-01&to=2026-03-31&hub_id=" + hub);
    ASSERT_EQ(answer["success"], true) << hub << answer.dump();
    EXPECT_EQ(answer["data"]["totalSales"], sales) << hub;
    EXPECT_EQ(answer["data"]["cashInHand"], cash) << hub;
    EXPECT_EQ(answer["data"]["bankAccounts"], bank) << hub;
    EXPECT_EQ(answer["data"]["recentActivity"].size(), recent_count) << hub;
  }

  // Balances stand at the period's end: before May only April's vouchers.
  const auto april = call("GET", "/api/dashboard/summary?company_id=1&from=2025-04-01&to=2025-04-30")["data"];
  EXPECT_EQ(april["totalSales"], 1000);
  EXPECT_EQ(april["cashInHand"], 750);
  // April's creditors are the 2,000 opening plus P-1's 2,000. May's payment and journal are not
  // yet counted.
  EXPECT_EQ(april["sundryCreditors"], 4000);

  // The expected refusals are a month of 13, a reversed period, a non-numeric hub, and a hub id
  // that does not exist.
  const std::pair<std::string, std::string> refused[] = {
      {"from=2025-13-01&to=2026-03-31", "from must be a date like 2025-04-01."},
      {"from=2026-04-01&to=2025-03-31", "The period starts after it ends: 'from' must be on or before 'to'."},
      {"from=2025-04-01&to=2026-03-31&hub_id=Van", "hub_id must be a hub's number, or ALL for every hub."},
      {"from=2025-04-01&to=2026-03-31&hub_id=77", "There is no hub with the id 77."},
  };
  for (const auto& [query, message] : refused) {
    const auto answer = call("GET", "/api/dashboard/summary?company_id=1&" + query);
    EXPECT_EQ(answer["success"], false) << query;
    EXPECT_EQ(answer["message"], message) << query;
  }
}

TEST_F(Reports, DaybookListsEveryVoucherWithInwardOutwardAndTheCashAndBankOpening) {
  writeScenario();
  // The extra t parameter is not a report field. The test expects the day book to ignore it.
  const auto book = daybook("from=2025-04-01&to=2025-05-31&t=1734000000000");
  ASSERT_EQ(book["success"], true) << book.dump();
  // Opening: SBI's 5,000 opening and the 250 received in March.
  EXPECT_EQ(book["opening_balance"], 5250);
  EXPECT_EQ(book["balance_type"], "Dr");

  // (number, type, party shown, inward, outward)
  const std::tuple<std::string, std::string, std::string, double, double> expected[] = {
      {"S-1", "Sales", "Agarwal Kirana", 1180, 0},         // credit sale: the party's side
      {"P-1", "Purchase", "Bharat Suppliers", 0, 2000},
      {"R-1", "Receipt", "Agarwal Kirana", 500, 0},        // cash in
      {"PY-1", "Payment", "Bharat Suppliers", 0, 1500},    // bank out
      {"J-1", "Journal", "Shop Rent", 0, 800},             // the creditor credited
      {"CN-1", "Credit Note", "Agarwal Kirana", 0, 100},
      {"S-2", "Sales", "*** CANCELLED ***", 0, 0},
      {"C-1", "Contra", "SBI Current", 300, 300},          // both sides: the figure stays
      {"S-3", "Sales", "Cash", 590, 0},
  };
  const auto& entries = book["entries"];
  // All nine vouchers dated April and May are listed, including the cancelled one. R-0, dated
  // March, is not.
  ASSERT_EQ(entries.size(), std::size(expected));
  double inward = 0, outward = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [number, type, party, in, out] = expected[i];
    EXPECT_EQ(entries[i]["vch_no"], number);
    EXPECT_EQ(entries[i]["vch_type"], type) << number;
    EXPECT_EQ(entries[i]["party_name"], party) << number;
    EXPECT_EQ(entries[i]["inward"], in) << number;
    EXPECT_EQ(entries[i]["outward"], out) << number;
    // The unique id is always VCH- followed by the voucher's own id, so the two fields must agree.
    EXPECT_EQ(entries[i]["unique_id"], "VCH-" + std::to_string(entries[i]["voucher_id"].get<int>()));
    inward += in;
    outward += out;
  }
  EXPECT_EQ(entries[0]["narration"], "Diwali order");
  EXPECT_EQ(entries[0]["total_amount"], 1180);
  EXPECT_EQ(entries[6]["particulars"], "Agarwal Kirana");  // the cancelled voucher's party stays searchable
  EXPECT_EQ(entries[6]["total_amount"], 0);
  // The totals must equal the sums of the per-row figures, including both sides of the contra.
  EXPECT_EQ(book["total_inward"], inward);
  EXPECT_EQ(book["total_outward"], outward);
  // Here inward totals 2,570 and outward 4,700, so the closing figure is 5,250 + 2,570 - 4,700 =
  // 3,120 Dr.
  EXPECT_EQ(book["closing_balance"], 5250 + inward - outward);
  EXPECT_EQ(book["data"]["closing_type"], "Dr");

  // One hub: its vouchers only, and no openings of the company.
  const auto van = daybook("from=2025-04-01&to=2025-05-31&hub_id=" + std::to_string(van_));
  ASSERT_EQ(van["entries"].size(), 1u);
  EXPECT_EQ(van["entries"][0]["vch_no"], "S-3");
  EXPECT_EQ(van["opening_balance"], 0);
  // Hub 1 gets the eight vouchers stamped with no hub. ALL adds S-3 to make nine.
  EXPECT_EQ(daybook("from=2025-04-01&to=2025-05-31&hub_id=1")["entries"].size(), 8u);
  EXPECT_EQ(daybook("from=2025-04-01&to=2025-05-31&hub_id=ALL")["entries"].size(), 9u);

  // A later range opens with what the earlier one closed with.
  const auto june = daybook("from=2025-06-01&to=2025-06-30");
  EXPECT_EQ(june["entries"], json::array());
  // June opens at 4,840, which moves the cash and bank opening by the cash and bank flows. R-1 is
  // +500 and PY-1 is -1,500. The contra's two sides cancel, and S-3 is +590. Credit-side entries
  // such as S-1 and P-1 do not move it.
  EXPECT_EQ(june["opening_balance"], 5250 + 500 - 1500 + 300 - 300 + 590);

  // 31 April is refused even though it matches the date pattern, so the check is against the
  // calendar.
  EXPECT_EQ(daybook("from=2025-04-31&to=2025-05-31")["message"], "from must be a date like 2025-04-01.");
  EXPECT_EQ(daybook("from=2025-06-01&to=2025-05-31")["success"], false);
}

// Only the day book is gated by screen here. The same scenario and path are requested by a new
// Staff user for each case.
TEST_F(Reports, ScreenGatesRefuseStaffWithoutTheScreen) {
  writeScenario();
  const std::string path = "/api/reports/daybook?company_id=1&from=2025-04-01&to=2025-05-31";
  // (screens granted, day book status, whether amounts are shown)
  const std::tuple<json, int, bool> cases[] = {
      {json::array(), 403, false},
      {json::array({"StockSummary"}), 403, false},
      {json::array({"Sales"}), 200, false},  // numbering a new invoice needs the numbers only
      {json::array({"DaybookReport"}), 200, true},
      {json::array({"Registers"}), 200, true},
  };
  int n = 0;
  for (const auto& [screens, status, amounts] : cases) {
    // Each case needs a new username, because the counter makes the names staff1 to staff5.
    const auto token = staffHeaders("staff" + std::to_string(++n), screens);
    auto client = server_->client();
    const auto result = client.Get(path, {{"Authorization", token}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, status) << screens.dump();
    const auto answer = envelopeOf(result);
    // A refused request must carry the message and none of the report's data.
    if (status == 403) {
      EXPECT_EQ(answer["success"], false);
      EXPECT_EQ(answer["message"], "Your user has not been given this screen. Ask an Admin to grant it in Security Control.");
      EXPECT_FALSE(answer.contains("entries"));
      continue;
    }
    // With the Sales screen the list still holds all nine voucher numbers. Amounts, party names
    // and the opening are left out.
    ASSERT_EQ(answer["entries"].size(), 9u) << screens.dump();
    EXPECT_EQ(answer["entries"][0]["vch_no"], "S-1");
    EXPECT_EQ(answer["entries"][0].contains("inward"), amounts) << screens.dump();
    EXPECT_EQ(answer["entries"][0].contains("party_name"), amounts) << screens.dump();
    EXPECT_EQ(answer.contains("opening_balance"), amounts) << screens.dump();
  }

  // The dashboard, the ledger statement and the hub list are for every user;
  // hub changes need the ledger master.
  const auto clerk = staffHeaders("clerk", json::array({"Sales"}));
  EXPECT_EQ(as(clerk, "GET", "/api/dashboard/summary?company_id=1&from=2025-04-01&to=2026-03-31")["success"], true);
  EXPECT_EQ(as(clerk, "POST", "/api/reports/ledger", {{"company_id", 1}, {"party_name", "Cash"}})["success"], true);
  EXPECT_EQ(as(clerk, "GET", "/api/hubs/all/1")["success"], true);
  EXPECT_EQ(as(clerk, "GET", "/api/smart/business-alerts?company_id=1")["success"], true);
  // Sales alone does not allow creating a hub. The list stays at two: Main Branch and the
  // scenario's Van 1.
  const auto hub = as(clerk, "POST", "/api/hubs", {{"hub_name", "Godown 2"}});
  EXPECT_EQ(hub["success"], false);
  EXPECT_EQ(list("/api/hubs/all/1").size(), 2u);
  const auto keeper = staffHeaders("keeper", json::array({"LedgerMaster"}));
  // Holding the LedgerMaster screen is enough to create a hub.
  EXPECT_EQ(as(keeper, "POST", "/api/hubs", {{"hub_name", "Godown 2"}})["success"], true);
}

TEST_F(Reports, LedgerStatementsAgreeWithTheRawPostings) {
  writeScenario();
  // The party is found by name without regard to case. A null ledger_id makes the route use the
  // name.
  const auto agarwal = statement({{"party_name", "agarwal kirana"}, {"ledger_id", nullptr},
                                  {"from_date", "2025-04-01"}, {"to_date", "2025-05-31"}});
  ASSERT_EQ(agarwal["success"], true) << agarwal.dump();
  // (particulars, debit, credit, running balance)
  const std::tuple<std::string, double, double, std::string> expected[] = {
      {"Opening Balance", 750, 0, "750.00 Dr"},
      {"Sales Account", 1180, 0, "1,930.00 Dr"},
      {"Cash", 0, 500, "1,430.00 Dr"},
      {"Sales Account", 0, 100, "1,330.00 Dr"},
  };
  const auto& lines = agarwal["data"];
  ASSERT_EQ(lines.size(), std::size(expected)) << lines.dump();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& [particulars, dr, cr, running] = expected[i];
    EXPECT_EQ(lines[i]["particulars"], particulars) << i;
    EXPECT_EQ(lines[i]["dr"], dr) << i;
    EXPECT_EQ(lines[i]["cr"], cr) << i;
    EXPECT_EQ(lines[i]["running_balance"], running) << i;
  }
  EXPECT_EQ(lines[0]["opening_balance"], 750);
  EXPECT_EQ(lines[0]["balance_type"], "Dr");
  EXPECT_EQ(lines[1]["vch_no"], "S-1");
  EXPECT_EQ(lines[1]["narration"], "Diwali order");
  EXPECT_EQ(agarwal["closing_balance"], 1330);
  EXPECT_EQ(agarwal["closing_type"], "Dr");
  EXPECT_EQ(agarwal["party"]["gstin"], "23AAPFU0939F1Z3");
  EXPECT_EQ(agarwal["party"]["address"], "12 MG Road");
  EXPECT_EQ(agarwal["party"]["mobile_no"], "9876543210");
  EXPECT_EQ(agarwal["party"]["email"], "agarwal@example.com");

  // Every ledger's statement over the financial year against the postings of
  // normal vouchers read straight from the company file.
  auto db = tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
  const std::string from = "2025-04-01", to = "2026-03-31";
  for (const auto& ledger : list("/api/ledgers/all/1")) {
    const auto id = ledger["ledger_id"].get<std::int64_t>();
    // The opening is the ledger's own opening plus the sum of every normal voucher's postings
    // dated before the period. Amounts are in paise, with debit positive and credit negative.
    auto opening_query = db.prepare(
        "SELECT l.opening_balance_paise + COALESCE((SELECT SUM(p.amount_paise) FROM postings p JOIN vouchers v "
        "ON v.voucher_id = p.voucher_id WHERE p.ledger_id = l.ledger_id AND v.status = 'normal' AND v.date < ?2), 0) "
        "FROM ledgers l WHERE l.ledger_id = ?1");
    opening_query.bindAll(id, from);
    ASSERT_TRUE(opening_query.step());
    std::int64_t balance = opening_query.columnInt64(0);
    std::vector<std::pair<std::string, std::int64_t>> raw;  // voucher number, net amount
    // Grouping by voucher nets several postings to one ledger in a voucher into one figure,
    // matching the statement's one line per voucher. The order is by date, then by voucher id.
    auto lines_query = db.prepare(
        "SELECT v.vch_no, SUM(p.amount_paise) FROM postings p JOIN vouchers v ON v.voucher_id = p.voucher_id "
        "WHERE p.ledger_id = ?1 AND v.status = 'normal' AND v.date BETWEEN ?2 AND ?3 "
        "GROUP BY v.voucher_id ORDER BY v.date, v.voucher_id");
    lines_query.bindAll(id, from, to);
    while (lines_query.step()) raw.emplace_back(lines_query.columnText(0), lines_query.columnInt64(1));

    // The lookup is by id with an empty party name. The answer's first line is the opening, so
    // line i + 1 matches raw line i.
    const auto answer = statement({{"ledger_id", id}, {"party_name", ""}, {"from", from}, {"to", to}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
    const auto& got = answer["data"];
    ASSERT_EQ(got.size(), raw.size() + 1) << ledger["ledger_name"];
    // Here the balance is a signed rupee figure, so a credit opening compares as negative paise.
    // Agarwal's opening of 750 Dr is 75000.
    EXPECT_EQ(paiseOf(got[0]["balance"]), balance) << ledger["ledger_name"];
    for (std::size_t i = 0; i < raw.size(); ++i) {
      balance += raw[i].second;
      const auto& line = got[i + 1];
      EXPECT_EQ(line["vch_no"], raw[i].first);
      // dr minus cr must give the same signed net as the postings. For example, C-1 on Cash is 0 -
      // 300 = -300 rupees, or -30000 paise.
      EXPECT_EQ(paiseOf(line["dr"]) - paiseOf(line["cr"]), raw[i].second) << ledger["ledger_name"];
      EXPECT_EQ(paiseOf(line["balance"]), balance) << ledger["ledger_name"];
    }
    // The closing figure is unsigned, and the type carries the side. A negative running total is
    // Cr, and zero or above is Dr.
    EXPECT_EQ(paiseOf(answer["closing_balance"]), std::llabs(balance)) << ledger["ledger_name"];
    EXPECT_EQ(answer["closing_type"], balance < 0 ? "Cr" : "Dr") << ledger["ledger_name"];
  }

  // The expected refusals are an unknown name, no party at all, and a date not in year-month-day
  // form.
  const std::pair<json, std::string> refused[] = {
      {{{"party_name", "Nobody & Co"}}, "No ledger named 'Nobody & Co' was found. Choose a party from the list."},
      {{{"party_name", ""}, {"ledger_id", nullptr}}, "Please select a Party!"},
      {{{"party_name", "Cash"}, {"from_date", "4/15/2025x"}}, "from_date must be a date like 2025-04-01."},
  };
  for (const auto& [body, message] : refused) {
    const auto answer = statement(body);
    EXPECT_EQ(answer["success"], false) << body.dump();
    EXPECT_EQ(answer["message"], message) << body.dump();
  }
}

TEST_F(Reports, AlertsComeFromTheBooks) {
  writeScenario();
  // Returns the first alert with the given id, or a null JSON value when none matches. The tests
  // read absence as is_null.
  const auto named_alert = [](const json& alerts, const std::string& id) {
    for (const auto& alert : alerts) {
      if (alert["id"] == id) return alert;
    }
    return json();
  };
  auto alerts = call("GET", "/api/smart/business-alerts?company_id=1");
  ASSERT_EQ(alerts["success"], true) << alerts.dump();
  for (const auto& alert : alerts["data"]) {
    for (const char* field : {"id", "type", "icon", "title", "msg"}) EXPECT_TRUE(alert.contains(field)) << alert.dump();
  }
  const auto stock = named_alert(alerts["data"], "stock-out");
  // The list holds only goods at zero or below. Basmati Rice at 7 and the Delivery Charges service
  // are absent.
  EXPECT_EQ(stock["type"], "Critical");  // Mustard Oil went below zero
  EXPECT_EQ(stock["itemsList"], json::array({{{"item_name", "Mustard Oil"}, {"current_stock", -2}},
                                             {{"item_name", "Sugar"}, {"current_stock", 0}}}));
  // S-1 (5 April, 30 credit days) still has 680 to collect.
  const auto overdue = named_alert(alerts["data"], "overdue-receivables");
  ASSERT_FALSE(overdue.is_null()) << alerts.dump();
  // find returns npos only when the text is missing, so this checks that the text appears anywhere
  // in the message.
  EXPECT_NE(overdue["msg"].get<std::string>().find("1 bill of 1 party past the credit days: ₹ 680.00"),
            std::string::npos)
      << overdue.dump();
  // Cash stands at 1,040 Dr before PY-2, so the negative-cash alert is absent.
  EXPECT_TRUE(named_alert(alerts["data"], "negative-cash").is_null());

  // Paying out more cash than came in makes the cash balance negative.
  post("Payment", "PY-2", "2025-06-01", {{bharat_, 2000}, {cash_, -2000}});
  alerts = call("GET", "/api/smart/business-alerts?company_id=1");
  const auto cash = named_alert(alerts["data"], "negative-cash");
  EXPECT_EQ(cash["type"], "Critical");
  // Cash falls from 1,040 to 1,040 - 2,000 = -960, shown as 960.00 Cr. rfind from position 0
  // returns 0 only when the message starts with this text.
  EXPECT_EQ(cash["msg"].get<std::string>().rfind("Cash shows ₹ 960.00 Cr.", 0), 0u) << cash.dump();
}

TEST_F(Reports, EmptyBooksAnswerZerosAndNoEntries) {
  const auto summary = call("GET", "/api/dashboard/summary?company_id=1&from=2025-04-01&to=2026-03-31");
  ASSERT_EQ(summary["success"], true);
  EXPECT_EQ(summary["data"]["totalSales"], 0);
  EXPECT_EQ(summary["data"]["recentActivity"], json::array());
  const auto book = daybook("from=2025-04-01&to=2026-03-31");
  EXPECT_EQ(book["entries"], json::array());
  // Even with no vouchers, the day book opening holds the bank ledger's opening. Cash has none.
  EXPECT_EQ(book["opening_balance"], 5000);  // the bank's opening
  EXPECT_EQ(book["balance_type"], "Dr");
  const auto cash = statement({{"party_name", "Cash"}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}});
  ASSERT_EQ(cash["data"].size(), 1u);
  // An empty ledger still yields its opening line, and a zero balance is labelled Dr.
  EXPECT_EQ(cash["data"][0]["running_balance"], "0.00 Dr");
}
