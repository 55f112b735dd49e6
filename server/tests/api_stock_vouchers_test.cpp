// Inventory vouchers through the real server: a stock journal moving goods
// between hubs, a delivery note billed by an invoice (goods move once), a
// physical count booked against the book quantity at its date and valued
// at cost, altering, cancelling and deleting them, the shared line figures
// of the entry screens, and bodies refused with nothing written.

#include <fstream>
#include <map>

#include "api_masters_support.hpp"
#include "books_auditor.hpp"
#include "store/sqlite.hpp"

namespace api_test {
namespace {

using nlohmann::json;
using tavrello::store::Database;
using tavrello::store::OpenMode;

// Loads the cases that the entry screens share from the test data folder. The "lines" array feeds
// the challan and journal test, and "physical" feeds the count test. A missing or malformed file
// makes json::parse throw, which fails the test that asked for it.
json readCases() {
  std::ifstream in(std::string(TAVRELLO_TESTDATA_DIR) + "/stock_voucher_lines.json");
  return json::parse(in);
}

// The fixture builds on the masters fixture. It adds three ledgers in one state, two items with
// opening stock, a second hub and a purchase, so that every test starts with Widget at an average
// cost of ₹42 and Gadget at ₹25.
class StockVouchersApiTest : public MastersApiTest {
 protected:
  // The base SetUp must run first because it starts the server that createLedger, createItem and
  // call talk to. buyer_ keeps the Local Buyer ledger's id for the unbilled-challan paths.
  void SetUp() override {
    MastersApiTest::SetUp();
    buyer_ = createLedger({{"ledger_name", "Local Buyer"}, {"group_name", "Sundry Debtors"}, {"state", "Madhya Pradesh"}});
    createLedger({{"ledger_name", "Other Buyer"}, {"group_name", "Sundry Debtors"}, {"state", "Madhya Pradesh"}});
    createLedger({{"ledger_name", "Supplier Co"}, {"group_name", "Sundry Creditors"}, {"state", "Madhya Pradesh"}});
    // 100 at ₹40 opening; the selling rate (opening_value) is ₹120.
    widget_ = createItem({{"item_name", "Widget"}, {"gst_rate", 0}, {"opening_value", 120}, {"opening_qty", 100},
                          {"opening_rate", 40}});
    // Gadget's cost is 10 at ₹25, so 4 consumed carry ₹100 and a counted excess of 2.5 is valued
    // at 6250 paise.
    gadget_ = createItem({{"item_name", "Gadget"}, {"gst_rate", 0}, {"opening_value", 90}, {"opening_qty", 10},
                          {"opening_rate", 25}});
    // The first hub listed for company 1 is taken as the main store. The journal, challan and
    // count builders all stock from it.
    main_hub_ = list("/api/hubs/all/1")[0]["hub_id"].get<std::int64_t>();
    // The second hub is the destination of the transfer tests. Its id is read from the answer's
    // data.
    const auto hub = call("POST", "/api/hubs", {{"company_id", 1}, {"hub_name", "Sub Godown"}, {"hub_type", "Godown"}});
    EXPECT_EQ(hub["success"], true) << hub.dump();
    sub_hub_ = hub["data"]["hub_id"].get<std::int64_t>();
    // 50 more at ₹46: the average cost is (4000 + 2300) / 150 = ₹42.
    const auto bought = call("POST", "/api/vouchers/sales",
                             invoice("Purchase", "Supplier Co", "2025-05-10", json::array({line("Widget", 50, 46)}), 2300));
    EXPECT_EQ(bought["success"], true) << bought.dump();
  }

  // The company's SQLite file. Every direct read below opens it read-only, afresh, so it sees what
  // the server has committed.
  std::filesystem::path companyFile() const { return data_dir_ / "Company_1.db"; }

  // With tax and discount at zero, the line total is qty × rate. For example, 20 × 60 gives the
  // 1200 that the delivery note reports.
  static json line(const std::string& name, double qty, double rate) {
    return {{"item_name", name}, {"qty", qty}, {"rate", rate}, {"unit", "Nos"}, {"tax_percent", 0},
            {"discount_percent", 0}, {"total", qty * rate}};
  }

  // Only builds an invoice body, which the caller posts to /api/vouchers/sales. It sends hub_id 1
  // and the given total as is. Purchase, Sales and their links (challan_ref, edit_vch_no) are all
  // passed through overrides.
  json invoice(const std::string& type, const std::string& party, const std::string& date, const json& items,
               double total, const json& overrides = json::object()) {
    json body = {{"company_id", 1}, {"hub_id", 1}, {"vch_type", type}, {"vch_no", ""}, {"party_name", party},
                 {"total_amount", total}, {"voucher_date", date}, {"items", items}, {"narration", ""}};
    // json::update replaces top-level keys that are already present, so an override always wins
    // over the default built above.
    body.update(overrides);
    return body;
  }

  // A journal consumes its source rows at main_hub_. destination_hub_id, or a hub_id on a row,
  // sends produced rows elsewhere. An empty destination array makes a consumption-only journal.
  json journal(const std::string& date, const json& source, const json& destination,
               const json& overrides = json::object()) {
    json body = {{"company_id", 1}, {"vch_type", "Stock Journal"}, {"vch_no", ""}, {"voucher_date", date},
                 {"hub_id", main_hub_}, {"narration", "moved"}, {"source", source}, {"destination", destination}};
    body.update(overrides);
    return body;
  }

  // The type is expected to be Delivery Note or Receipt Note. Stock moves at main_hub_, and the
  // party must name an existing ledger.
  json challan(const std::string& type, const std::string& party, const std::string& date, const json& items,
               const json& overrides = json::object()) {
    json body = {{"company_id", 1}, {"vch_type", type}, {"vch_no", ""}, {"voucher_date", date},
                 {"party_name", party}, {"hub_id", main_hub_}, {"items", items}, {"narration", "by truck"}};
    body.update(overrides);
    return body;
  }

  // A physical count carries vch_date rather than voucher_date and has no company_id or type.
  // RefusedBodyTest relies on that key name when it decides whether to add a date.
  json count(const std::string& date, const json& items, const json& overrides = json::object()) {
    json body = {{"vch_date", date}, {"hub_id", main_hub_}, {"items", items}, {"narration", "count"}};
    body.update(overrides);
    return body;
  }

  // Returns the first column of the first row, or -1 when the query yields no row. COUNT and
  // IFNULL(SUM) always yield a row, so -1 only comes from a select that matches nothing.
  std::int64_t scalar(const std::string& sql) {
    auto db = Database::open(companyFile(), OpenMode::ReadOnly);
    auto query = db.prepare(sql);
    return query.step() ? query.columnInt64(0) : -1;
  }

  // Recomputed from the raw movements, not the day totals: thousandths of
  // the item at the hub (0 = every hub) up to the date, counting vouchers.
  std::int64_t rawQuantity(std::int64_t item, std::int64_t hub, const std::string& date = "2099-12-31") {
    // The LEFT JOIN keeps opening stock, whose movements have no voucher. Only vouchers with
    // status 'normal' count, so cancelled ones drop out. ISO dates compare correctly as strings,
    // and the far default date takes in everything. Right after SetUp, Widget at every hub is
    // 150000.
    return scalar("SELECT IFNULL(SUM(m.qty_milli), 0) FROM stock_movements m LEFT JOIN vouchers v ON v.voucher_id = "
                  "m.voucher_id WHERE (v.voucher_id IS NULL OR v.status = 'normal') AND m.item_id = " +
                  std::to_string(item) + (hub ? " AND m.hub_id = " + std::to_string(hub) : std::string()) +
                  " AND m.date <= '" + date + "'");
  }

  // A voucher's movements: (item, hub) -> (qty_milli, value_paise).
  std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::int64_t>> movementsOf(
      const std::string& unique_id) {
    // Reads the movements straight from the file, not through the API.
    auto db = Database::open(companyFile(), OpenMode::ReadOnly);
    auto query = db.prepare(
        "SELECT item_id, hub_id, SUM(qty_milli), SUM(value_paise) FROM stock_movements WHERE voucher_id = ?1 "
        "GROUP BY item_id, hub_id");
    // The numeric voucher_id follows the first four characters of the unique id. stoll throws if
    // that tail is not a number.
    query.bindAll(static_cast<std::int64_t>(std::stoll(unique_id.substr(4))));
    // Rows are summed per item and hub, so an item both consumed and produced at one hub shows its
    // net. An item the voucher never moved has no key, and .at on it throws.
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::int64_t>> found;
    while (query.step()) {
      found[{query.columnInt64(0), query.columnInt64(1)}] = {query.columnInt64(2), query.columnInt64(3)};
    }
    return found;
  }

  // Counts the account postings of a voucher. The inventory-only vouchers here are expected to
  // have none, while a billing invoice has some.
  std::int64_t postingsOf(const std::string& unique_id) {
    return scalar("SELECT COUNT(*) FROM postings WHERE voucher_id = " + unique_id.substr(4));
  }

  // Searches the day book for the financial year April 2025 to March 2026 only. It returns null
  // when the voucher is absent, which is why callers check is_object first.
  json daybookEntry(const std::string& unique_id) {
    const auto answer = call("GET", "/api/reports/daybook?company_id=1&from=2025-04-01&to=2026-03-31");
    for (const auto& entry : answer["entries"]) {
      if (entry["unique_id"] == unique_id) return entry;
    }
    return nullptr;
  }

  // Runs the shared books auditor over the whole company file. On failure it prints every problem
  // it found.
  void expectBooksConsistent() {
    const auto problems = books_audit::auditCompanyFile(companyFile());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }

  // All of these are filled in SetUp and stay zero until it has run.
  std::int64_t buyer_ = 0, widget_ = 0, gadget_ = 0, main_hub_ = 0, sub_hub_ = 0;
};

// The source row names the item and the destination row gives its id as a string, so both ways of
// naming an item are exercised. The typed rate of 120 must be ignored.
TEST_F(StockVouchersApiTest, StockJournalTransfersBetweenHubsAtAverageCost) {
  const auto saved = call("POST", "/api/vouchers/stock-journal",
                          journal("2025-05-12", json::array({{{"item_name", "Widget"}, {"qty", "30"}, {"rate", "120"}}}),
                                  json::array({{{"itemId", std::to_string(widget_)}, {"qty", "30"}, {"rate", "120"}}}),
                                  {{"destination_hub_id", sub_hub_}}));
  ASSERT_EQ(saved["success"], true) << saved.dump();
  // These inventory endpoints return unique_id and vch_no at the top level of the answer, not
  // under data.
  const auto id = saved["unique_id"].get<std::string>();
  EXPECT_FALSE(saved["vch_no"].get<std::string>().empty());

  // 30 at the ₹42 average leave the main store and arrive at the godown,
  // not at the typed selling rate; the company's stock is unchanged.
  const auto moved = movementsOf(id);
  // 30 at ₹42 is ₹1260, which is 126000 paise. The main store goes from 150 to 120, while the
  // company total stays at 150.
  EXPECT_EQ(moved.at({widget_, main_hub_}), std::make_pair(std::int64_t{-30000}, std::int64_t{-126000}));
  EXPECT_EQ(moved.at({widget_, sub_hub_}), std::make_pair(std::int64_t{30000}, std::int64_t{126000}));
  EXPECT_EQ(rawQuantity(widget_, main_hub_), 120000);
  EXPECT_EQ(rawQuantity(widget_, sub_hub_), 30000);
  EXPECT_EQ(rawQuantity(widget_, 0), 150000);
  const auto items = list("/api/items/all/1");
  // The item list's current_stock is company-wide, so a transfer between hubs leaves it at 150.
  EXPECT_EQ(named(items, "item_name", "Widget")["current_stock"], 150.0);
  EXPECT_EQ(postingsOf(id), 0);

  // In the day book, and it opens with both sides.
  const auto entry = daybookEntry(id);
  ASSERT_TRUE(entry.is_object());
  EXPECT_EQ(entry["vch_type"], "Stock Journal");
  // The space in the type name is URL-encoded.
  const auto loaded = call("GET", "/api/vouchers/" + id + "?type=Stock%20Journal");
  ASSERT_EQ(loaded["success"], true) << loaded.dump();
  // Source rows come back before destination rows. Each row carries its side, and destination rows
  // also carry their own hub.
  ASSERT_EQ(loaded["data"]["items"].size(), 2u);
  EXPECT_EQ(loaded["data"]["items"][0]["side"], "source");
  EXPECT_EQ(loaded["data"]["items"][1]["side"], "destination");
  EXPECT_EQ(loaded["data"]["items"][1]["hub_id"], sub_hub_);
  EXPECT_EQ(loaded["data"]["items"][0]["qty"], 30.0);
  EXPECT_EQ(loaded["data"]["narration"], "moved");
  expectBooksConsistent();
}

// The blank third destination row must be dropped rather than refused, because the save is
// expected to succeed.
TEST_F(StockVouchersApiTest, StockJournalCarriesConsumedValueIntoProducedItems) {
  // 10 Widgets (₹420 at cost) and 4 Gadgets (₹100) make 2 Widgets and 6
  // Gadgets: the ₹520 is shared by the typed amounts 2 x 100 : 6 x 50.
  const auto saved = call("POST", "/api/vouchers/stock-journal",
                          journal("2025-05-12",
                                  {{{"item_name", "Widget"}, {"qty", 10}, {"rate", 1}},
                                   {{"item_name", "Gadget"}, {"qty", 4}, {"rate", 1}}},
                                  {{{"item_name", "Widget"}, {"qty", 2}, {"rate", 100}},
                                   {{"item_name", "Gadget"}, {"qty", 6}, {"rate", 50}},
                                   {{"item_name", ""}, {"qty", ""}, {"rate", ""}}}));
  ASSERT_EQ(saved["success"], true) << saved.dump();
  const auto moved = movementsOf(saved["unique_id"]);
  // Widget nets to -10 + 2 = -8 at the main store. Its value is -₹420 for what went out plus ₹208
  // for what came in, because ₹520 × 200 / 500 = ₹208. Gadget nets to +2, at -₹100 + ₹312.
  EXPECT_EQ(moved.at({widget_, main_hub_}), std::make_pair(std::int64_t{-8000}, std::int64_t{-42000 + 20800}));
  EXPECT_EQ(moved.at({gadget_, main_hub_}), std::make_pair(std::int64_t{2000}, std::int64_t{-10000 + 31200}));
  // Whatever value the journal consumes, it produces, so the voucher's values sum to zero: -21200
  // + 21200.
  EXPECT_EQ(scalar("SELECT SUM(value_paise) FROM stock_movements WHERE voucher_id = " +
                   saved["unique_id"].get<std::string>().substr(4)),
            0);
  expectBooksConsistent();
}

TEST_F(StockVouchersApiTest, DeliveryNoteBilledByAnInvoiceMovesGoodsOnce) {
  const auto note = call("POST", "/api/vouchers/challan",
                         challan("Delivery Note", "Local Buyer", "2025-05-15", json::array({line("Widget", 20, 60)})));
  ASSERT_EQ(note["success"], true) << note.dump();
  const auto note_id = note["unique_id"].get<std::string>();
  // The note moves the goods at cost: 20 × ₹42 = 84000 paise out. It books nothing in the
  // accounts, and stock falls to 130.
  EXPECT_EQ(movementsOf(note_id).at({widget_, main_hub_}), std::make_pair(std::int64_t{-20000}, std::int64_t{-84000}));
  EXPECT_EQ(postingsOf(note_id), 0);
  EXPECT_EQ(rawQuantity(widget_, 0), 130000);
  const auto entry = daybookEntry(note_id);
  ASSERT_TRUE(entry.is_object());
  EXPECT_EQ(entry["vch_type"], "Delivery Note");
  EXPECT_EQ(entry["party_name"], "Local Buyer");
  // The day book total is the note's typed figure, 20 × 60 = 1200, not its cost.
  EXPECT_EQ(entry["total_amount"], 1200.0);

  // Billing another party's goods, or from a purchase, is refused.
  EXPECT_EQ(call("POST", "/api/vouchers/sales",
                 invoice("Sales", "Other Buyer", "2025-05-20", json::array({line("Widget", 20, 60)}), 1200,
                         {{"challan_ref", note_id}}))["success"],
            false);
  // A purchase cannot bill a delivery note, even for the right quantity.
  EXPECT_EQ(call("POST", "/api/vouchers/sales",
                 invoice("Purchase", "Supplier Co", "2025-05-20", json::array({line("Widget", 20, 60)}), 1200,
                         {{"challan_ref", note_id}}))["success"],
            false);

  // The invoice bills 25: the challan's 20 have gone already, 5 more go now.
  const auto bill = call("POST", "/api/vouchers/sales",
                         invoice("Sales", "Local Buyer", "2025-05-20", json::array({line("Widget", 25, 60)}), 1500,
                                 {{"challan_ref", note["vch_no"]}}));
  // Here challan_ref is the note's vch_no, while elsewhere it is the unique id. Both are accepted.
  ASSERT_EQ(bill["success"], true) << bill.dump();
  const auto bill_id = bill["unique_id"].get<std::string>();
  // Only the 5 beyond the challan's 20 move now. They are recorded at 5 × ₹60 = 30000 paise, and
  // stock falls from 130 to 125.
  EXPECT_EQ(movementsOf(bill_id).at({widget_, main_hub_}), std::make_pair(std::int64_t{-5000}, std::int64_t{-30000}));
  EXPECT_EQ(rawQuantity(widget_, 0), 125000);
  // Unlike the note, the invoice posts to the accounts.
  EXPECT_GT(postingsOf(bill_id), 0);

  // Altering the invoice keeps its link: still 5 move.
  const auto altered = call("POST", "/api/vouchers/sales",
                            invoice("Sales", "Local Buyer", "2025-05-20", json::array({line("Widget", 22, 60)}), 1320,
                                    {{"edit_vch_no", bill_id}}));
  ASSERT_EQ(altered["success"], true) << altered.dump();
  // The altered body sends no challan_ref, yet quantity comes out at 150000 - 20000 - 2000 =
  // 128000. The 20 are still counted against the challan and only 2 move.
  EXPECT_EQ(rawQuantity(widget_, 0), 128000);

  // A second bill of the same challan, and removing the billed challan,
  // are refused.
  EXPECT_EQ(call("POST", "/api/vouchers/sales",
                 invoice("Sales", "Local Buyer", "2025-05-21", json::array({line("Widget", 20, 60)}), 1200,
                         {{"challan_ref", note_id}}))["success"],
            false);
  // Neither deleting nor cancelling the billed note is allowed, and stock is left exactly as it
  // was.
  EXPECT_EQ(call("DELETE", "/api/vouchers/" + note_id + "?company_id=1")["success"], false);
  EXPECT_EQ(call("POST", "/api/vouchers/cancel", {{"company_id", 1}, {"vch_no", note_id}})["success"], false);
  EXPECT_EQ(rawQuantity(widget_, 0), 128000);

  // Without the invoice the challan can go.
  ASSERT_EQ(call("DELETE", "/api/vouchers/" + bill_id + "?company_id=1")["success"], true);
  // The invoice is deleted first, which frees the note. After that, deleting the note too restores
  // the full 150.
  ASSERT_EQ(call("DELETE", "/api/vouchers/" + note_id + "?company_id=1")["success"], true);
  EXPECT_EQ(rawQuantity(widget_, 0), 150000);
  expectBooksConsistent();
}

// The unbilled list is expected to be filtered by party, by invoice kind, by status and by whether
// a challan is already billed.
TEST_F(StockVouchersApiTest, UnbilledChallansAreThePartysOpenOnesOfTheInvoicesKind) {
  const auto save = [&](const std::string& type, const std::string& party, const std::string& date) {
    const auto note = call("POST", "/api/vouchers/challan", challan(type, party, date, json::array({line("Widget", 2, 60)})));
    EXPECT_EQ(note["success"], true) << note.dump();
    return note["unique_id"].get<std::string>();
  };
  // The later note is saved first, so the expected order in the list shows sorting by date, not by
  // order of saving.
  const auto later = save("Delivery Note", "Local Buyer", "2025-05-16");
  const auto earlier = save("Delivery Note", "Local Buyer", "2025-05-15");
  // This note is saved and then cancelled. It must not appear among the open ones.
  const auto cancelled = save("Delivery Note", "Local Buyer", "2025-05-15");
  save("Delivery Note", "Other Buyer", "2025-05-15");
  // A receipt note belongs to the Purchase list of its supplier.
  const auto received = save("Receipt Note", "Supplier Co", "2025-05-15");
  ASSERT_EQ(call("POST", "/api/vouchers/cancel", {{"company_id", 1}, {"vch_no", cancelled}})["success"], true);
  // ledgerId looks up the supplier's id, because only the buyer's was kept in SetUp.
  const auto supplier_id = ledgerId("Supplier Co");
  ASSERT_GT(supplier_id, 0);

  const auto references = [&](const std::string& path) {
    const auto answer = call("GET", path);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    std::vector<std::string> found;
    for (const auto& record : answer["data"]) found.push_back(record["unique_id"]);
    return found;
  };
  const auto buyer_path = "/api/challans/unbilled/Sales/" + std::to_string(buyer_);
  // The list holds only the buyer's open delivery notes, earliest first. It leaves out the
  // cancelled note and the other buyer's note.
  EXPECT_EQ(references(buyer_path), (std::vector<std::string>{earlier, later}));
  EXPECT_EQ(references("/api/challans/unbilled/Purchase/" + std::to_string(supplier_id)),
            (std::vector<std::string>{received}));
  // The buyer has no receipt notes, so the Purchase list comes back empty rather than failing.
  EXPECT_EQ(references("/api/challans/unbilled/Purchase/" + std::to_string(buyer_)), std::vector<std::string>{});
  const auto first = call("GET", buyer_path)["data"][0];
  EXPECT_EQ(first["vch_type"], "Delivery Note");
  EXPECT_EQ(first["vch_date"], "2025-05-15");
  // The list shows the note's typed amount, 2 × 60 = 120, and sums its items down to name and
  // quantity.
  EXPECT_EQ(first["total_amount"], 120.0);
  EXPECT_EQ(first["items"], json::array({{{"item_name", "Widget"}, {"qty", 2.0}}}));

  // A billed challan leaves the list.
  ASSERT_EQ(call("POST", "/api/vouchers/sales",
                 invoice("Sales", "Local Buyer", "2025-05-20", json::array({line("Widget", 2, 60)}), 120,
                         {{"challan_ref", earlier}}))["success"],
            true);
  // Billing the earlier note takes it off the list, leaving only the later one.
  EXPECT_EQ(references(buyer_path), (std::vector<std::string>{later}));

  // Credit Note is not a kind that bills challans, and "abc" is not a ledger id. Both requests are
  // refused.
  for (const auto* path : {"/api/challans/unbilled/Credit%20Note/1", "/api/challans/unbilled/Sales/abc"}) {
    EXPECT_EQ(call("GET", path)["success"], false) << path;
  }
}

// The typed 999 is kept on the note's lines, but the stock enters at Gadget's cost: 4 × ₹25 =
// 10000 paise.
TEST_F(StockVouchersApiTest, ReceiptNoteBringsGoodsInAtCost) {
  const auto note = call("POST", "/api/vouchers/challan",
                         challan("Receipt Note", "Supplier Co", "2025-05-15", json::array({line("Gadget", 4, 999)}),
                                 {{"supplier_challan_no", "SC-9"}, {"supplier_challan_date", "2025-05-14"}}));
  ASSERT_EQ(note["success"], true) << note.dump();
  EXPECT_EQ(movementsOf(note["unique_id"]).at({gadget_, main_hub_}),
            std::make_pair(std::int64_t{4000}, std::int64_t{10000}));
  const auto loaded = call("GET", "/api/vouchers/" + note["unique_id"].get<std::string>() + "?type=Receipt%20Note");
  EXPECT_EQ(loaded["data"]["supplier_challan_no"], "SC-9");
  // The loaded line amount is still the typed 4 × 999 = 3996, and the supplier's challan number is
  // stored as sent.
  EXPECT_EQ(loaded["data"]["items"][0]["amount"], 3996.0);
}

TEST_F(StockVouchersApiTest, PhysicalCountBooksAgainstTheBookQuantityAtItsDateAtCost) {
  // A sale after the count's date must not enter its book quantity.
  ASSERT_EQ(call("POST", "/api/vouchers/sales",
                 invoice("Sales", "Local Buyer", "2025-06-01", json::array({line("Widget", 40, 120)}), 4800))["success"],
            true);
  // The screen's figures are stale (system 999, diff 1): the server uses
  // the books: Widget 150 at the main store on 20 May, Gadget 10.
  const auto saved = call("POST", "/api/vouchers/physical-stock",
                          count("2025-05-20",
                                {{{"item_id", widget_}, {"name", "Widget"}, {"system_qty", 999}, {"physical_qty", "147"},
                                  {"diff", 1}, {"rate", 120}, {"unit", "Nos"}},
                                 {{"item_id", std::to_string(gadget_)}, {"name", "Gadget"}, {"system_qty", 10},
                                  {"physical_qty", 12.5}, {"diff", 2.5}, {"rate", 90}, {"unit", "Nos"}}}));
  // physical_qty may be a string or a number, and item_id may be a string. The stale system_qty
  // and diff on the lines are ignored.
  ASSERT_EQ(saved["success"], true) << saved.dump();
  const auto id = saved["unique_id"].get<std::string>();
  const auto moved = movementsOf(id);
  // Shortage of 3 at ₹42, excess of 2.5 at ₹25: never the selling rate.
  EXPECT_EQ(moved.at({widget_, main_hub_}), std::make_pair(std::int64_t{-3000}, std::int64_t{-12600}));
  EXPECT_EQ(moved.at({gadget_, main_hub_}), std::make_pair(std::int64_t{2500}, std::int64_t{6250}));
  // After the count, the book quantity on 20 May is the counted one. The 40 sold on 1 June lie
  // after that date and are left out of both figures.
  EXPECT_EQ(rawQuantity(widget_, main_hub_, "2025-05-20"), 147000);
  EXPECT_EQ(rawQuantity(gadget_, main_hub_, "2025-05-20"), 12500);
  EXPECT_EQ(postingsOf(id), 0);
  ASSERT_TRUE(daybookEntry(id).is_object());
  const auto loaded = call("GET", "/api/vouchers/" + id + "?type=Physical%20Stock");
  // The stored line is rebuilt from the books: system 150 and difference -3, not the screen's 999
  // and 1.
  EXPECT_EQ(loaded["data"]["items"][0]["system_qty"], 150.0);
  EXPECT_EQ(loaded["data"]["items"][0]["diff"], -3.0);

  // Re-saving the same count changes nothing: it is measured without its
  // own old adjustment.
  auto again = count("2025-05-20", {{{"item_id", widget_}, {"physical_qty", "147"}},
                                    {{"item_id", gadget_}, {"physical_qty", "12.5"}}},
                     {{"edit_vch_no", id}});
  // The re-save sends only ids and counts. Because its old adjustment is excluded, the measured
  // book figure is 150 again, and the same -3 and +2.5 come out.
  ASSERT_EQ(call("POST", "/api/vouchers/physical-stock", again)["success"], true);
  EXPECT_EQ(movementsOf(id), moved);

  // A count that matches the books is not stored.
  const auto matched = call("POST", "/api/vouchers/physical-stock",
                            count("2025-05-21", json::array({{{"item_id", widget_}, {"physical_qty", 147}}})));
  EXPECT_EQ(matched["success"], false);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers v JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
                   "WHERE t.name = 'Physical Stock'"),
            1);
  expectBooksConsistent();
}

// The destination rows carry their own hub_id here, instead of using destination_hub_id.
TEST_F(StockVouchersApiTest, AlterCancelAndDeleteLikeOtherVouchers) {
  const auto saved = call("POST", "/api/vouchers/stock-journal",
                          journal("2025-05-12", json::array({{{"item_name", "Widget"}, {"qty", 10}}}),
                                  json::array({{{"item_name", "Widget"}, {"qty", 10}, {"hub_id", sub_hub_}}})));
  ASSERT_EQ(saved["success"], true) << saved.dump();
  const auto id = saved["unique_id"].get<std::string>();

  const auto altered = call("POST", "/api/vouchers/stock-journal",
                            journal("2025-05-12", json::array({{{"item_name", "Widget"}, {"qty", 4}}}),
                                    json::array({{{"item_name", "Widget"}, {"qty", 4}, {"hub_id", sub_hub_}}}),
                                    {{"edit_vch_no", id}}));
  ASSERT_EQ(altered["success"], true) << altered.dump();
  // The alteration keeps both the unique id and the voucher number. It replaces the 10 moved with
  // 4.
  EXPECT_EQ(altered["unique_id"], id);
  EXPECT_EQ(altered["vch_no"], saved["vch_no"]);
  EXPECT_EQ(rawQuantity(widget_, sub_hub_), 4000);

  // Altered on the wrong screen: refused.
  EXPECT_EQ(call("POST", "/api/vouchers/physical-stock",
                 count("2025-05-12", json::array({{{"item_id", widget_}, {"physical_qty", 1}}}), {{"edit_vch_no", id}}))["success"],
            false);

  // Cancelling removes the movements from the raw quantity.
  ASSERT_EQ(call("POST", "/api/vouchers/cancel", {{"company_id", 1}, {"vch_no", id}})["success"], true);
  EXPECT_EQ(rawQuantity(widget_, sub_hub_), 0);
  // Cancelling also rebuilds the day totals, so no nonzero day-total row is left at the godown.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM item_day_totals WHERE hub_id = " + std::to_string(sub_hub_) +
                   " AND qty_milli <> 0"),
            0);
  // The next journal takes the next number: the cancelled one keeps its own.
  const auto next = call("POST", "/api/vouchers/stock-journal",
                         journal("2025-05-13", json::array({{{"item_name", "Gadget"}, {"qty", 1}}}), json::array()));
  ASSERT_EQ(next["success"], true) << next.dump();
  EXPECT_NE(next["vch_no"], saved["vch_no"]);

  // Deleting a cancelled voucher is allowed and removes its row.
  ASSERT_EQ(call("DELETE", "/api/vouchers/" + id + "?company_id=1")["success"], true);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers WHERE voucher_id = " + id.substr(4)), 0);
  // Four edit_log rows are expected for the voucher, the number of successful actions taken on it
  // above: save, alter, cancel and delete.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM edit_log WHERE entity_id = " + id.substr(4)), 4);
  expectBooksConsistent();
}

TEST_F(StockVouchersApiTest, LockedDatesAndMissingRightsAreRefused) {
  // The lock covers dates up to 31 May, so a challan dated 15 May must be refused with a message
  // that mentions the lock.
  ASSERT_EQ(call("POST", "/api/settings/lock", {{"company_id", 1}, {"lock_date", "2025-05-31"}})["success"], true);
  const auto locked = call("POST", "/api/vouchers/challan",
                           challan("Delivery Note", "Local Buyer", "2025-05-15", json::array({line("Widget", 1, 1)})));
  EXPECT_EQ(locked["success"], false);
  EXPECT_NE(locked["message"].get<std::string>().find("locked"), std::string::npos) << locked.dump();
}

TEST_F(StockVouchersApiTest, StaffNeedTheRightAndTheStockJournalScreen) {
  // Each staff member pairs a permission set with whether all three inventory saves should
  // succeed.
  const struct {
    std::string user;
    json permissions;
    bool may_save;
  } staff[] = {
      {"meena", {{"canAdd", false}, {"screens", {"StockJournal"}}}, false},
      {"kiran", {{"canAdd", true}, {"screens", {"Sales"}}}, false},
      {"tara", {{"canAdd", true}, {"screens", {"StockJournal"}}}, true},
  };
  // Each member is given a later date in June, 11 to 13, so their attempts do not share a date.
  int day = 10;
  for (const auto& member : staff) {
    SCOPED_TRACE(member.user);
    ASSERT_EQ(call("POST", "/api/users",
                   {{"company_id", 1}, {"username", member.user}, {"password", "pw-1"}, {"role", "Staff"},
                    {"permissions", member.permissions}})["success"],
              true);
    // Every request below goes out under the member's own bearer token, not as the admin.
    const auto headers = bearer(loginToken(1, member.user, "pw-1"));
    const std::string date = "2025-06-" + std::to_string(++day);
    // Each row is a path and a body, both held as json, so the path is read back with
    // get<std::string>.
    const json bodies[][2] = {
        {"/api/vouchers/stock-journal", journal(date, json::array({{{"item_name", "Widget"}, {"qty", 1}}}), json::array())},
        {"/api/vouchers/challan", challan("Delivery Note", "Local Buyer", date, json::array({line("Widget", 1, 1)}))},
        {"/api/vouchers/physical-stock", count(date, json::array({{{"item_id", widget_}, {"physical_qty", 1}}}))},
    };
    for (const auto& [path, body] : bodies) {
      // All three endpoints follow the same rule. Meena lacks canAdd and Kiran lacks the
      // StockJournal screen, so even their challan and count are refused. Only Tara can save all
      // three.
      EXPECT_EQ(call("POST", path.get<std::string>(), body, &headers)["success"], member.may_save) << path;
    }
  }
}

// name becomes the gtest parameter name, so it must use only letters, digits and underscores.
struct BadBody {
  std::string name;
  std::string path;
  json body;
  std::string says;  // a part of the message
};

// Each case gets the full stock fixture, purchase included, before its body is sent.
class RefusedBodyTest : public StockVouchersApiTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(RefusedBodyTest, IsRefusedWithNothingWritten) {
  const auto& c = GetParam();
  const auto before = folderFingerprint(data_dir_);
  json body = c.body;
  // The date is added only to object bodies that carry neither date key. That way each case fails
  // on its own defect, and BadDate keeps its wrong date while the array body is left alone.
  if (body.is_object() && !body.contains("vch_date") && !body.contains("voucher_date")) body["voucher_date"] = "2025-05-12";
  const auto answer = call("POST", c.path, body);
  EXPECT_EQ(answer["success"], false) << answer.dump();
  // Only a part of the refusal message is checked, so the wording around it may vary.
  EXPECT_NE(answer["message"].get<std::string>().find(c.says), std::string::npos) << answer.dump();
  // The fingerprint of the whole data folder is compared, so nothing at all may be written by a
  // refused body.
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

// A valid row of 10 Widgets at ₹5, reused wherever a case needs an item that would otherwise pass.
const json kWidget10 = {{"item_name", "Widget"}, {"qty", 10}, {"rate", 5}};

// The name generator gives each case its own name in the test output.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RefusedBodyTest,
    ::testing::Values(
        BadBody{"NotAnObject", "/api/vouchers/stock-journal", json::array({1}), "JSON object"},
        BadBody{"EmptyJournal", "/api/vouchers/stock-journal",
                {{"source", json::array()}, {"destination", json::array({{{"item_name", ""}, {"qty", ""}}})}}, "at least one item"},
        BadBody{"UnknownItem", "/api/vouchers/stock-journal",
                {{"source", json::array({{{"item_name", "Nothing Such"}, {"qty", 1}}})}}, "no item named"},
        BadBody{"UnknownItemId", "/api/vouchers/stock-journal", {{"source", json::array({{{"item_id", 999}, {"qty", 1}}})}},
                "does not exist"},
        BadBody{"UnknownHub", "/api/vouchers/stock-journal",
                {{"source", json::array({kWidget10})}, {"destination_hub_id", 99}, {"destination", json::array({kWidget10})}}, "does not exist"},
        BadBody{"UnknownRowHub", "/api/vouchers/stock-journal",
                {{"source", json::array({{{"item_name", "Widget"}, {"qty", 1}, {"hub_id", 77}}})}}, "does not exist"},
        BadBody{"AllHubs", "/api/vouchers/stock-journal", {{"hub_id", "ALL"}, {"source", json::array({kWidget10})}}, "branch"},
        BadBody{"NegativeQty", "/api/vouchers/stock-journal", {{"source", json::array({{{"item_name", "Widget"}, {"qty", -2}}})}},
                "negative"},
        BadBody{"TextQty", "/api/vouchers/stock-journal", {{"source", json::array({{{"item_name", "Widget"}, {"qty", "ten"}}})}},
                "must be a number"},
        BadBody{"QtyWithoutItem", "/api/vouchers/stock-journal", {{"source", json::array({{{"item_name", ""}, {"qty", 3}}})}},
                "no item"},
        BadBody{"NotAJournalType", "/api/vouchers/stock-journal", {{"vch_type", "Sales"}, {"source", json::array({kWidget10})}},
                "cannot be saved here"},
        BadBody{"BadDate", "/api/vouchers/stock-journal", {{"voucher_date", "12/05/2025"}, {"source", json::array({kWidget10})}},
                "date"},
        BadBody{"ChallanWithoutParty", "/api/vouchers/challan",
                {{"vch_type", "Delivery Note"}, {"party_name", ""}, {"items", json::array({kWidget10})}}, "Party Name is mandatory"},
        BadBody{"ChallanUnknownParty", "/api/vouchers/challan",
                {{"vch_type", "Delivery Note"}, {"party_name", "Nobody"}, {"items", json::array({kWidget10})}}, "no ledger"},
        BadBody{"EmptyChallan", "/api/vouchers/challan",
                {{"vch_type", "Receipt Note"}, {"party_name", "Supplier Co"}, {"items", json::array()}},
                "Add at least one item"},
        BadBody{"ChallanNegativeRate", "/api/vouchers/challan",
                {{"vch_type", "Receipt Note"},
                 {"party_name", "Supplier Co"},
                 {"items", json::array({{{"item_name", "Widget"}, {"qty", 1}, {"rate", -4}}})}},
                "negative"},
        BadBody{"ChallanItemsNotAList", "/api/vouchers/challan",
                {{"vch_type", "Receipt Note"}, {"party_name", "Supplier Co"}, {"items", "Widget"}}, "list"},
        BadBody{"ChallanOfNoType", "/api/vouchers/challan", {{"party_name", "Supplier Co"}, {"items", json::array({kWidget10})}},
                "Delivery Note or Receipt Note"},
        BadBody{"EmptyCount", "/api/vouchers/physical-stock", {{"vch_date", "2025-05-12"}, {"items", json::array()}},
                "at least one item"},
        BadBody{"NegativeCount", "/api/vouchers/physical-stock",
                {{"vch_date", "2025-05-12"}, {"items", json::array({{{"item_id", 1}, {"physical_qty", -1}}})}}, "negative"},
        BadBody{"TextCount", "/api/vouchers/physical-stock",
                {{"vch_date", "2025-05-12"}, {"items", json::array({{{"item_id", 1}, {"physical_qty", "lots"}}})}},
                "must be a number"},
        BadBody{"CountUnknownHub", "/api/vouchers/physical-stock",
                {{"vch_date", "2025-05-12"}, {"hub_id", 55}, {"items", json::array({{{"item_id", 1}, {"physical_qty", 1}}})}},
                "does not exist"},
        BadBody{"CountedTwice", "/api/vouchers/physical-stock",
                {{"vch_date", "2025-05-12"},
                 {"items", {{{"item_id", 1}, {"physical_qty", 1}}, {{"item_id", 1}, {"physical_qty", 2}}}}},
                "counted twice"}),
    [](const ::testing::TestParamInfo<BadBody>& info) { return info.param.name; });

// The entry screens' line figures, saved: the server books the same amounts.
TEST_F(StockVouchersApiTest, ChallanAndJournalLinesMatchTheSharedCases) {
  // Each case is saved twice: once as a delivery note and once as a consumption-only journal, both
  // from the same rows.
  const auto cases = readCases();
  // The date moves one day per case and is zero-padded to keep YYYY-MM-DD. Every case books
  // Widget, so the challans draw the stock down as they go.
  int day = 1;
  for (const auto& c : cases["lines"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    json rows = json::array();
    // qty and rate are copied as the case gives them, strings included, so the server's parsing is
    // what gets compared.
    for (const auto& row : c["rows"]) rows.push_back({{"item_name", "Widget"}, {"qty", row["qty"]}, {"rate", row["rate"]}});
    const std::string date = "2025-07-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    ++day;
    const auto note = call("POST", "/api/vouchers/challan", challan("Delivery Note", "Local Buyer", date, rows));
    ASSERT_EQ(note["success"], true) << note.dump();
    // The voucher is loaded without a type query.
    const auto loaded = call("GET", "/api/vouchers/" + note["unique_id"].get<std::string>());
    // Amounts are compared in paise, rounded, so float noise in the answer does not matter.
    EXPECT_EQ(std::llround(loaded["data"]["total_amount"].get<double>() * 100), c["total_paise"].get<std::int64_t>());
    ASSERT_EQ(loaded["data"]["items"].size(), c["amounts_paise"].size());
    std::int64_t qty = 0;
    for (std::size_t i = 0; i < c["amounts_paise"].size(); ++i) {
      EXPECT_EQ(std::llround(loaded["data"]["items"][i]["amount"].get<double>() * 100), c["amounts_paise"][i]);
      // Line quantities are summed in thousandths and compared with the case's total.
      qty += std::llround(loaded["data"]["items"][i]["qty"].get<double>() * 1000);
    }
    EXPECT_EQ(qty, c["total_qty_milli"].get<std::int64_t>());

    const auto sj = call("POST", "/api/vouchers/stock-journal", journal(date, rows, json::array()));
    ASSERT_EQ(sj["success"], true) << sj.dump();
    const auto journal_record = call("GET", "/api/vouchers/" + sj["unique_id"].get<std::string>())["data"];
    // The journal's source_total must match the challan's total for the same rows.
    EXPECT_EQ(std::llround(journal_record["source_total"].get<double>() * 100), c["total_paise"].get<std::int64_t>());
  }
}

TEST_F(StockVouchersApiTest, PhysicalDifferencesMatchTheSharedCases) {
  const auto cases = readCases();
  int n = 0;
  for (const auto& c : cases["physical"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // Each case gets a fresh item whose opening is the case's system quantity, parsed from its
    // string, so the book quantity equals that system figure.
    const auto item = createItem({{"item_name", "Counted " + std::to_string(++n)},
                                  {"opening_qty", std::stod(c["system_qty"].get<std::string>())},
                                  {"opening_rate", 10}});
    const auto answer = call("POST", "/api/vouchers/physical-stock",
                             count("2025-05-20", json::array({{{"item_id", item}, {"physical_qty", c["physical_qty"]}}})));
    const auto diff = c["diff_milli"].get<std::int64_t>();
    // A count with no difference is expected to be refused. Any other difference must be saved.
    ASSERT_EQ(answer["success"], diff != 0) << answer.dump();
    if (diff == 0) continue;
    // The movement at the main store equals the case's difference in thousandths. A shortage gives
    // a negative figure.
    EXPECT_EQ(movementsOf(answer["unique_id"]).at({item, main_hub_}).first, diff);
  }
}

}  // namespace
}  // namespace api_test
