// The stock summary and the item ledger through the real server, on a book
// with two hubs: opening stock, purchases and sales at both, a move between
// the hubs, a customer's return and a return to a supplier, a cancelled
// sale. Every figure is checked against an auditor that recomputes it from
// the raw movement rows of the company file with the valuation rule written
// out here, not from the day totals the server reads.

#include <cmath>
#include <map>

#include "api_masters_support.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

std::int64_t paise(const json& rupees) { return std::llround(rupees.get<double>() * 100); }
std::int64_t milli(const json& units) { return std::llround(units.get<double>() * 1000); }

// One raw movement of an item.
struct RawMovement {
  std::string date;
  std::int64_t hub_id = 0;
  std::int64_t qty_milli = 0;
  std::int64_t value_paise = 0;
  std::string type;  // the voucher type's name; empty for opening stock
  std::string vch_no;
};

// The book of one financial year, recomputed from stock_movements.
class StockAuditor {
 public:
  StockAuditor(const std::filesystem::path& file, std::int64_t item_id) {
    auto db = tavrello::store::Database::open(file, tavrello::store::OpenMode::ReadOnly);
    auto query = db.prepare(
        "SELECT m.date, m.hub_id, m.qty_milli, m.value_paise, IFNULL(t.name, ''), IFNULL(v.vch_no, '') "
        "FROM stock_movements m LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
        "LEFT JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id "
        "WHERE m.item_id = ?1 AND (m.voucher_id IS NULL OR v.status = 'normal') ORDER BY m.date, m.movement_id");
    query.bindAll(item_id);
    while (query.step()) {
      movements_.push_back({query.columnText(0), query.columnInt64(1), query.columnInt64(2), query.columnInt64(3),
                            query.columnText(4), query.columnText(5)});
    }
  }

  const std::vector<RawMovement>& movements() const { return movements_; }

  // Opening stock counts before everything; hub 0: every hub.
  std::int64_t qtyAt(const std::string& date, std::int64_t hub = 0) const {
    std::int64_t qty = 0;
    for (const auto& m : movements_) {
      if ((m.type.empty() || m.date <= date) && (hub == 0 || m.hub_id == hub)) qty += m.qty_milli;
    }
    return qty;
  }
  // Inward (or outward) quantity of vouchers dated in [from, to].
  std::int64_t moved(const std::string& from, const std::string& to, std::int64_t hub, bool inward) const {
    std::int64_t qty = 0;
    for (const auto& m : movements_) {
      if (m.type.empty() || m.date < from || m.date > to || (hub != 0 && m.hub_id != hub)) continue;
      if (inward && m.qty_milli > 0) qty += m.qty_milli;
      if (!inward && m.qty_milli < 0) qty -= m.qty_milli;
    }
    return qty;
  }
  // What goes into the average: the opening, purchases, and both kinds of
  // return; a move between hubs (a stock journal here) and sales do not.
  std::pair<std::int64_t, std::int64_t> poolAt(const std::string& date) const {
    std::int64_t qty = 0, value = 0;
    for (const auto& m : movements_) {
      const bool pooled = m.type.empty() || m.type == "Purchase" || m.type == "Credit Note" || m.type == "Debit Note";
      if (pooled && (m.type.empty() || m.date <= date)) {
        qty += m.qty_milli;
        value += m.value_paise;
      }
    }
    return {qty, value};
  }
  std::int64_t valueAt(const std::string& date, std::int64_t qty) const {
    const auto [pool_qty, pool_value] = poolAt(date);
    if (pool_qty <= 0) return 0;
    return std::llround(static_cast<long double>(qty) * pool_value / pool_qty);
  }
  const RawMovement& byNumber(const std::string& type, const std::string& vch_no) const {
    for (const auto& m : movements_) {
      if (m.type == type && m.vch_no == vch_no) return m;
    }
    throw std::runtime_error("no movement of " + vch_no);
  }

 private:
  std::vector<RawMovement> movements_;
};

class StockReports : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    createLedger({{"ledger_name", "Gupta Wholesale"}, {"group_name", "Sundry Creditors"}});
    createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"}});
    const auto hub = call("POST", "/api/hubs", {{"hub_name", "Sub Godown"}, {"hub_type", "Sub-Godown"}});
    ASSERT_EQ(hub["success"], true) << hub.dump();
    sub_ = hub["data"]["hub_id"].get<std::int64_t>();
    main_ = list("/api/hubs/all/1")[0]["hub_id"].get<std::int64_t>();
    const auto group = call("POST", "/api/item-groups", {{"company_id", 1}, {"group_name", "Grains"}});
    ASSERT_EQ(group["success"], true) << group.dump();
    rice_ = createItem({{"item_name", "Basmati Rice 5kg"}, {"gst_rate", 5}, {"item_group", "Grains"},
                        {"item_category", "Staples, Rice"}, {"opening_qty", "100"}, {"opening_rate", 400}});
    dal_ = createItem({{"item_name", "Toor Dal 1kg"}, {"gst_rate", 5}, {"opening_qty", "50"}, {"opening_rate", 100}});
  }

  // The saved invoice's number (its unique reference in `unique_id_`).
  std::string invoice(const char* type, std::int64_t hub, const char* party, const char* date, const char* item,
                      double qty, double rate, const std::string& original = "") {
    const json line{{"item_name", item}, {"qty", qty}, {"unit", "Nos"}, {"rate", rate},
                    {"tax_percent", 5},  {"discount_percent", 0}, {"total", qty * rate}};
    json body{{"company_id", 1},  {"hub_id", hub},       {"vch_type", type},      {"vch_no", ""},
              {"party_name", party}, {"total_amount", std::round(qty * rate * 105) / 100}, {"voucher_date", date},
              {"narration", ""},  {"items", json::array({line})}, {"edit_vch_no", nullptr}};
    if (!original.empty()) body["original_vch_no"] = original;
    const auto answer = call("POST", "/api/vouchers/sales", body);
    EXPECT_EQ(answer["success"], true) << type << " " << answer.dump();
    last_unique_id_ = answer["data"].value("unique_id", std::string());
    return answer["data"].value("vch_no", std::string());
  }

  // Goods moved from one hub to the other by a stock journal: out of one,
  // into the other, at the day's average cost.
  void transfer(const char* date, const char* item, int qty, std::int64_t from, std::int64_t to) {
    const json body = {{"company_id", 1},
                       {"vch_type", "Stock Journal"},
                       {"vch_no", ""},
                       {"voucher_date", date},
                       {"hub_id", from},
                       {"narration", "to the main store"},
                       {"source", json::array({{{"item_name", item}, {"qty", qty}}})},
                       {"destination", json::array({{{"item_name", item}, {"qty", qty}}})},
                       {"destination_hub_id", to}};
    const auto answer = call("POST", "/api/vouchers/stock-journal", body);
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  void postScenario() {
    purchase_ = invoice("Purchase", sub_, "Gupta Wholesale", "2025-04-10", "Basmati Rice 5kg", 100, 500);
    sale_ = invoice("Sales", main_, "Agarwal Kirana", "2025-04-20", "Basmati Rice 5kg", 120, 700);
    invoice("Sales", main_, "Agarwal Kirana", "2025-05-05", "Toor Dal 1kg", 40, 250);
    transfer("2025-05-10", "Basmati Rice 5kg", 30, sub_, main_);
    invoice("Purchase", main_, "Gupta Wholesale", "2025-06-01", "Basmati Rice 5kg", 50, 560);
    credit_note_ = invoice("Credit Note", main_, "Agarwal Kirana", "2025-07-05", "Basmati Rice 5kg", 5, 700, sale_);
    debit_note_ = invoice("Debit Note", sub_, "Gupta Wholesale", "2025-08-01", "Basmati Rice 5kg", 10, 520, purchase_);
    invoice("Sales", sub_, "Agarwal Kirana", "2025-09-01", "Basmati Rice 5kg", 20, 700);
    const auto answer = call("POST", "/api/vouchers/cancel", {{"vch_no", last_unique_id_}, {"vch_type", "Sales"}, {"company_id", 1}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  json summary(const std::string& from, const std::string& to, const json& hub) {
    const auto answer =
        call("POST", "/api/reports/stock", {{"company_id", 1}, {"from_date", from}, {"to_date", to}, {"hub_id", hub}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer;
  }

  json itemLedger(std::int64_t item, const std::string& from, const std::string& to, const json& hub = nullptr) {
    json body{{"item_id", item}, {"from_date", from}, {"to_date", to}};
    if (!hub.is_null()) body["hub_id"] = hub;
    const auto answer = call("POST", "/api/reports/item-ledger", body);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer;
  }

  StockAuditor auditor(std::int64_t item) { return StockAuditor(data_dir_ / "Company_1.db", item); }

  std::int64_t main_ = 0;
  std::int64_t sub_ = 0;
  std::int64_t rice_ = 0;
  std::int64_t dal_ = 0;
  std::string purchase_;
  std::string sale_;
  std::string credit_note_;
  std::string debit_note_;
  std::string last_unique_id_;
};

json lineOf(const json& lines, std::int64_t item_id) {
  for (const auto& line : lines) {
    if (line["item_id"] == item_id) return line;
  }
  return nullptr;
}

}  // namespace

TEST_F(StockReports, SummaryPerHubAndForTheCompanyAgreesWithTheRawMovements) {
  postScenario();
  const std::string from = "2025-05-01", before = "2025-04-30", to = "2026-03-31";
  for (const auto item : {rice_, dal_}) {
    const auto audit = auditor(item);
    std::int64_t hub_closings = 0;
    for (const auto hub : {std::int64_t{0}, main_, sub_}) {
      SCOPED_TRACE("item " + std::to_string(item) + " hub " + std::to_string(hub));
      const auto line = lineOf(summary(from, to, hub == 0 ? json("ALL") : json(hub))["data"], item);
      ASSERT_FALSE(line.is_null());
      const auto opening = audit.qtyAt(before, hub), closing = audit.qtyAt(to, hub);
      EXPECT_EQ(milli(line["opening"]), opening);
      EXPECT_EQ(milli(line["inwards"]), audit.moved(from, to, hub, true));
      EXPECT_EQ(milli(line["outwards"]), audit.moved(from, to, hub, false));
      EXPECT_EQ(milli(line["closing"]), closing);
      EXPECT_EQ(paise(line["opening_value"]), audit.valueAt(before, opening));
      EXPECT_EQ(paise(line["closing_value"]), audit.valueAt(to, closing));
      if (hub != 0) hub_closings += closing;
    }
    // The hubs add up to the company: the move between them nets to nothing.
    EXPECT_EQ(hub_closings, audit.qtyAt(to));
  }
  // Rice, by hand: 100 opening + 100 + 50 bought + 5 back - 120 sold - 10
  // returned; the main store 100 - 120 + 30 + 50 + 5, the godown 100 - 30 - 10.
  EXPECT_EQ(lineOf(summary(from, to, "ALL")["data"], rice_)["closing"], 125);
  EXPECT_EQ(lineOf(summary(from, to, main_)["data"], rice_)["closing"], 65);
  EXPECT_EQ(lineOf(summary(from, to, sub_)["data"], rice_)["closing"], 60);
}

TEST_F(StockReports, GroupsAndCategoriesTotalTheirItems) {
  postScenario();
  const auto answer = summary("2025-04-01", "2026-03-31", "ALL");
  const auto rice = lineOf(answer["data"], rice_), dal = lineOf(answer["data"], dal_);
  const auto row = [](const json& rows, const std::string& name) {
    for (const auto& entry : rows) {
      if (entry["name"] == name) return entry;
    }
    return json(nullptr);
  };
  EXPECT_EQ(row(answer["groups"], "Grains")["closing_value"], rice["closing_value"]);
  // An item in two categories counts in both; one with none is Uncategorized
  // (the item master gives it "Not Applicable", which stands as a name).
  EXPECT_EQ(row(answer["categories"], "Staples")["closing"], rice["closing"]);
  EXPECT_EQ(row(answer["categories"], "Rice")["closing"], rice["closing"]);
  EXPECT_EQ(paise(answer["totals"]["closing_value"]), paise(rice["closing_value"]) + paise(dal["closing_value"]));
}

TEST_F(StockReports, BalanceSheetClosingStockIsTheSummaryClosingValue) {
  postScenario();
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"2025-04-01", "2026-03-31"}, {"2025-04-01", "2025-07-31"}, {"2025-06-01", "2025-06-30"}}) {
    SCOPED_TRACE(from + " to " + to);
    const auto stock = summary(from, to, "ALL");
    std::int64_t lines = 0, opening = 0;
    for (const auto& line : stock["data"]) {
      lines += paise(line["closing_value"]);
      opening += paise(line["opening_value"]);
    }
    const auto accounts =
        call("POST", "/api/reports/final-accounts", {{"company_id", 1}, {"from_date", from}, {"to_date", to}});
    ASSERT_EQ(accounts["success"], true) << accounts.dump();
    EXPECT_EQ(paise(accounts["data"]["stock"]["closing"]), lines);
    EXPECT_EQ(paise(stock["totals"]["closing_value"]), lines);
    EXPECT_EQ(paise(accounts["data"]["stock"]["opening"]), opening);
    for (const auto& asset : accounts["data"]["balanceSheet"]["assets"]) {
      if (asset["name"] == "Closing Stock") {
        EXPECT_EQ(paise(asset["amount"]), lines);
      }
    }
  }
}

TEST_F(StockReports, ItemLedgerRunsQuantityAndValueFromTheOpening) {
  postScenario();
  const auto audit = auditor(rice_);
  for (const auto hub : {std::int64_t{0}, main_, sub_}) {
    SCOPED_TRACE("hub " + std::to_string(hub));
    const std::string from = "2025-04-15", to = "2026-03-31";
    const auto answer = itemLedger(rice_, from, to, hub == 0 ? json(nullptr) : json(hub));
    std::int64_t balance = audit.qtyAt("2025-04-14", hub);
    EXPECT_EQ(milli(answer["opening_balance"]), balance);
    EXPECT_EQ(paise(answer["opening_value"]), audit.valueAt("2025-04-14", balance));
    std::size_t index = 0;
    for (const auto& m : audit.movements()) {
      if (m.type.empty() || m.date < from || (hub != 0 && m.hub_id != hub)) continue;
      ASSERT_LT(index, answer["data"].size());
      const auto& row = answer["data"][index++];
      balance += m.qty_milli;
      EXPECT_EQ(row["vch_no"], m.vch_no);
      EXPECT_EQ(row["vch_date"], m.date);
      EXPECT_EQ(milli(row["inward"]) - milli(row["outward"]), m.qty_milli);
      EXPECT_EQ(milli(row["balance"]), balance);
      EXPECT_EQ(paise(row["balance_value"]), audit.valueAt(m.date, balance));
    }
    EXPECT_EQ(index, answer["data"].size());
    EXPECT_EQ(milli(answer["closing_balance"]), audit.qtyAt(to, hub));
    EXPECT_EQ(paise(answer["closing_value"]), audit.valueAt(to, audit.qtyAt(to, hub)));
  }
  // The ledger names the party and the hub for each line.
  const auto first = itemLedger(rice_, "2025-04-01", "2025-04-30")["data"];
  EXPECT_EQ(first[0]["party_name"], "Gupta Wholesale");
  EXPECT_EQ(first[0]["hub_name"], "Sub Godown");
  EXPECT_EQ(first[1]["vch_type"], "Sales");
}

// Goods coming back from a customer enter the stock at what they cost when
// they left, not at the note's selling price; goods sent back to a supplier
// leave at what that purchase brought them in at.
TEST_F(StockReports, ReturnsAreValuedAtCost) {
  postScenario();
  const auto audit = auditor(rice_);
  // The credit note named the sale of 20 April: 5 at that day's average
  // (40,000 + 50,000) / 200 = 450, not the note's 700. The debit note named
  // the purchase of 10 April: 10 at its 500, not the note's 520.
  EXPECT_EQ(audit.byNumber("Credit Note", credit_note_).value_paise, audit.valueAt("2025-04-20", 5000));
  EXPECT_EQ(audit.byNumber("Credit Note", credit_note_).value_paise, 225000);
  EXPECT_EQ(audit.byNumber("Debit Note", debit_note_).value_paise, -500000);
  const auto accounts = call("POST", "/api/reports/final-accounts",
                             {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}});
  ASSERT_EQ(accounts["success"], true) << accounts.dump();
  // Rice: 125 left from a pool of 245 worth 40,000 + 50,000 + 28,000 +
  // 2,250 - 5,000; dal: 10 left at the opening's 100.
  const std::int64_t rice = std::llround(125.0L * 11525000 / 245);
  EXPECT_EQ(paise(accounts["data"]["stock"]["closing"]), rice + 100000);
}

// A return that names no sale comes in at the average on its own date.
TEST_F(StockReports, AReturnWithoutItsSaleComesInAtTheAverageOfItsDate) {
  invoice("Purchase", main_, "Gupta Wholesale", "2025-04-10", "Basmati Rice 5kg", 100, 500);
  const auto note = invoice("Credit Note", main_, "Agarwal Kirana", "2025-05-01", "Basmati Rice 5kg", 4, 900);
  const auto audit = auditor(rice_);
  EXPECT_EQ(audit.byNumber("Credit Note", note).value_paise, 4 * 45000);  // (40,000 + 50,000) / 200
}

TEST_F(StockReports, MalformedBodiesAreRefusedAndChangeNothing) {
  postScenario();
  const auto before = folderFingerprint(data_dir_);
  const std::vector<std::pair<std::string, json>> cases = {
      {"/api/reports/stock", {{"company_id", 1}, {"from_date", "2025-13-01"}, {"to_date", "2026-03-31"}}},
      {"/api/reports/stock", {{"company_id", 1}, {"from_date", "2026-04-01"}, {"to_date", "2025-04-01"}}},
      {"/api/reports/stock", {{"company_id", 1}, {"hub_id", "Main"}}},
      {"/api/reports/stock", {{"company_id", 1}, {"hub_id", 999}}},
      {"/api/reports/stock", {{"company_id", 1}, {"hub_id", true}}},
      {"/api/reports/stock", {{"company_id", 1}, {"to_date", 20260331}}},
      {"/api/reports/stock", json::array({1, 2})},
      {"/api/reports/item-ledger", {{"from_date", "2025-04-01"}}},
      {"/api/reports/item-ledger", {{"item_id", "rice"}}},
      {"/api/reports/item-ledger", {{"item_id", -3}}},
      {"/api/reports/item-ledger", {{"item_id", 9999}}},
      {"/api/reports/item-ledger", {{"item_id", rice_}, {"from_date", "yesterday"}}},
      {"/api/reports/item-ledger", {{"item_id", rice_}, {"hub_id", 999}}},
  };
  for (const auto& [path, body] : cases) {
    SCOPED_TRACE(path + " " + body.dump());
    auto client = server_->client();
    const auto result = client.Post(path, admin_, body.dump(), "application/json");
    ASSERT_TRUE(result);
    EXPECT_GE(result->status, 400);
    EXPECT_LT(result->status, 500);
    const auto answer = envelopeOf(result);
    EXPECT_EQ(answer["success"], false);
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
  }
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}
