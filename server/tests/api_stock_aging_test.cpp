// Stock aging, batch expiry and the store register through the real server.
// The aging figures are hand-computed layer by layer below; "today" is
// fixed at 2025-04-30.

#include <cmath>

#include "api_masters_support.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Quantities and money are scaled to whole thousandths and paise and rounded, so checks compare
// integers and not doubles.
std::int64_t milli(const json& units) { return std::llround(units.get<double>() * 1000); }
std::int64_t paise(const json& rupees) { return std::llround(rupees.get<double>() * 100); }

class StockAnalysis : public MastersApiTest {
 protected:
  ServerOptions initialOptions() override {
    ServerOptions options;
    // The aging and expiry checks count days from this fixed date.
    options.env["TAVRELLO_TEST_TODAY"] = "2025-04-30";
    return options;
  }

  void SetUp() override {
    MastersApiTest::SetUp();
    createLedger({{"ledger_name", "Gupta Wholesale"}, {"group_name", "Sundry Creditors"}});
    createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"}});
    // The first hub listed for the company; every invoice and challan is booked there.
    main_ = list("/api/hubs/all/1")[0]["hub_id"].get<std::int64_t>();
  }

  // An invoice of one goods line at 0% GST; `batch` and `expiry` when given.
  json invoice(const char* type, const char* party, const char* date, const char* item, double qty, double rate,
               const std::string& batch = "", const std::string& expiry = "") {
    // Wraps `send` with an expectation of success; tests that expect a refusal call `send`
    // directly.
    const auto answer = send(type, party, date, item, qty, rate, batch, expiry);
    EXPECT_EQ(answer["success"], true) << type << " " << answer.dump();
    return answer;
  }

  json send(const char* type, const char* party, const char* date, const char* item, double qty, double rate,
               const std::string& batch = "", const std::string& expiry = "") {
    // One goods line at 0% tax with no discount, so the line total and the invoice total are both
    // qty × rate.
    json line{{"item_name", item}, {"qty", qty},        {"unit", "Nos"},       {"rate", rate},
              {"tax_percent", 0},  {"discount_percent", 0}, {"total", qty * rate}};
    if (!batch.empty()) line["batch_no"] = batch;
    if (!expiry.empty()) line["expiry_date"] = expiry;
    const json body{{"company_id", 1},       {"hub_id", main_},     {"vch_type", type},
                    {"vch_no", ""},          {"party_name", party}, {"total_amount", qty * rate},
                    {"voucher_date", date},  {"narration", ""},     {"items", json::array({line})},
                    {"edit_vch_no", nullptr}};
    return call("POST", "/api/vouchers/sales", body);
  }

  json aging(const json& extra = json::object()) {
    json body{{"company_id", 1}, {"as_on_date", "2025-04-30"}};
    // `update` lets a test replace the date or add a method, limits or hub without rebuilding the
    // body.
    body.update(extra);
    return call("POST", "/api/reports/stock-aging", body);
  }

  std::int64_t main_ = 0;
};

// Returns the first element whose `key` equals `name`, or JSON null when none does; callers check
// `is_object` or `is_null`.
json lineNamed(const json& lines, const std::string& name, const char* key = "name") {
  for (const auto& line : lines) {
    if (line[key] == name) return line;
  }
  return nullptr;
}

}  // namespace

// Purchases of 10 @ 100 on 10 Jan, 10 @ 110 on 20 Feb and 10 @ 120 on
// 15 Mar; sales of 4 on 1 Feb and 8 on 25 Mar. On 30 Apr the layers are
// 110, 69 and 46 days old.
//   FIFO: 1 Feb takes 4 of Jan (6 left); 25 Mar takes the 6 of Jan and 2 of
//         Feb: left 8 of Feb (69 days) + 10 of Mar (46 days), worth
//         8 x 110 + 10 x 120 = 2,080.
//   LIFO: 1 Feb takes 4 of Jan; 25 Mar takes 8 of Mar: left 6 of Jan (110
//         days), 10 of Feb (69), 2 of Mar (46), worth 600 + 1,100 + 240.
TEST_F(StockAnalysis, AgingBucketsFollowTheMethodAndTheDayLimits) {
  ASSERT_GT(createItem({{"item_name", "Basmati Rice"}, {"gst_rate", 0}}), 0);
  invoice("Purchase", "Gupta Wholesale", "2025-01-10", "Basmati Rice", 10, 100);
  invoice("Sales", "Agarwal Kirana", "2025-02-01", "Basmati Rice", 4, 150);
  invoice("Purchase", "Gupta Wholesale", "2025-02-20", "Basmati Rice", 10, 110);
  invoice("Purchase", "Gupta Wholesale", "2025-03-15", "Basmati Rice", 10, 120);
  invoice("Sales", "Agarwal Kirana", "2025-03-25", "Basmati Rice", 8, 150);

  struct Case {
    const char* method;
    std::vector<int> limits;
    std::array<std::int64_t, 4> buckets;  // whole units
    std::int64_t value_rupees;
  };
  // With layers 46, 69 and 110 days old, FIFO holds 10 at 46 and 8 at 69 days, while LIFO holds 2
  // at 46, 10 at 69 and 6 at 110. With limits 30/60/90 FIFO gives {0,10,8,0}; with 50/70/100 it
  // gives {10,8,0,0}; with 45/68/109 each age is one past a limit and moves up a bucket.
  const Case cases[] = {
      {"FIFO", {30, 60, 90}, {0, 10, 8, 0}, 2080},
      {"LIFO", {30, 60, 90}, {0, 2, 10, 6}, 1940},
      {"FIFO", {50, 70, 100}, {10, 8, 0, 0}, 2080},
      {"LIFO", {50, 70, 100}, {2, 10, 0, 6}, 1940},
      {"LIFO", {45, 68, 109}, {0, 2, 10, 6}, 1940},  // the limits themselves belong to the lower bucket
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.limits[0]));
    const auto answer = aging({{"valuation_method", c.method}, {"day_limits", c.limits}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(answer["valuation_method"], c.method);
    const auto line = lineNamed(answer["data"], "Basmati Rice");
    ASSERT_TRUE(line.is_object()) << answer.dump();
    // The bucket field names stay fixed whatever limits are sent; only the labels in `buckets`
    // follow them.
    const char* keys[] = {"age_0_30", "age_31_60", "age_61_90", "age_90_plus"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(milli(line[keys[i]]), c.buckets[i] * 1000) << keys[i];
    // 30 bought − 12 sold = 18 on hand, whatever the method.
    EXPECT_EQ(milli(line["current_stock"]), 18000);
    EXPECT_EQ(paise(line["stock_value"]), c.value_rupees * 100);
    EXPECT_EQ(paise(answer["total_value"]), c.value_rupees * 100);
  }
  const auto named = aging({{"valuation_method", "FIFO"}, {"day_limits", {15, 45, 120}}});
  // Labels follow the limits: each range starts one day past the previous limit, and the last one
  // is open-ended.
  EXPECT_EQ(named["buckets"], json({"0-15 Days", "16-45 Days", "46-120 Days", "> 120 Days (Dead)"}));
}

TEST_F(StockAnalysis, AgingTakesTheSettingWhenNoMethodIsSentAndRefusesBadInput) {
  ASSERT_GT(createItem({{"item_name", "Basmati Rice"}, {"gst_rate", 0}}), 0);
  invoice("Purchase", "Gupta Wholesale", "2025-01-10", "Basmati Rice", 10, 100);
  // With no method sent and none saved, FIFO is used.
  EXPECT_EQ(aging()["valuation_method"], "FIFO");
  const auto saved = call("POST", "/api/settings", {{"company_id", 1}, {"stockValuationMethod", "LIFO"}});
  ASSERT_EQ(saved["success"], true) << saved.dump();
  // Once the company setting names LIFO, a request without a method follows it.
  EXPECT_EQ(aging()["valuation_method"], "LIFO");

  // An unknown method, limits out of order, too few limits, a non-number limit, an impossible date
  // and an unknown hub are each refused.
  const json bad[] = {{{"valuation_method", "AVERAGE"}},
                      {{"day_limits", {60, 30, 90}}},
                      {{"day_limits", {30, 60}}},
                      {{"day_limits", {30, "sixty", 90}}},
                      {{"as_on_date", "31/04/2025"}},
                      {{"hub_id", 999}}};
  for (const auto& body : bad) {
    const auto answer = aging(body);
    EXPECT_EQ(answer["success"], false) << body.dump();
    // Every refusal must also carry a non-empty message.
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
  }
}

TEST_F(StockAnalysis, ExpiryListsBatchesOnHandWithTheirDaysLeft) {
  ASSERT_GT(createItem({{"item_name", "Cough Syrup"}, {"gst_rate", 0}, {"unit", "Btl"}}), 0);
  // Expiries are given as year-month; the report resolves each to that month's last day.
  invoice("Purchase", "Gupta Wholesale", "2025-01-05", "Cough Syrup", 10, 50, "B-SOLD", "2025-06");
  invoice("Purchase", "Gupta Wholesale", "2025-01-06", "Cough Syrup", 6, 60, "B-LATE", "2025-08");
  invoice("Purchase", "Gupta Wholesale", "2025-01-07", "Cough Syrup", 4, 40, "B-TODAY", "2025-04");
  invoice("Sales", "Agarwal Kirana", "2025-02-01", "Cough Syrup", 10, 90, "B-SOLD");
  // B-SOLD is sold out, B-LATE keeps 6 − 2 = 4, and B-TODAY keeps all 4.
  invoice("Sales", "Agarwal Kirana", "2025-02-02", "Cough Syrup", 2, 90, "B-LATE");

  const auto answer = call("POST", "/api/reports/expiry", {{"company_id", 1}});
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto& lines = answer["data"];
  EXPECT_TRUE(lineNamed(lines, "B-SOLD", "batch_no").is_null()) << "a sold-out batch has nothing left to expire";
  ASSERT_EQ(lines.size(), 2u) << lines.dump();
  // Soonest first: a month's batch expires at the month's end.
  EXPECT_EQ(lines[0]["batch_no"], "B-TODAY");
  EXPECT_EQ(lines[0]["expiry_date"], "2025-04-30");
  // Its month ends on the as-on day, so 0 days are left; a batch expiring today is still listed.
  EXPECT_EQ(lines[0]["days_left"], 0);
  EXPECT_EQ(lines[1]["batch_no"], "B-LATE");
  EXPECT_EQ(lines[1]["item_name"], "Cough Syrup");
  EXPECT_EQ(lines[1]["expiry_date"], "2025-08-31");
  EXPECT_EQ(lines[1]["days_left"], 123);
  EXPECT_EQ(milli(lines[1]["qty"]), 4000);
  EXPECT_EQ(lines[1]["unit"], "Btl");
  // Valued at its own purchase rate: 4 × 60 = 240 rupees, 24000 paise.
  EXPECT_EQ(paise(lines[1]["stock_value"]), 24000);  // 4 at the batch's cost of 60

  // An expiry that is not a month (or a date) is refused.
  const auto bad = send("Purchase", "Gupta Wholesale", "2025-01-08", "Cough Syrup", 1, 1, "B-X", "next year");
  EXPECT_EQ(bad["success"], false);
}

TEST_F(StockAnalysis, StoreRegisterCountsPurchasesAndChallanIssuesOfStoreItems) {
  // A store group with a child group; items of both should count in the register.
  const auto group = call("POST", "/api/item-groups", {{"company_id", 1}, {"group_name", "Store Items"}});
  ASSERT_EQ(group["success"], true) << group.dump();
  const auto sub = call("POST", "/api/item-groups",
                        {{"company_id", 1}, {"group_name", "Cleaning"}, {"parent_group", "Store Items"}});
  ASSERT_EQ(sub["success"], true) << sub.dump();
  ASSERT_GT(createItem({{"item_name", "Hand Gloves"}, {"gst_rate", 0}, {"item_group", "Store Items"}}), 0);
  ASSERT_GT(createItem({{"item_name", "Floor Cleaner"}, {"gst_rate", 0}, {"item_group", "Cleaning"}}), 0);
  ASSERT_GT(createItem({{"item_name", "Basmati Rice"}, {"gst_rate", 0}}), 0);
  invoice("Purchase", "Gupta Wholesale", "2025-04-05", "Hand Gloves", 20, 10);
  invoice("Purchase", "Gupta Wholesale", "2025-04-05", "Floor Cleaner", 6, 80);
  invoice("Purchase", "Gupta Wholesale", "2025-04-05", "Basmati Rice", 50, 100);
  const json items = json::array({{{"item_name", "Hand Gloves"}, {"qty", 5}, {"rate", 10}, {"unit", "Nos"},
                                   {"tax_percent", 0}, {"discount_percent", 0}, {"total", 50}}});
  // A delivery-note challan issuing 5 gloves, the movement the register reports as `challan_out`.
  const auto note = call("POST", "/api/vouchers/challan",
                         {{"company_id", 1}, {"vch_type", "Delivery Note"}, {"vch_no", ""}, {"voucher_date", "2025-04-10"},
                          {"party_name", "Agarwal Kirana"}, {"hub_id", main_}, {"items", items}, {"narration", ""}});
  ASSERT_EQ(note["success"], true) << note.dump();
  // This sale takes 2 more gloves; it appears in no column, but the closing balance still drops by
  // it.
  invoice("Sales", "Agarwal Kirana", "2025-04-12", "Hand Gloves", 2, 15);

  struct Case {
    const char* from;
    std::int64_t opening, purchase, out, closing;  // Hand Gloves, whole units
  };
  // From the month's start: 0 + 20 − 5 − 2 = 13. After the purchase day the 20 moves into opening.
  // After the challan day opening is 20 − 5 = 15, and closing is still 13 because of the sale.
  for (const auto& c : {Case{"2025-04-01", 0, 20, 5, 13}, Case{"2025-04-06", 20, 0, 5, 13}, Case{"2025-04-11", 15, 0, 0, 13}}) {
    SCOPED_TRACE(c.from);
    const auto answer =
        call("POST", "/api/reports/store-register", {{"company_id", 1}, {"from_date", c.from}, {"to_date", "2025-04-30"}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
    // Rice is in no store group, so it is left out of the register even though it was bought in
    // the period.
    EXPECT_TRUE(lineNamed(answer["data"], "Basmati Rice", "item_name").is_null());
    EXPECT_TRUE(lineNamed(answer["data"], "Floor Cleaner", "item_name").is_object()) << "items of a sub-group count";
    const auto gloves = lineNamed(answer["data"], "Hand Gloves", "item_name");
    ASSERT_TRUE(gloves.is_object()) << answer.dump();
    EXPECT_EQ(milli(gloves["opening"]), c.opening * 1000);
    EXPECT_EQ(milli(gloves["purchase"]), c.purchase * 1000);
    EXPECT_EQ(milli(gloves["challan_out"]), c.out * 1000);
    EXPECT_EQ(milli(gloves["closing"]), c.closing * 1000);
  }
}
