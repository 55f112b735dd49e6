// Trading documents through the real server: saving with the server's own
// tax arithmetic, loading, printing, altering, cancelling, deleting, the
// refusals that write nothing, a crash in the middle of many saves, and the
// rate a new line starts from.

#include <signal.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>
#include <tuple>

#include "api_masters_support.hpp"
#include "books_auditor.hpp"
#include "store/sqlite.hpp"

namespace api_test {
namespace {

using nlohmann::json;
using tavrello::store::Database;
using tavrello::store::OpenMode;

json goodsLine(const std::string& name, double qty, double rate, double discount, double gst) {
  return {{"item_name", name}, {"description", ""}, {"qty", qty},           {"unit", "Nos"},
          {"rate", rate},      {"tax_percent", gst}, {"total", qty * rate}, {"discount_percent", discount}};
}

json ledgerLine(const std::string& name, double amount, double gst, bool rcm = false) {
  return {{"item_name", name}, {"qty", 1}, {"unit", "L/S"}, {"rate", amount}, {"tax_percent", gst},
          {"total", amount},   {"is_rcm", rcm ? 1 : 0}};
}

// Fixture for every test below. It builds on the masters fixture's running server and company,
// adding parties in two states, income and expense ledgers, and two items. It keeps the ledger and
// item ids that the rate lookups send by id.
class InvoicesApiTest : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    // Keeps the buyer's id for get-item-rate calls. Its state matches the supplier's, so the sales
    // and notes tests that expect CGST and SGST use this party.
    local_buyer_ = createLedger({{"ledger_name", "Local Buyer"}, {"group_name", "Sundry Debtors"},
                                 {"state", "Madhya Pradesh"}, {"credit_limit", 30}});
    // The party from another state, whose sales post IGST in the tests that use it.
    createLedger({{"ledger_name", "Gujarat Buyer"}, {"group_name", "Sundry Debtors"}, {"state", "Gujarat"}});
    supplier_ = createLedger({{"ledger_name", "Supplier Co"}, {"group_name", "Sundry Creditors"},
                              {"state", "Madhya Pradesh"}});
    // Freight has no rate of its own, so in the worked example it is spread over the goods lines
    // rather than taxed as a line.
    createLedger({{"ledger_name", "Freight Charges"}, {"group_name", "Indirect Incomes"}});
    // Packing carries its own 18% rate and is taxed as a separate line in the worked example.
    createLedger({{"ledger_name", "Packing Charges"}, {"group_name", "Indirect Incomes"}, {"gst_rate", 18}});
    // Used as a reverse-charge line on a purchase, where its 5% tax is owed by the buyer rather
    // than paid to the supplier.
    createLedger({{"ledger_name", "Transport RCM"}, {"group_name", "Indirect Expenses"}, {"gst_rate", 5}});
    createLedger({{"ledger_name", "Trade Discount"}, {"group_name", "Indirect Expenses"}});
    // The 120 and 80 given here are the figures the rate lookup later returns for a buyer and a
    // supplier, before any sale or price list exists.
    item_a_ = createItem({{"item_name", "Item A"}, {"gst_rate", 18}, {"opening_value", 120}, {"purchase_price", 80}});
    createItem({{"item_name", "Item B"}, {"gst_rate", 5}});
  }

  // Every direct read of the books goes to this company file inside the fixture's data directory.
  std::filesystem::path companyFile() const { return data_dir_ / "Company_1.db"; }

  // Builds a complete save body with a blank number (so the server assigns one), no ledger id (so
  // the party is found by name), and a fixed date. `total` is sent as given; the server checks it
  // against its own arithmetic.
  json invoice(const std::string& type, const std::string& party, const json& items, double total,
               const json& overrides = json::object()) {
    json body = {{"company_id", 1},        {"hub_id", 1},         {"vch_type", type},
                 {"vch_no", ""},           {"party_name", party}, {"ledger_id", nullptr},
                 {"vendor_bill_no", ""},   {"gst_no", ""},        {"total_amount", total},
                 {"voucher_date", "2025-05-10"}, {"items", items}, {"narration", "test"},
                 {"eway_bill_no", ""},     {"edit_vch_no", nullptr}};
    // update() replaces whole top-level keys. An override of items or hub_id swaps the entire
    // value rather than merging into it.
    body.update(overrides);
    return body;
  }

  // Every invoice type, including purchases, notes and rejections, is saved through this one sales
  // route. The type travels in vch_type.
  json save(const json& body) { return call("POST", "/api/vouchers/sales", body); }

  // Ledger name -> signed paise of one voucher, straight from the file.
  std::map<std::string, std::int64_t> postingsOf(const std::string& unique_id) {
    // Opens the file read-only on each call, so the result reflects what the server has committed,
    // not anything a test still holds open.
    auto db = Database::open(companyFile(), OpenMode::ReadOnly);
    auto query = db.prepare(
        "SELECT l.name, SUM(p.amount_paise) FROM postings p JOIN ledgers l ON l.ledger_id = p.ledger_id "
        "WHERE p.voucher_id = ?1 GROUP BY l.name");
    // The unique id has a four-character prefix before the numeric voucher id. std::stoll throws
    // if what follows is not a number.
    query.bindAll(static_cast<std::int64_t>(std::stoll(unique_id.substr(4))));
    std::map<std::string, std::int64_t> postings;
    while (query.step()) postings[query.columnText(0)] = query.columnInt64(1);
    return postings;
  }

  // Returns the first column of the first row, or -1 when the query yields no row, so a missing
  // row never reads as zero.
  std::int64_t scalar(const std::string& sql) {
    auto db = Database::open(companyFile(), OpenMode::ReadOnly);
    auto query = db.prepare(sql);
    return query.step() ? query.columnInt64(0) : -1;
  }

  // Runs the shared audit over the whole company file. An empty list of problems means the books
  // agree with themselves; otherwise the problems are printed.
  void expectBooksConsistent() {
    const auto problems = books_audit::auditCompanyFile(companyFile());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }

  // Stamps the company id onto the settings record and aborts the test if the server refuses it.
  void setSettings(const json& record) {
    json body = record;
    body["company_id"] = 1;
    ASSERT_EQ(call("POST", "/api/settings", body)["success"], true);
  }

  // Zero until SetUp fills them with the ids the server returned.
  std::int64_t local_buyer_ = 0, supplier_ = 0, item_a_ = 0;
};

// The worked example: two goods lines, freight spread over them, packing
// taxed on its own.
json workedExampleLines() {
  // Worked figures: Item A is 10×100 less 10% = 900, and Item B is 2×250 = 500. Freight of 140
  // splits 900:500 into 90 and 50, giving taxable values of 990 and 550. Tax is 178.20 + 27.50 +
  // 18 on packing = 223.70, over a taxable 1640, for 1863.70.
  return json::array({goodsLine("Item A", 10, 100, 10, 18), goodsLine("Item B", 2, 250, 0, 5),
                      ledgerLine("Freight Charges", 140, 0), ledgerLine("Packing Charges", 100, 18)});
}

// One parameter set for the worked example: the party, whether auto round-off is on, the total the
// client sends, and the exact paise expected per ledger.
struct WorkedCase {
  std::string name;
  std::string party;
  bool auto_round_off;
  double total;
  std::map<std::string, std::int64_t> postings;
};

class WorkedExampleTest : public InvoicesApiTest, public ::testing::WithParamInterface<WorkedCase> {};

// Saves, then checks that the exact postings match, that the voucher reloads by id and by number,
// and that the print data carries the same figures.
TEST_P(WorkedExampleTest, PostsBalancedEntriesToThePaisa) {
  const auto& c = GetParam();
  // With round-off on, the sent total of 1864.00 is accepted and the 30 paise difference goes to
  // Round Off. With it off, the exact 1863.70 must be sent.
  setSettings({{"enableAutoRoundOff", c.auto_round_off}});
  const auto answer = save(invoice("Sales", c.party, workedExampleLines(), c.total));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_FALSE(answer["vch_no"].get<std::string>().empty());
  const auto unique_id = answer["unique_id"].get<std::string>();
  // Debits are positive and credits negative. In each expected map the values sum to zero.
  EXPECT_EQ(postingsOf(unique_id), c.postings);

  const auto loaded = call("GET", "/api/vouchers/" + unique_id + "?type=Sales&company_id=1");
  ASSERT_EQ(loaded["success"], true) << loaded.dump();
  const auto& data = loaded["data"];
  EXPECT_EQ(data["vch_no"], answer["vch_no"]);
  EXPECT_EQ(data["party_name"], c.party);
  EXPECT_EQ(data["total_amount"], c.total);
  ASSERT_EQ(data["items"].size(), 4u);
  // The taxable value includes the freight share: 900 after discount plus 90 of the 140 freight.
  EXPECT_EQ(data["items"][0]["taxable"], 990.0);
  // The discount comes back as the 10 that was sent.
  EXPECT_EQ(data["items"][0]["discount"], 10.0);
  // Item B's 500 plus its 50 share of freight.
  EXPECT_EQ(data["items"][1]["taxable"], 550.0);
  EXPECT_EQ(data["items"][2]["unit"], "L/S");
  EXPECT_EQ(data["items"][3]["tax_percent"], 18.0);
  EXPECT_EQ(data["narration"], "test");

  // By number too, and the print data.
  const auto by_number = call("GET", "/api/vouchers/" + data["vch_no"].get<std::string>() + "?type=Sales");
  EXPECT_EQ(by_number["data"]["unique_id"], unique_id);
  const auto print = call("GET", "/api/invoice/print/" + data["vch_no"].get<std::string>() + "?type=Sales&company_id=1");
  ASSERT_EQ(print["success"], true) << print.dump();
  EXPECT_EQ(print["invoice"]["ledger_name"], c.party);
  // 990 + 550 + 100. Freight adds no taxable value of its own beyond what it added to the goods
  // lines.
  EXPECT_EQ(print["invoice"]["taxable_value"], 1640.0);
  // 178.20 on Item A, 27.50 on Item B and 18 on packing.
  EXPECT_EQ(print["invoice"]["tax_amount"], 223.70);
  EXPECT_EQ(print["invoice"]["companyInfo"]["company_name"], "Sharma Traders");
  EXPECT_EQ(print["items"].size(), 4u);
  expectBooksConsistent();
}

// Each case is named after its param.name, so a failure reports which supply it was.
INSTANTIATE_TEST_SUITE_P(
    Supplies, WorkedExampleTest,
    ::testing::Values(WorkedCase{"LocalRoundedTotal",
                                 "Local Buyer",
                                 true,
                                 1864.00,
                                 {{"Local Buyer", 186400},
                                  {"Sales Account", -140000},
                                  {"Freight Charges", -14000},
                                  {"Packing Charges", -10000},
                                  {"Output CGST", -11185},
                                  {"Output SGST", -11185},
                                  {"Round Off", -30}}},
                      WorkedCase{"InterstateExactTotal",
                                 "Gujarat Buyer",
                                 false,
                                 1863.70,
                                 {{"Gujarat Buyer", 186370},
                                  {"Sales Account", -140000},
                                  {"Freight Charges", -14000},
                                  {"Packing Charges", -10000},
                                  {"Output IGST", -22370}}}),
    [](const auto& info) { return info.param.name; });

// Exports and supplies to SEZ units are interstate whatever the states: the
// books take IGST, the voucher keeps the place of supply the GST returns
// report, and the print shows IGST, even for an export at a nil rate.
TEST_F(InvoicesApiTest, ExportsAndSezSuppliesAreInterstate) {
  // A debtor with a country set and no state, used as the export party.
  createLedger({{"ledger_name", "Gulf Traders"}, {"group_name", "Sundry Debtors"},
                {"country", "United Arab Emirates"}});
  // Same state as the company's local buyer, but registered as SEZ. That alone must make the sale
  // interstate.
  createLedger({{"ledger_name", "Pithampur SEZ Unit"}, {"group_name", "Sundry Debtors"},
                {"state", "Madhya Pradesh"}, {"registration_type", "Regular - SEZ"}});
  // Each row gives the party, the line's rate, the place-of-supply code the voucher must keep,
  // whether the print treats it as local, and the exact postings.
  const struct {
    const char* party;
    double gst;
    const char* place;
    bool local;
    std::map<std::string, std::int64_t> postings;
  } cases[] = {
      {"Gulf Traders", 18, "96", false,
       {{"Gulf Traders", 118000}, {"Sales Account", -100000}, {"Output IGST", -18000}}},
      {"Pithampur SEZ Unit", 18, "23", false,
       {{"Pithampur SEZ Unit", 118000}, {"Sales Account", -100000}, {"Output IGST", -18000}}},
      {"Gulf Traders", 0, "96", false, {{"Gulf Traders", 100000}, {"Sales Account", -100000}}},
      // The same sale at home, for contrast.
      {"Local Buyer", 18, "23", true,
       {{"Local Buyer", 118000}, {"Sales Account", -100000}, {"Output CGST", -9000}, {"Output SGST", -9000}}},
      {"Local Buyer", 0, "23", true, {{"Local Buyer", 100000}, {"Sales Account", -100000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.party) + " at " + std::to_string(c.gst));
    // One line of 1000 at the given rate, so the total is 1000 + 10×rate. That is 1180 at 18% and
    // 1000 at nil.
    const auto answer =
        save(invoice("Sales", c.party, json::array({goodsLine("Item A", 1, 1000, 0, c.gst)}), 1000 + 10 * c.gst));
    ASSERT_EQ(answer["success"], true) << answer.dump();
    const auto unique_id = answer["unique_id"].get<std::string>();
    // At a nil rate no tax ledger appears at all: only the party and Sales Account.
    EXPECT_EQ(postingsOf(unique_id), c.postings);
    EXPECT_EQ(call("GET", "/api/vouchers/" + unique_id + "?type=Sales")["data"]["place_of_supply"], c.place);
    const auto print =
        call("GET", "/api/invoice/print/" + answer["vch_no"].get<std::string>() + "?type=Sales&company_id=1");
    ASSERT_EQ(print["success"], true) << print.dump();
    // The print's is_local follows the same decision as the postings, not the party's state alone.
    EXPECT_EQ(print["invoice"]["is_local"], c.local);
  }
  expectBooksConsistent();
}

TEST_F(InvoicesApiTest, ReverseChargeAndNegativeLinesOnAPurchase) {
  // One goods line at 18%, a reverse-charge expense line at 5%, and a negative ledger line at 18%
  // that reduces both the value and the tax.
  const auto lines = json::array({goodsLine("Item A", 1, 1000, 0, 18), ledgerLine("Transport RCM", 500, 5, true),
                                  ledgerLine("Trade Discount", -100, 18)});
  // 1000 + 500 − 100 + 180 − 18 = 1562. The 25 of reverse-charge tax is not in the supplier's
  // total.
  const auto answer = save(invoice("Purchase", "Supplier Co", lines, 1562, {{"vendor_bill_no", "SUP-77"}}));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  // Reverse charge: the tax is owed by us (output) and claimed (input);
  // the supplier is paid only the value.
  const std::map<std::string, std::int64_t> expected = {
      {"Supplier Co", -156200},  {"Purchase Account", 100000}, {"Transport RCM", 50000},
      {"Trade Discount", -10000}, {"Input CGST", 8100 + 1250},  {"Input SGST", 8100 + 1250},
      {"Output CGST", -1250},     {"Output SGST", -1250}};
  // Uses the server's unique id directly, as postingsOf takes it.
  EXPECT_EQ(postingsOf(answer["unique_id"]), expected);
  const auto loaded = call("GET", "/api/vouchers/" + answer["unique_id"].get<std::string>() + "?type=Purchase");
  EXPECT_EQ(loaded["data"]["vendor_bill_no"], "SUP-77");  // header fields come back from extra
  EXPECT_EQ(loaded["data"]["items"][1]["is_rcm"], 1);
  // A negative line keeps its sign when it reloads.
  EXPECT_EQ(loaded["data"]["items"][2]["total"], -100.0);
  expectBooksConsistent();
}

TEST_F(InvoicesApiTest, NotesAndRejectionsPostInTheirOwnDirections) {
  // Each note type with the party and stock directions it must post. Stock direction is +1 when
  // goods come back in.
  struct Case {
    std::string type, party;
    std::int64_t party_sign, stock_sign;
    std::string goods_ledger, tax_ledger;
  };
  const Case cases[] = {{"Credit Note", "Local Buyer", -1, +1, "Sales Account", "Output CGST"},
                        {"Debit Note", "Supplier Co", +1, -1, "Purchase Account", "Input CGST"},
                        {"Rejection In", "Local Buyer", -1, +1, "Sales Account", "Output CGST"},
                        {"Rejection Out", "Supplier Co", +1, -1, "Purchase Account", "Input CGST"}};
  for (const auto& c : cases) {
    // 2×50 = 100 at 18% gives 18 of tax, so 118. CGST is 9, which is 900 paise.
    const auto answer = save(invoice(c.type, c.party, json::array({goodsLine("Item A", 2, 50, 0, 18)}), 118));
    ASSERT_EQ(answer["success"], true) << c.type << answer.dump();
    const auto postings = postingsOf(answer["unique_id"]);
    // Party, goods ledger and tax ledger all flip together. The goods and tax ledgers always sit
    // opposite the party.
    EXPECT_EQ(postings.at(c.party), c.party_sign * 11800) << c.type;
    EXPECT_EQ(postings.at(c.goods_ledger), -c.party_sign * 10000) << c.type;
    EXPECT_EQ(postings.at(c.tax_ledger), -c.party_sign * 900) << c.type;
    const auto id = answer["unique_id"].get<std::string>().substr(4);
    // Two units are 2000 in thousandths, with the sign set by the note's direction.
    EXPECT_EQ(scalar("SELECT qty_milli FROM stock_movements WHERE voucher_id = " + id), c.stock_sign * 2000) << c.type;
  }
  expectBooksConsistent();
}

TEST_F(InvoicesApiTest, StockMovesAtTheVouchersHub) {
  {
    // Writes a second hub straight into the file. The handle closes at the end of the block,
    // before the server writes again.
    auto db = Database::open(companyFile(), OpenMode::ReadWrite);
    db.exec("INSERT INTO hubs (hub_id, name, hub_type) VALUES (2, 'Ujjain Godown', 'Godown')");
  }
  // hub_id is sent here as text and in the sale below as a number. Both must land at hub 2.
  const auto bought =
      save(invoice("Purchase", "Supplier Co", json::array({goodsLine("Item A", 10, 80, 0, 18)}), 944, {{"hub_id", "2"}}));
  ASSERT_EQ(bought["success"], true) << bought.dump();
  const auto sold =
      save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 4, 120, 0, 18)}), 566.40, {{"hub_id", 2}}));
  ASSERT_EQ(sold["success"], true) << sold.dump();
  const auto stockAt = [&](int hub) {
    return scalar("SELECT COALESCE(SUM(qty_milli), 0) FROM item_day_totals WHERE item_id = " +
                  std::to_string(item_a_) + " AND hub_id = " + std::to_string(hub));
  };
  // 10 bought less 4 sold = 6 units, or 6000 in thousandths, all at hub 2. Hub 1 sees none of it.
  EXPECT_EQ(stockAt(2), 6000);
  EXPECT_EQ(stockAt(1), 0);
  // The item listing's current stock agrees with the day totals.
  EXPECT_EQ(named(list("/api/items/all/1"), "item_name", "Item A")["current_stock"], 6);
  expectBooksConsistent();
}

TEST_F(InvoicesApiTest, AlterCancelDeleteAndTheEditLog) {
  const auto first = save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118));
  ASSERT_EQ(first["success"], true) << first.dump();
  const auto unique_id = first["unique_id"].get<std::string>();
  const auto vch_no = first["vch_no"].get<std::string>();

  // Alteration: same voucher, same number, everything else replaced.
  const auto altered = save(invoice("Sales", "Gujarat Buyer", json::array({goodsLine("Item B", 3, 100, 0, 5)}), 315,
                                    {{"vch_no", vch_no}, {"edit_vch_no", unique_id}}));
  ASSERT_EQ(altered["success"], true) << altered.dump();
  EXPECT_EQ(altered["unique_id"], unique_id);
  EXPECT_EQ(altered["vch_no"], vch_no);
  // Only the new figures remain. Item B 3×100 at 5% to the other-state party gives 300 + 15 IGST.
  EXPECT_EQ(postingsOf(unique_id), (std::map<std::string, std::int64_t>{
                                       {"Gujarat Buyer", 31500}, {"Sales Account", -30000}, {"Output IGST", -1500}}));
  // Alteration must not leave a second voucher row.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers"), 1);

  // Cancel: rows and number kept, out of the balances.
  const auto cancelled = call("POST", "/api/vouchers/cancel", {{"vch_no", vch_no}, {"vch_type", "Sales"}, {"company_id", 1}});
  ASSERT_EQ(cancelled["success"], true) << cancelled.dump();
  EXPECT_EQ(call("GET", "/api/vouchers/" + unique_id + "?type=Sales")["data"]["status"], "cancelled");
  // The three posting rows stay in the file after cancelling.
  EXPECT_EQ(postingsOf(unique_id).size(), 3u);
  // The day totals drop the cancelled voucher, so no ledger shows a non-zero amount.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger_day_totals WHERE amount_paise <> 0"), 0);  // nothing counts
  // A second cancel of the same voucher is refused.
  EXPECT_EQ(call("POST", "/api/vouchers/cancel", {{"vch_no", unique_id}, {"vch_type", "Sales"}, {"company_id", 1}})["success"],
            false);
  const auto next = save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118));
  EXPECT_NE(next["vch_no"], vch_no);  // the cancelled number stays taken
  expectBooksConsistent();

  // Delete: gone, with everything stored beside it.
  const auto removed = call("DELETE", "/api/vouchers/" + unique_id + "?type=Sales&company_id=1");
  ASSERT_EQ(removed["success"], true) << removed.dump();
  EXPECT_EQ(call("GET", "/api/vouchers/" + unique_id + "?type=Sales")["success"], false);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM postings WHERE voucher_id = " + unique_id.substr(4)), 0);

  const auto id = unique_id.substr(4);
  // Each of the four changes leaves exactly one edit-log row for this voucher, under the fixture's
  // user.
  for (const char* action : {"create", "alter", "cancel", "delete"}) {
    EXPECT_EQ(scalar(std::string("SELECT COUNT(*) FROM edit_log WHERE entity_id = ") + id + " AND action = '" + action +
                     "' AND username = 'asha'"),
              1)
        << action;
  }
  expectBooksConsistent();
}

TEST_F(InvoicesApiTest, NumbersAreNotReused) {
  // Fixes a number containing slashes, to test both path encoding and duplicate detection.
  const auto body = invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118,
                            {{"vch_no", "INV/7/25-26"}});
  const auto first = save(body);
  ASSERT_EQ(first["success"], true) << first.dump();
  // Slashes are sent as %2F so the number stays one path segment.
  const auto by_path = call("GET", "/api/vouchers/INV%2F7%2F25-26?type=Sales&company_id=1");
  EXPECT_EQ(by_path["data"]["unique_id"], first["unique_id"]);
  // The exact number and a lower-case copy are both refused, so the duplicate check ignores letter
  // case.
  for (const auto& number : {"INV/7/25-26", "inv/7/25-26"}) {
    auto again = body;
    again["vch_no"] = number;
    const auto answer = save(again);  // a retried save, or a typed duplicate
    EXPECT_EQ(answer["success"], false) << number;
    EXPECT_NE(answer["message"].get<std::string>().find("already exists"), std::string::npos);
  }
  auto next_year = body;
  // A date a year later falls in the next financial year, where the same number is free again.
  next_year["voucher_date"] = "2026-05-10";
  EXPECT_EQ(save(next_year)["success"], true);  // numbering restarts each financial year
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers"), 2);
}

// The arithmetic cases the entry screen's tests read as well: each invoice
// the screen computes is saved with the screen's total, and the server books
// the same figures, line by line, without a paisa of round-off.
TEST_F(InvoicesApiTest, SavesEveryInvoiceOfTheSharedCasesAtTheScreensTotal) {
  // The cases file is shared with the entry screen's tests. Each case holds the typed lines and
  // the expected figures in paise.
  std::ifstream file(TAVRELLO_TESTDATA_DIR "/invoice_arithmetic.json");
  const auto cases = json::parse(file)["cases"];
  // Guards against an empty or truncated file that would make the loop check nothing.
  ASSERT_GT(cases.size(), 10u);
  createItem({{"item_name", "Case Item"}, {"gst_rate", 18}});
  for (const auto& c : cases) {
    const auto name = c["name"].get<std::string>();
    SCOPED_TRACE(name);
    json lines = json::array();
    for (const auto& item : c["items"]) {
      // As the screen sends a line: the typed figures as they are.
      lines.push_back({{"item_name", "Case Item"}, {"description", ""}, {"qty", item["qty"]}, {"unit", "Nos"},
                       {"rate", item["rate"]}, {"tax_percent", item["gst"]}, {"total", 0},
                       {"discount_percent", item["discount"]}});
    }
    for (const auto& entry : c["ledgers"]) {
      lines.push_back({{"item_name", entry["ledger"]}, {"qty", 1}, {"unit", "L/S"}, {"rate", entry["amount"]},
                       {"tax_percent", entry["gst"]}, {"total", entry["amount"]},
                       {"is_rcm", entry.value("rcm", false) ? 1 : 0}});
    }
    const auto& expect = c["expect"];
    // Expected totals are stored in paise. For example, 186370 is sent as 1863.70.
    const double total = expect["total"].get<std::int64_t>() / 100.0;
    const auto party = c["local"].get<bool>() ? "Local Buyer" : "Gujarat Buyer";
    const auto answer = save(invoice("Sales", party, lines, total));
    ASSERT_EQ(answer["success"], true) << answer.dump();

    const auto postings = postingsOf(answer["unique_id"]);
    // Returns 0 for a ledger with no posting, so an absent tax ledger compares equal to an
    // expected zero.
    const auto posted = [&](const char* ledger) {
      const auto found = postings.find(ledger);
      return found == postings.end() ? std::int64_t{0} : found->second;
    };
    EXPECT_EQ(posted(party), expect["total"].get<std::int64_t>());
    EXPECT_EQ(-posted("Output CGST"), expect["cgst"].get<std::int64_t>());
    EXPECT_EQ(-posted("Output SGST"), expect["sgst"].get<std::int64_t>());
    EXPECT_EQ(-posted("Output IGST"), expect["igst"].get<std::int64_t>());
    // The screen's total must match the server's exactly, so nothing goes to round-off.
    EXPECT_EQ(posted("Round Off"), 0);

    const auto loaded = call("GET", "/api/vouchers/" + answer["unique_id"].get<std::string>() + "?type=Sales");
    const auto& items = loaded["data"]["items"];
    // Reloaded lines come back goods first, then ledger lines, in the order sent.
    ASSERT_EQ(items.size(), expect["items"].size() + expect["ledgers"].size());
    std::int64_t goods = 0;
    for (std::size_t i = 0; i < expect["items"].size(); ++i) {
      const auto& line = expect["items"][i];
      const auto& sent = c["items"][i];
      goods += line["amount"].get<std::int64_t>();
      // Reloaded amounts are rupees as doubles. llround of ×100 turns them back into paise for an
      // exact comparison.
      EXPECT_EQ(std::llround(items[i]["total"].get<double>() * 100), line["amount"]) << "item " << i;
      EXPECT_EQ(std::llround(items[i]["taxable"].get<double>() * 100), line["taxable"]) << "item " << i;
      EXPECT_EQ(std::llround(items[i]["cgst"].get<double>() * 100), line["cgst"]) << "item " << i;
      EXPECT_EQ(std::llround(items[i]["igst"].get<double>() * 100), line["igst"]) << "item " << i;
      // The figures come back as read (to six decimals), so an alteration reopens the same amounts.
      const auto same = [](const json& back, const json& sent_figure) {
        // A sent figure may be a JSON string or a number. Either is turned into text and parsed,
        // and an empty string counts as 0.
        const auto text = sent_figure.is_string() ? sent_figure.get<std::string>() : sent_figure.dump();
        // 5.01e-7 allows half a unit in the sixth decimal, plus slack for double rounding.
        return std::fabs(back.get<double>() - (text.empty() ? 0.0 : std::stod(text))) <= 5.01e-7;
      };
      EXPECT_TRUE(same(items[i]["qty"], sent["qty"])) << items[i].dump();
      EXPECT_TRUE(same(items[i]["rate"], sent["rate"])) << items[i].dump();
      EXPECT_TRUE(same(items[i]["discount"], sent["discount"])) << items[i].dump();
    }
    // Sales Account holds the sum of the goods lines' amounts, as the screen computed them.
    EXPECT_EQ(-posted("Sales Account"), goods);
  }
  expectBooksConsistent();
}

// Numbers are unique within a type and period across every branch, so the
// day book the entry screens number from is read without a hub: it holds
// the other branches' numbers too, and the proposal it gives is free.
TEST_F(InvoicesApiTest, NumbersAreSharedByEveryBranch) {
  // Creates a second branch through the API, so its id comes from the server.
  const auto hub = call("POST", "/api/hubs", {{"hub_name", "Ujjain Branch"}, {"hub_type", "Branch / Main Store"}});
  ASSERT_EQ(hub["success"], true) << hub.dump();
  const auto ujjain = hub["data"]["hub_id"].get<std::int64_t>();
  const auto line = json::array({goodsLine("Item A", 1, 100, 0, 18)});
  ASSERT_EQ(save(invoice("Sales", "Local Buyer", line, 118, {{"vch_no", "001"}, {"hub_id", 1}}))["success"], true);

  // No hub is given, so the day book covers every branch. The whole financial year is requested.
  const auto daybook = call("GET", "/api/reports/daybook?company_id=1&from=2025-04-01&to=2026-03-31&t=1");
  ASSERT_EQ(daybook["success"], true) << daybook.dump();
  std::vector<std::string> numbers;
  for (const auto& entry : daybook["entries"]) numbers.push_back(entry["vch_no"]);
  EXPECT_EQ(numbers, std::vector<std::string>{"001"});
  const auto next = call("GET", "/api/vouchers/next-number?vch_type=Sales&company_id=1&date=2025-05-10");
  // The proposal is the next number after the one the day book shows.
  EXPECT_EQ(next["next_vch_no"], "002");

  // The same number at the other branch is refused, since numbering is shared across branches.
  const auto taken = save(invoice("Sales", "Local Buyer", line, 118, {{"vch_no", "001"}, {"hub_id", ujjain}}));
  EXPECT_EQ(taken["success"], false);
  EXPECT_NE(taken["message"].get<std::string>().find("already exists"), std::string::npos) << taken.dump();
  const auto proposed = save(invoice("Sales", "Local Buyer", line, 118, {{"vch_no", "002"}, {"hub_id", ujjain}}));
  EXPECT_EQ(proposed["success"], true) << proposed.dump();
  // A blank number at the other branch gets the next free one after 001 and 002.
  EXPECT_EQ(save(invoice("Sales", "Local Buyer", line, 118, {{"hub_id", ujjain}}))["vch_no"], "003");
}

// A message names what was wrong without carrying the whole input back.
TEST_F(InvoicesApiTest, MessagesBoundTheInputTheyRepeat) {
  // One mebibyte of 'x', far longer than any message should repeat.
  const std::string huge(1 << 20, 'x');
  const std::pair<std::string, json> calls[] = {
      {"/api/smart/find-hsn", {{"item_name", huge}}},
      {"/api/vouchers/sales", invoice("Sales", "Local Buyer", json::array({goodsLine(huge, 1, 100, 0, 18)}), 118)},
      {"/api/vouchers/sales", invoice("Sales", huge, json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118)},
      {"/api/vouchers/sales", invoice(huge, "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118)},
      {"/api/ledgers", {{"company_id", 1}, {"ledger_name", "Long Group Co"}, {"group_name", huge}}},
  };
  // Each call puts the huge text in a different field: an HSN lookup, an item name, a party name,
  // a voucher type and a group name.
  for (const auto& [path, body] : calls) {
    const auto answer = call("POST", path, body);
    EXPECT_EQ(answer["success"], false) << path;
    const auto message = answer["message"].get<std::string>();
    // Messages stay under 400 bytes whatever the input length.
    EXPECT_LT(message.size(), 400u) << path;
    // The repeated text is cut to 60 characters followed by an ellipsis, and never runs to 61
    // characters in a row.
    EXPECT_NE(message.find(std::string(60, 'x') + "…"), std::string::npos) << path << ": " << message;
    EXPECT_EQ(message.find(std::string(61, 'x')), std::string::npos) << path;
  }
}

struct RefusalCase {
  std::string name;
  json overrides;
  std::string message_part;
};

class InvoiceRefusalTest : public InvoicesApiTest, public ::testing::WithParamInterface<RefusalCase> {};

// The content digest is taken before and after the save. Equal digests mean the refused save
// changed nothing in the file.
TEST_P(InvoiceRefusalTest, WritesNothing) {
  const auto& c = GetParam();
  const auto before = books_audit::contentDigest(companyFile());
  // The base body is two units of Item A at 100 and 18%, totalling 236. Each case overrides one
  // key to break it.
  const auto answer = save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 2, 100, 0, 18)}), 236,
                                   c.overrides));
  EXPECT_EQ(answer["success"], false);
  EXPECT_NE(answer["message"].get<std::string>().find(c.message_part), std::string::npos) << answer.dump();
  EXPECT_EQ(books_audit::contentDigest(companyFile()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, InvoiceRefusalTest,
    ::testing::Values(
        RefusalCase{"WrongTotal", {{"total_amount", 250}}, "does not match its lines"},
        RefusalCase{"TotalAsWords", {{"total_amount", "two hundred"}}, "must be a number"},
        RefusalCase{"UnknownPartyId", {{"ledger_id", 9999}}, "does not exist"},
        RefusalCase{"UnknownPartyName", {{"party_name", "Nobody"}}, "no ledger named"},
        RefusalCase{"NegativeQuantity", {{"items", json::array({goodsLine("Item A", -2, 100, 0, 18)})}}, "quantity"},
        RefusalCase{"QuantityAsText", {{"items", json::array({{{"item_name", "Item A"}, {"qty", "two"}}})}}, "quantity"},
        RefusalCase{"ItemsNotAList", {{"items", "Item A x 2"}}, "must be a list"},
        RefusalCase{"LineNotARecord", {{"items", json::array({42})}}, "not a line record"},
        RefusalCase{"NoLines", {{"items", json::array()}}, "at least one"},
        RefusalCase{"UnknownItem", {{"items", json::array({goodsLine("Item Z", 1, 100, 0, 18)})}}, "no item named"},
        RefusalCase{"UnknownLedgerLine", {{"items", json::array({ledgerLine("Nowhere", 100, 0)})}, {"total_amount", 100}},
                    "no ledger named"},
        RefusalCase{"DiscountAboveAll", {{"items", json::array({goodsLine("Item A", 2, 100, 150, 18)})}}, "discount"},
        RefusalCase{"AllBranches", {{"hub_id", "ALL"}}, "All Branches"},
        RefusalCase{"UnknownHub", {{"hub_id", 42}}, "branch"},
        RefusalCase{"BadDate", {{"voucher_date", "2025-02-30"}}, "date"},
        RefusalCase{"DateOutOfRange", {{"voucher_date", "1890-04-01"}}, "date"},
        RefusalCase{"UnknownType", {{"vch_type", "Receipt"}}, "not an invoice type"}),
    [](const auto& info) { return info.param.name; });

TEST_F(InvoicesApiTest, LockedDatesAndStaffRights) {
  // Saved on the default date of 10 May, before the lock is set.
  const auto saved = save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118));
  ASSERT_EQ(saved["success"], true);
  // Locks every date up to 31 May, which covers the voucher just saved.
  setSettings({{"lock_date", "2025-05-31"}});
  const auto before = books_audit::contentDigest(companyFile());
  // A new save dated 10 May falls inside the locked period.
  EXPECT_EQ(save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118))["success"],
            false);
  EXPECT_EQ(call("POST", "/api/vouchers/cancel",
                 {{"vch_no", saved["unique_id"]}, {"vch_type", "Sales"}, {"company_id", 1}})["success"],
            false);
  // The delete sends no type. It must still be refused, and the digest check below shows nothing
  // changed.
  EXPECT_EQ(call("DELETE", "/api/vouchers/" + saved["unique_id"].get<std::string>() + "?company_id=1")["success"], false);
  EXPECT_EQ(books_audit::contentDigest(companyFile()), before);
  // The first day after the lock date is open.
  EXPECT_EQ(save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118,
                         {{"voucher_date", "2025-06-01"}}))["success"],
            true);

  // A Staff user without the right to add.
  const auto staff = call("POST", "/api/users",
                          {{"company_id", 1}, {"username", "ravi"}, {"password", "secret-2"}, {"role", "Staff"},
                           {"permissions", {{"canAdd", false}, {"canEdit", true}, {"screens", {"Sales"}}}}});
  // If user creation fails, the test reports that failure instead of silently skipping the
  // permission check.
  if (staff["success"] == true) {
    const auto ravi = bearer(loginToken(1, "ravi", "secret-2"));
    const auto refused = call("POST", "/api/vouchers/sales",
                              invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118,
                                      {{"voucher_date", "2025-06-02"}}),
                              &ravi);
    EXPECT_EQ(refused["success"], false);
    EXPECT_NE(refused["message"].get<std::string>().find("permission"), std::string::npos);
  } else {
    ADD_FAILURE() << "could not create the staff user: " << staff.dump();
  }
}

// Notes and rejections have no grantable screen of their own: the grant
// that offers them in the menu lets a staff user save them, and no other.
TEST_F(InvoicesApiTest, StaffSaveNotesUnderTheScreenThatOffersThem) {
  // Each row is a staff user granted one screen, a note type saved under that grant, and whether
  // the save may succeed.
  const struct {
    const char* user;
    const char* screen;
    const char* type;
    bool allowed;
  } cases[] = {
      {"seller", "Sales", "Credit Note", true},       {"buyer", "Purchase", "Debit Note", true},
      {"storekeeper", "StockJournal", "Rejection In", true}, {"buyer2", "Purchase", "Credit Note", false},
      {"seller2", "Sales", "Debit Note", false},
  };
  // Each save takes its own June date, 01 to 05.
  int day = 1;
  for (const auto& c : cases) {
    const auto user = call("POST", "/api/users",
                           {{"company_id", 1}, {"username", c.user}, {"password", "secret-2"}, {"role", "Staff"},
                            {"permissions", {{"canAdd", true}, {"canEdit", true}, {"screens", {c.screen}}}}});
    ASSERT_EQ(user["success"], true) << user.dump();
    const auto token = bearer(loginToken(1, c.user, "secret-2"));
    const auto before = books_audit::contentDigest(companyFile());
    // Eleven bytes hold the ten-character date and its terminating null.
    char date[11];
    std::snprintf(date, sizeof date, "2025-06-%02d", day++);
    const auto answer = call("POST", "/api/vouchers/sales",
                             invoice(c.type, "Local Buyer", json::array({goodsLine("Item A", 1, 100, 0, 18)}), 118,
                                     {{"voucher_date", date}}),
                             &token);
    EXPECT_EQ(answer["success"], c.allowed) << c.user << " " << c.type << " " << answer.dump();
    // A refused note must leave the file unchanged. An allowed one is only checked for success.
    if (!c.allowed) EXPECT_EQ(books_audit::contentDigest(companyFile()), before) << c.user;
  }
}

TEST_F(InvoicesApiTest, ItemRateFromPriceListLastRateOrItem) {
  // Asks for Item A's starting rate for a party, with or without price levels and under a named
  // level.
  const auto rateFor = [&](std::int64_t party, bool levels, const std::string& level) {
    return call("POST", "/api/smart/get-item-rate",
                {{"company_id", 1}, {"item_id", item_a_}, {"party_ledger_id", party},
                 {"is_price_level_enabled", levels}, {"party_price_level", level}});
  };
  auto answer = rateFor(local_buyer_, false, "Not Applicable");
  // 120 is the opening_value given to Item A in SetUp. At this point the item has no sale or price
  // list.
  EXPECT_EQ(answer["rate"], 120.0);  // the item's standard selling rate
  EXPECT_EQ(answer["source"], "item");
  // For the supplier, the 80 given as purchase_price is returned.
  EXPECT_EQ(rateFor(supplier_, false, "")["rate"], 80.0);  // a supplier's: the purchase rate

  // 2×95.5 = 191, less 5% = 181.45, plus 18% = 32.661, giving 214.111 sent as 214.11.
  ASSERT_EQ(save(invoice("Sales", "Local Buyer", json::array({goodsLine("Item A", 2, 95.5, 5, 18)}), 214.11))["success"],
            true);
  answer = rateFor(local_buyer_, false, "");
  // After the sale the buyer's own last rate and discount take over from the item's figures.
  EXPECT_EQ(answer["rate"], 95.5);  // the party's last rate
  EXPECT_EQ(answer["discount"], 5.0);
  // The supplier has no purchase of Item A yet, so its rate still comes from the item.
  EXPECT_EQ(rateFor(supplier_, false, "")["source"], "item");  // no purchase of it yet

  // Wholesale's list from 2024 is in force today; the one from 2099 is not yet.
  for (const auto& [date, rate, discount] : std::vector<std::tuple<std::string, double, double>>{
           {"2024-04-01", 90, 2}, {"2099-01-01", 99, 3}}) {
    ASSERT_EQ(call("POST", "/api/price-list/save",
                   {{"price_level", "Wholesale"}, {"applicable_date", date},
                    {"items_data", json::array({{{"item_id", item_a_}, {"custom_rate", rate}, {"discount", discount}}})}})["success"],
              true);
  }
  answer = rateFor(local_buyer_, true, "Wholesale");
  EXPECT_EQ(answer["rate"], 90.0);
  EXPECT_EQ(answer["discount"], 2.0);
  EXPECT_EQ(answer["source"], "price_list");
  // With levels switched off, the named level is ignored and the last rate wins.
  EXPECT_EQ(rateFor(local_buyer_, false, "Wholesale")["source"], "last_rate");  // price levels off
  // A level with no list falls back to the last rate.
  EXPECT_EQ(rateFor(local_buyer_, true, "Retail")["source"], "last_rate");      // no such level
}

TEST_F(InvoicesApiTest, KilledDuringManySavesLeavesNoPartialVoucher) {
  // answered counts saves the server confirmed, and writing counts threads still looping. The main
  // thread polls both.
  std::atomic<int> answered{0};
  std::atomic<bool> stop{false};
  std::atomic<int> writing{4};
  // Each thread writes only its own vector, so ids are collected without a lock. They are read
  // only after join.
  std::vector<std::string> saved_ids[4];
  std::vector<std::thread> writers;
  // The port is read before the threads start, since the server is stopped while they run.
  const auto port = server_->port();
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      // Each writer has its own client. The timeouts stop a writer from waiting forever on the
      // killed server.
      httplib::Client client("127.0.0.1", port);
      client.set_connection_timeout(2);
      client.set_read_timeout(5);
      auto lines = json::array();
      // Twenty lines of qty 1 to 20 at rate 10: odd lines are Item A at 18%, even lines Item B at
      // 5%.
      for (int i = 0; i < 20; ++i) lines.push_back(goodsLine(i % 2 ? "Item A" : "Item B", 1 + i, 10, 0, i % 2 ? 18 : 5));
      double total = 0;
      // The total is summed line by line with the same rates, then rounded to paise when sent.
      for (int i = 0; i < 20; ++i) total += (1 + i) * 10 * (1 + (i % 2 ? 0.18 : 0.05));
      while (!stop) {
        // Even threads save sales and odd threads purchases, so both directions run at once.
        const auto body = invoice(t % 2 ? "Purchase" : "Sales", t % 2 ? "Supplier Co" : "Local Buyer", lines,
                                  std::round(total * 100) / 100);
        auto result = client.Post("/api/vouchers/sales", admin_, body.dump(), "application/json");
        // No result means the connection failed, which is expected once the server is killed, so
        // the writer stops.
        if (!result) break;
        const auto answer = json::parse(result->body, nullptr, false);
        if (answer.is_object() && answer.value("success", false)) {
          saved_ids[t].push_back(answer["unique_id"]);
          ++answered;
        } else {
          // Any reply other than success before the kill is a real failure.
          ADD_FAILURE() << result->body;
          break;
        }
      }
      // Decremented whichever way the loop ends, so the main wait cannot hang on writers that have
      // stopped.
      --writing;
    });
  }
  while (answered < 40 && writing > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // SIGKILL gives the server no chance to finish or clean up in-flight saves.
  server_->stop(SIGKILL);
  stop = true;
  for (auto& writer : writers) writer.join();

  // Restarting opens the same data directory, so the audit and queries below read the file as the
  // kill left it.
  startServer();
  // A half-written voucher would show up here as books that do not balance.
  expectBooksConsistent();
  // Every save answered as done survived the kill.
  for (const auto& ids : saved_ids) {
    for (const auto& id : ids) {
      // Each id confirmed to a client must exist after the restart.
      EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers WHERE voucher_id = " + id.substr(4)), 1) << id;
    }
  }
  // At least the 40 waited for, plus any saves whose replies were lost in the kill.
  EXPECT_GE(scalar("SELECT COUNT(*) FROM vouchers"), 40);
}

}  // namespace
}  // namespace api_test
