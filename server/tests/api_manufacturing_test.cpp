// Recipes, production runs and price lists through the real server: a
// production moves exactly its recipe out and the produced goods in at the
// consumed cost (plus overheads) and keeps the books and the stock reports
// agreeing; cyclic recipes are refused; a replaced recipe stays for the
// productions booked against it; a party's price-level rate changes on the
// day the level's next list takes effect; bad bodies change nothing.

#include <cmath>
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

// Turns a JSON number of rupees into whole paise, rounding to the nearest so that 52.5 gives 5250
// and a value such as 0.29 * 100 = 28.999… still gives 29.
std::int64_t paise(const json& rupees) { return std::llround(rupees.get<double>() * 100); }
// Turns a quantity into thousandths with the same rounding, the unit of qty_milli in
// stock_movements; 2.5 Kg gives 2500.
std::int64_t milli(const json& units) { return std::llround(units.get<double>() * 1000); }

// Every test starts from three items made in SetUp; the helpers send requests through call and
// read Company_1.db directly to check what was stored.
class ManufacturingApiTest : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    // Bought at ₹40 and ₹50: their average cost is that rate.
    flour_ = createItem({{"item_name", "Flour"}, {"gst_rate", 0}, {"opening_value", 60}, {"opening_qty", 1000},
                         {"opening_rate", 40}, {"unit", "Kg"}});
    sugar_ = createItem({{"item_name", "Sugar"}, {"gst_rate", 0}, {"opening_value", 70}, {"opening_qty", 1000},
                         {"opening_rate", 50}, {"unit", "Kg"}});
    // Cake has no opening stock, so its closing quantity and value come only from the productions.
    cake_ = createItem({{"item_name", "Cake"}, {"gst_rate", 0}, {"opening_value", 300}});
    // The first hub listed for company 1; every production body books into it.
    main_hub_ = list("/api/hubs/all/1")[0]["hub_id"].get<std::int64_t>();
  }

  // The file is opened read-only by scalar and movementsOf to check stored rows beside the API
  // answers.
  std::filesystem::path companyFile() const { return data_dir_ / "Company_1.db"; }

  // Builds the rows the way the screen sends them: ids numbered from 1, and item ids and
  // quantities as strings; std::to_string of 0.5 gives "0.500000".
  json saveRecipe(std::int64_t finished, const std::vector<std::pair<std::int64_t, double>>& lines) {
    json rows = json::array();
    int id = 0;
    for (const auto& [item, qty] : lines) {
      rows.push_back({{"id", ++id}, {"raw_item_id", std::to_string(item)}, {"name", ""}, {"qty", std::to_string(qty)}});
    }
    return call("POST", "/api/bom", {{"finished_item_id", std::to_string(finished)}, {"raw_materials", rows}});
  }

  // The query is appended as given, e.g. "?version=1" to load an older recipe version.
  json recipeOf(std::int64_t finished, const std::string& query = "") {
    return call("GET", "/api/bom/" + std::to_string(finished) + query);
  }

  // The body the screen sends: the recipe as loaded, with its own costing.
  json production(std::int64_t finished, double qty, const std::string& date = "2025-06-01",
                  const json& overrides = json::object()) {
    json consumed = json::array();
    const auto recipe = recipeOf(finished);  // kept: the loop must not run over a part of a temporary
    for (const auto& line : recipe["data"]) {
      json row = line;
      row["rate"] = 1;  // the screen's standard rate: the server costs the run itself
      // The recipe quantity per unit times the units produced: 2 Kg of Flour per cake for 5 cakes
      // gives 10.
      row["consumedQty"] = line["quantity"].get<double>() * qty;
      row["cost"] = row["consumedQty"];
      consumed.push_back(row);
    }
    // total_cost and cost_per_unit go out as 1; the tests check that the saved voucher carries the
    // costs the server worked out instead.
    json body = {{"hub_id", main_hub_},     {"vch_date", date},   {"finished_item_id", std::to_string(finished)},
                 {"produced_qty", qty},     {"total_cost", 1},    {"cost_per_unit", 1},
                 {"consumed_items", consumed}};
    // update replaces top-level keys only, e.g. adding overheads or sending another total_cost.
    body.update(overrides);
    return body;
  }

  // Returns the first column of the first row, or -1 when the query yields no row; it opens the
  // file afresh on each call.
  std::int64_t scalar(const std::string& sql) {
    auto db = Database::open(companyFile(), OpenMode::ReadOnly);
    auto query = db.prepare(sql);
    return query.step() ? query.columnInt64(0) : -1;
  }

  // A voucher's movements: item -> (qty_milli, value_paise).
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> movementsOf(const json& saved) {
    auto db = Database::open(companyFile(), OpenMode::ReadOnly);
    auto query = db.prepare(
        "SELECT item_id, SUM(qty_milli), SUM(value_paise) FROM stock_movements WHERE voucher_id = ?1 GROUP BY item_id");
    query.bindAll(saved["data"]["voucher_id"].get<std::int64_t>());
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> found;
    while (query.step()) found[query.columnInt64(0)] = {query.columnInt64(1), query.columnInt64(2)};
    return found;
  }

  // Runs the stock report over the full financial year and returns the item's line, or null when
  // the item has no line.
  json stockLine(std::int64_t item) {
    const auto stock =
        call("POST", "/api/reports/stock", {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}});
    for (const auto& line : stock["data"]) {
      if (line["item_id"] == item) return line;
    }
    return nullptr;
  }

  // Asks the rate of Flour for party_ on the given date and returns it in paise; an empty
  // party_field leaves the level to the party's own setting.
  std::int64_t wholesaleRate(const std::string& date, const std::string& party_field = "Wholesale") {
    const auto answer = call("POST", "/api/smart/get-item-rate",
                             {{"item_id", flour_}, {"party_ledger_id", party_}, {"is_price_level_enabled", true},
                              {"party_price_level", party_field}, {"invoice_date", date}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return paise(answer["rate"]);
  }

  // party_ stays 0 until the price-list test creates a ledger.
  std::int64_t flour_ = 0, sugar_ = 0, cake_ = 0, main_hub_ = 0, party_ = 0;
};

TEST_F(ManufacturingApiTest, ProductionMovesTheRecipeOutAndTheGoodsInAtTheConsumedCost) {
  const auto saved_recipe = saveRecipe(cake_, {{flour_, 2}, {sugar_, 0.5}});
  ASSERT_EQ(saved_recipe["success"], true) << saved_recipe.dump();
  const auto recipe = recipeOf(cake_);
  ASSERT_EQ(recipe["data"].size(), 2u) << recipe.dump();
  EXPECT_EQ(recipe["data"][0]["raw_item_id"], flour_);
  EXPECT_EQ(recipe["data"][0]["item_name"], "Flour");
  EXPECT_EQ(recipe["data"][1]["quantity"], 0.5);

  const auto saved = call("POST", "/api/vouchers/manufacturing", production(cake_, 5));
  ASSERT_EQ(saved["success"], true) << saved.dump();
  const auto moved = movementsOf(saved);
  // Three items move: Flour and Sugar out, Cake in.
  ASSERT_EQ(moved.size(), 3u);
  // 5 cakes × 2 Kg = 10 Kg of Flour out at ₹40 = ₹400; 5 × 0.5 = 2.5 Kg of Sugar at ₹50 = ₹125;
  // the cakes come in at the sum, ₹525 = 52500 paise.
  EXPECT_EQ(moved.at(flour_), std::make_pair(std::int64_t{-10'000}, std::int64_t{-40'000}));
  EXPECT_EQ(moved.at(sugar_), std::make_pair(std::int64_t{-2'500}, std::int64_t{-12'500}));
  EXPECT_EQ(moved.at(cake_), std::make_pair(std::int64_t{5'000}, std::int64_t{52'500}));
  // A production writes stock movements only, with no ledger postings.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM postings WHERE voucher_id = " + saved["data"]["voucher_id"].dump()), 0);

  // The day book lists it; the stock summary values the cakes at their cost.
  const auto daybook = call("GET", "/api/reports/daybook?company_id=1&from=2025-04-01&to=2026-03-31");
  json entry = nullptr;
  for (const auto& row : daybook["entries"]) {
    // If the unique id occurs more than once, the last matching row is kept.
    if (row["unique_id"] == saved["unique_id"]) entry = row;
  }
  ASSERT_FALSE(entry.is_null()) << daybook.dump();
  EXPECT_EQ(entry["vch_type"], "Manufacturing Journal");
  EXPECT_EQ(milli(stockLine(cake_)["closing"]), 5'000);
  EXPECT_EQ(paise(stockLine(cake_)["closing_value"]), 52'500);
  // Flour's closing stock is its opening 1000 Kg less the 10 Kg consumed.
  EXPECT_EQ(milli(stockLine(flour_)["closing"]), 990'000);

  // The balance sheet's closing stock stays the stock summary's.
  const auto stock =
      call("POST", "/api/reports/stock", {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}});
  std::int64_t lines = 0;
  // Adds up the closing value of every item in the stock summary.
  for (const auto& line : stock["data"]) lines += paise(line["closing_value"]);
  const auto accounts =
      call("POST", "/api/reports/final-accounts", {{"company_id", 1}, {"from_date", "2025-04-01"}, {"to_date", "2026-03-31"}});
  ASSERT_EQ(accounts["success"], true) << accounts.dump();
  // The final accounts' closing stock and the "Closing Stock" asset must both equal that sum.
  EXPECT_EQ(paise(accounts["data"]["stock"]["closing"]), lines);
  bool shown = false;
  for (const auto& asset : accounts["data"]["balanceSheet"]["assets"]) {
    if (asset["name"] == "Closing Stock") {
      shown = true;
      EXPECT_EQ(paise(asset["amount"]), lines);
    }
  }
  EXPECT_TRUE(shown) << accounts["data"]["balanceSheet"].dump();

  // Saved as booked: the recipe version and the consumption at cost.
  const auto loaded = call("GET", "/api/vouchers/" + saved["unique_id"].get<std::string>());
  ASSERT_EQ(loaded["success"], true) << loaded.dump();
  // The production records the recipe version it was booked against; the first recipe saved is
  // version 1.
  EXPECT_EQ(loaded["data"]["bom_version"], 1);
  EXPECT_EQ(paise(loaded["data"]["total_cost"]), 52'500);
  // 52500 paise over 5 cakes is 10500 per cake; Flour is recorded at 4000 paise, its cost, and not
  // at the screen's rate of 1.
  EXPECT_EQ(paise(loaded["data"]["cost_per_unit"]), 10'500);
  EXPECT_EQ(paise(loaded["data"]["consumed_items"][0]["rate"]), 4'000);
  // An empty list from the auditor means the books raised no findings.
  EXPECT_TRUE(books_audit::auditCompanyFile(companyFile()).empty());
}

// Runs each case from production_cost.json; every case saves a new Cake recipe, then produces with
// its overheads and a total_cost of 999999 that the server must not take over.
TEST_F(ManufacturingApiTest, ProductionCostCasesSharedWithTheScreen) {
  std::ifstream in(std::string(TAVRELLO_TESTDATA_DIR) + "/production_cost.json");
  const auto file = json::parse(in);
  const std::map<std::string, std::int64_t> items = {{"Flour", flour_}, {"Sugar", sugar_}};
  for (const auto& c : file["cases"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    std::vector<std::pair<std::int64_t, double>> lines;
    for (const auto& component : c["components"]) {
      // items.at throws for any component name other than Flour or Sugar.
      lines.emplace_back(items.at(component["item"]), component["quantity"].get<double>());
    }
    ASSERT_EQ(saveRecipe(cake_, lines)["success"], true);
    const auto saved = call("POST", "/api/vouchers/manufacturing",
                            production(cake_, c["produced_qty"].get<double>(), "2025-06-01",
                                       {{"overheads", c["overheads"]}, {"total_cost", 999999}}));
    ASSERT_EQ(saved["success"], true) << saved.dump();
    const auto loaded = call("GET", "/api/vouchers/" + saved["unique_id"].get<std::string>())["data"];
    for (std::size_t i = 0; i < c["components"].size(); ++i) {
      EXPECT_EQ(milli(loaded["consumed_items"][i]["consumedQty"]), milli(c["expected"]["consumed"][i]));
      EXPECT_EQ(paise(loaded["consumed_items"][i]["cost"]), c["expected"]["costs_paise"][i].get<std::int64_t>());
    }
    // Cake's inward value must equal the expected total, overheads included.
    EXPECT_EQ(movementsOf(saved).at(cake_).second, c["expected"]["total_paise"].get<std::int64_t>());
    EXPECT_EQ(paise(loaded["total_cost"]), c["expected"]["total_paise"].get<std::int64_t>());
    EXPECT_EQ(paise(loaded["cost_per_unit"]), c["expected"]["per_unit_paise"].get<std::int64_t>());
  }
}

TEST_F(ManufacturingApiTest, ARecipeThatConsumesItsOwnItemIsRefused) {
  const auto dough = createItem({{"item_name", "Dough"}, {"gst_rate", 0}});
  ASSERT_EQ(saveRecipe(dough, {{flour_, 1}})["success"], true);
  ASSERT_EQ(saveRecipe(cake_, {{dough, 1}, {sugar_, 1}})["success"], true);
  // Records the data folder before the refusals so that an unchanged fingerprint afterwards shows
  // nothing was written.
  const auto before = folderFingerprint(data_dir_);
  // Dough is made from Flour, and Cake from Dough and Sugar; each recipe below would make some
  // item consume itself.
  for (const auto& [finished, lines] : std::vector<std::pair<std::int64_t, std::vector<std::pair<std::int64_t, double>>>>{
           {cake_, {{cake_, 1}}},             // directly
           {flour_, {{sugar_, 1}, {cake_, 2}}},  // through Cake and Dough
           {dough, {{cake_, 1}}}}) {          // through Cake
    const auto refused = saveRecipe(finished, lines);
    EXPECT_EQ(refused["success"], false) << refused.dump();
    EXPECT_NE(refused["message"].get<std::string>().find("own finished good"), std::string::npos) << refused.dump();
  }
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

TEST_F(ManufacturingApiTest, AReplacedRecipeStaysForTheProductionsBookedAgainstIt) {
  ASSERT_EQ(saveRecipe(cake_, {{flour_, 2}, {sugar_, 0.5}})["success"], true);
  const auto first = call("POST", "/api/vouchers/manufacturing", production(cake_, 4));
  ASSERT_EQ(first["success"], true) << first.dump();
  // Saving again for Cake creates version 2, with Flour only.
  ASSERT_EQ(saveRecipe(cake_, {{flour_, 3}})["success"], true);

  const auto current = recipeOf(cake_);
  // The current recipe is version 2, and both versions stay listed.
  EXPECT_EQ(current["version"], 2);
  ASSERT_EQ(current["data"].size(), 1u);
  EXPECT_EQ(current["versions"].size(), 2u);
  const auto old = recipeOf(cake_, "?version=1");
  ASSERT_EQ(old["data"].size(), 2u) << old.dump();
  EXPECT_EQ(old["data"][1]["raw_item_id"], sugar_);

  const auto loaded = call("GET", "/api/vouchers/" + first["unique_id"].get<std::string>())["data"];
  EXPECT_EQ(loaded["bom_version"], 1);
  ASSERT_EQ(loaded["consumed_items"].size(), 2u);
  // The first production still shows the old recipe's Sugar: 4 cakes × 0.5 Kg = 2 Kg out.
  EXPECT_EQ(movementsOf(first).at(sugar_).first, -2'000);

  // A screen still holding the old recipe is refused; the new one is booked.
  auto stale = production(cake_, 1);
  // Sends the old recipe's consumed lines with the new version current; the server refuses with a
  // message containing "has changed".
  stale["consumed_items"] = loaded["consumed_items"];
  const auto refused = call("POST", "/api/vouchers/manufacturing", stale);
  EXPECT_EQ(refused["success"], false);
  EXPECT_NE(refused["message"].get<std::string>().find("has changed"), std::string::npos) << refused.dump();
  const auto second = call("POST", "/api/vouchers/manufacturing", production(cake_, 2));
  ASSERT_EQ(second["success"], true) << second.dump();
  // 2 cakes × 3 Kg = 6 Kg of Flour under version 2, and no Sugar at all.
  EXPECT_EQ(movementsOf(second).at(flour_).first, -6'000);
  EXPECT_EQ(movementsOf(second).count(sugar_), 0u);
}

TEST_F(ManufacturingApiTest, NegativeStockOfAComponentFollowsTheCompanySetting) {
  // 300 Kg of Sugar per cake against the 1000 Kg in stock.
  ASSERT_EQ(saveRecipe(cake_, {{sugar_, 300}})["success"], true);
  ASSERT_EQ(call("POST", "/api/settings", {{"company_id", 1}, {"preventNegativeStock", true}})["success"], true);
  const auto refused = call("POST", "/api/vouchers/manufacturing", production(cake_, 4));
  EXPECT_EQ(refused["success"], false);
  // 4 cakes need 1200 Kg, more than the 1000 held, so the production is refused and the message
  // names both figures.
  EXPECT_NE(refused["message"].get<std::string>().find("Sugar (Stock: 1000, Needed: 1200)"), std::string::npos)
      << refused.dump();
  // 3 cakes take 900 Kg, which leaves 100.
  ASSERT_EQ(call("POST", "/api/vouchers/manufacturing", production(cake_, 3))["success"], true);
  ASSERT_EQ(call("POST", "/api/settings", {{"company_id", 1}, {"preventNegativeStock", false}})["success"], true);
  ASSERT_EQ(call("POST", "/api/vouchers/manufacturing", production(cake_, 4))["success"], true);
  // With the setting off, 4 more cakes take 1200 Kg: 100 − 1200 = −1100 Kg, i.e. −1,100,000 in
  // thousandths.
  EXPECT_EQ(milli(stockLine(sugar_)["closing"]), -1'100'000);
}

TEST_F(ManufacturingApiTest, ProductionsAreNumberedAndLockedLikeOtherVouchers) {
  ASSERT_EQ(saveRecipe(cake_, {{flour_, 1}})["success"], true);
  const auto one = call("POST", "/api/vouchers/manufacturing", production(cake_, 1));
  const auto two = call("POST", "/api/vouchers/manufacturing", production(cake_, 1));
  ASSERT_EQ(two["success"], true) << two.dump();
  EXPECT_NE(one["vch_no"], two["vch_no"]);
  // The two productions leave two 'create' rows in edit_log.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM edit_log WHERE action = 'create'"), 2);
  // Locking the books up to 30 June covers the default production date of 1 June, so the next
  // production is refused and the folder stays unchanged.
  ASSERT_EQ(call("POST", "/api/settings", {{"company_id", 1}, {"books_locked_till", "2025-06-30"}})["success"], true);
  const auto before = folderFingerprint(data_dir_);
  EXPECT_EQ(call("POST", "/api/vouchers/manufacturing", production(cake_, 1))["success"], false);
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

TEST_F(ManufacturingApiTest, BadBodiesAreRefusedWithNothingWritten) {
  ASSERT_EQ(saveRecipe(cake_, {{flour_, 1}})["success"], true);
  const auto good = production(cake_, 2);
  // Returns a copy of the good body with fields of its first consumed row replaced.
  const auto withConsumed = [&](json row) {
    auto body = good;
    body["consumed_items"][0].update(row);
    return body;
  };
  // Each case gives a name, the path to post to and a body that must be refused: recipes,
  // productions and price lists.
  const std::vector<std::tuple<std::string, std::string, json>> cases = {
      {"recipe without a finished good", "/api/bom", {{"raw_materials", json::array({{{"raw_item_id", flour_}, {"qty", 1}}})}}},
      {"empty recipe", "/api/bom", {{"finished_item_id", cake_}, {"raw_materials", json::array()}}},
      {"unknown raw material", "/api/bom", {{"finished_item_id", cake_}, {"raw_materials", json::array({{{"raw_item_id", 999}, {"qty", 1}}})}}},
      {"zero quantity", "/api/bom", {{"finished_item_id", cake_}, {"raw_materials", json::array({{{"raw_item_id", flour_}, {"qty", "0"}}})}}},
      {"negative quantity", "/api/bom", {{"finished_item_id", cake_}, {"raw_materials", json::array({{{"raw_item_id", flour_}, {"qty", -1}}})}}},
      {"unknown finished good", "/api/bom", {{"finished_item_id", 999}, {"raw_materials", json::array({{{"raw_item_id", flour_}, {"qty", 1}}})}}},
      {"nothing produced", "/api/vouchers/manufacturing", [&] { auto b = good; b["produced_qty"] = 0; return b; }()},
      {"negative production", "/api/vouchers/manufacturing", [&] { auto b = good; b["produced_qty"] = "-2"; return b; }()},
      {"unknown item to produce", "/api/vouchers/manufacturing", [&] { auto b = good; b["finished_item_id"] = "999"; return b; }()},
      {"item without a recipe", "/api/vouchers/manufacturing", [&] { auto b = good; b["finished_item_id"] = sugar_; b.erase("consumed_items"); return b; }()},
      {"unknown component", "/api/vouchers/manufacturing", withConsumed({{"raw_item_id", 999}})},
      {"negative component rate", "/api/vouchers/manufacturing", withConsumed({{"rate", -5}})},
      {"negative overheads", "/api/vouchers/manufacturing", [&] { auto b = good; b["overheads"] = -10; return b; }()},
      {"all branches", "/api/vouchers/manufacturing", [&] { auto b = good; b["hub_id"] = "ALL"; return b; }()},
      {"price list with a negative rate", "/api/price-list/save",
       {{"price_level", "Wholesale"}, {"applicable_date", "2025-05-01"}, {"items_data", json::array({{{"item_id", flour_}, {"custom_rate", -1}}})}}},
      {"price list of an unknown item", "/api/price-list/save",
       {{"price_level", "Wholesale"}, {"applicable_date", "2025-05-01"}, {"items_data", json::array({{{"item_id", 999}, {"custom_rate", 5}}})}}},
      {"price list without a level", "/api/price-list/save",
       {{"price_level", ""}, {"applicable_date", "2025-05-01"}, {"items_data", json::array()}}},
      {"price list with a bad date", "/api/price-list/save",
       {{"price_level", "Retail"}, {"applicable_date", "01/05/2025"}, {"items_data", json::array()}}},
      {"discount above 100", "/api/price-list/save",
       {{"price_level", "Retail"}, {"applicable_date", "2025-05-01"}, {"items_data", json::array({{{"item_id", flour_}, {"discount", 101}}})}}},
  };
  const auto before = folderFingerprint(data_dir_);
  for (const auto& [name, path, body] : cases) {
    const auto answer = call("POST", path, body);
    // Every refusal must also carry a message that is not empty.
    EXPECT_EQ(answer["success"], false) << name << ": " << answer.dump();
    EXPECT_FALSE(answer["message"].get<std::string>().empty()) << name;
  }
  // An unchanged fingerprint shows that none of the refused calls wrote anything.
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

TEST_F(ManufacturingApiTest, ThePartysLevelRateChangesOnTheDayTheNextListTakesEffect) {
  // The party carries the Wholesale level, which the empty party_field below falls back to.
  party_ = createLedger({{"ledger_name", "Bulk Buyer"}, {"group_name", "Sundry Debtors"}, {"state", "Madhya Pradesh"},
                         {"price_level", "Wholesale"}});
  // Saves a Wholesale list taking effect on the given date, with Flour's rate and discount and
  // Sugar at 0.
  const auto save = [&](const std::string& date, double rate, double discount) {
    return call("POST", "/api/price-list/save",
                {{"price_level", "Wholesale"}, {"applicable_date", date},
                 {"items_data", json::array({{{"item_id", flour_}, {"item_name", "Flour"}, {"custom_rate", rate}, {"discount", discount}},
                                             {{"item_id", sugar_}, {"item_name", "Sugar"}, {"custom_rate", 0}, {"discount", 0}}})}});
  };
  ASSERT_EQ(save("2025-05-01", 55, 2)["success"], true);
  ASSERT_EQ(save("2025-06-01", 52.5, 0)["success"], true);

  EXPECT_EQ(wholesaleRate("2025-04-30"), 6'000);  // before any list: the standard rate
  // The May list's ₹55 applies from 1 May through 31 May; the June list's ₹52.50 (5250 paise)
  // takes over on 1 June.
  EXPECT_EQ(wholesaleRate("2025-05-01"), 5'500);
  EXPECT_EQ(wholesaleRate("2025-05-31"), 5'500);
  EXPECT_EQ(wholesaleRate("2025-06-01"), 5'250);
  EXPECT_EQ(wholesaleRate("2025-06-01", ""), 5'250);  // the party's own level
  const auto discounted = call("POST", "/api/smart/get-item-rate",
                               {{"item_id", flour_}, {"party_ledger_id", party_}, {"is_price_level_enabled", true},
                                {"party_price_level", "Wholesale"}, {"invoice_date", "2025-05-20"}});
  // On 20 May the rate comes from the price list together with its 2 discount.
  EXPECT_EQ(discounted["source"], "price_list");
  EXPECT_EQ(discounted["discount"], 2);
  const auto off = call("POST", "/api/smart/get-item-rate",
                        {{"item_id", flour_}, {"party_ledger_id", party_}, {"is_price_level_enabled", false},
                         {"party_price_level", "Wholesale"}, {"invoice_date", "2025-05-20"}});
  // With price levels turned off, the item's own rate is used even for a Wholesale party.
  EXPECT_EQ(off["source"], "item");

  // The list as the screen loads it, on a day and by default (today).
  const auto may = call("GET", "/api/price-list/Wholesale?date=2025-05-15");
  ASSERT_EQ(may["success"], true) << may.dump();
  // On 15 May the list in force is the one dated 1 May.
  EXPECT_EQ(may["applicable_date"], "2025-05-01");
  json flour_row = nullptr;
  for (const auto& row : may["data"]) {
    if (row["item_id"] == flour_) flour_row = row;
  }
  EXPECT_EQ(flour_row["custom_rate"], 55);
  EXPECT_EQ(flour_row["discount"], 2);
  // Each row also carries the item's standard rate of 60 beside the list's rate.
  EXPECT_EQ(flour_row["standard_rate"], 60);
  EXPECT_EQ(call("GET", "/api/price-list/Wholesale")["applicable_date"], "2025-06-01");
  // A level with no saved list answers an empty date; %20 is the space in the level's name.
  EXPECT_EQ(call("GET", "/api/price-list/Distributor%20Plus")["applicable_date"], "");

  const auto levels = call("GET", "/api/price-levels/1");
  ASSERT_EQ(levels["success"], true);
  // The levels are returned as objects with a level_name; here Wholesale is the only one.
  EXPECT_EQ(levels["data"], json::array({{{"level_name", "Wholesale"}}}));
}

}  // namespace
}  // namespace api_test
