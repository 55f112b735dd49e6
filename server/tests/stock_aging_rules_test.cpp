// The layering of stock for its age: FIFO and LIFO, issues beyond the
// stock, and the value a part of a layer takes; batch expiry days.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "domain/batch_expiry.hpp"
#include "domain/stock_aging.hpp"

using namespace tavrello::domain;

namespace {

// Receipts and issues are given in whole units and rupees and stored in thousandths of a unit and
// in paise: in(..., 10, 1000) is 10000 milli-units worth 100000 paise.
AgingDay in(const char* date, std::int64_t units, std::int64_t rupees) { return {date, units * 1000, rupees * 100, 0}; }
AgingDay out(const char* date, std::int64_t units) { return {date, 0, 0, units * 1000}; }

}  // namespace

// FIFO: the Feb 1 issue of 4 leaves 6 of January's 10; the Mar 25 issue of 8 takes those 6 and 2
// from February, leaving February 8 x 110 = 880 rupees and March whole. LIFO: the Feb 1 issue can
// only come from January, leaving 6; the Mar 25 issue takes 8 of March's 10, leaving 2 x 120 = 240
// rupees.
TEST(StockAgingRules, LayersLeftUnderEachOrder) {
  const std::vector<AgingDay> days = {in("2025-01-10", 10, 1000), out("2025-02-01", 4), in("2025-02-20", 10, 1100),
                                      in("2025-03-15", 10, 1200), out("2025-03-25", 8)};
  EXPECT_EQ(layerStock(days, LayerOrder::Fifo).layers,
            (std::vector<StockLayer>{{"2025-02-20", 8000, 88000}, {"2025-03-15", 10000, 120000}}));
  EXPECT_EQ(layerStock(days, LayerOrder::Lifo).layers,
            (std::vector<StockLayer>{{"2025-01-10", 6000, 60000}, {"2025-02-20", 10000, 110000}, {"2025-03-15", 2000, 24000}}));
}

TEST(StockAgingRules, AShortfallIsFilledByTheNextReceiptsBeforeTheyAge) {
  // The 3 units issued before any stock are taken from the next receipt, leaving 2 of its 5 units,
  // worth 200 rupees.
  const auto stock = layerStock({out("2025-01-01", 3), in("2025-01-05", 5, 500)}, LayerOrder::Fifo);
  EXPECT_EQ(stock.shortfall_milli, 0);
  EXPECT_EQ(stock.layers, (std::vector<StockLayer>{{"2025-01-05", 2000, 20000}}));
  // An issue of 4 against 1 unit in stock leaves no layers, a quantity of minus 3 units and no
  // value.
  const auto still_short = layerStock({in("2025-01-01", 1, 100), out("2025-01-02", 4)}, LayerOrder::Lifo);
  EXPECT_TRUE(still_short.layers.empty());
  EXPECT_EQ(still_short.quantity(), -3000);
  EXPECT_EQ(still_short.value(), 0);
}

TEST(StockAgingRules, PartsOfALayerTakeTheirShareOfItsValueToThePaisa) {
  // 3 units for 100 rupees: taking one leaves 2 worth 66.67.
  const auto stock = layerStock({{"2025-01-01", 3000, 10000, 1000}}, LayerOrder::Fifo);
  // 10000 paise x 2000 / 3000 is 6666.67, which rounds to 6667.
  EXPECT_EQ(stock.value(), 6667);
  // Issuing all 3 units leaves nothing, so the layer's whole value goes with it.
  EXPECT_EQ(layerStock({{"2025-01-01", 3000, 10000, 3000}}, LayerOrder::Fifo).value(), 0);
}

// The cases the aging screen's tests read too.
TEST(StockAgingRules, BucketsAndTheirNamesByTheDayLimits) {
  std::ifstream file(std::string(TAVRELLO_TESTDATA_DIR) + "/aging_buckets.json");
  const auto cases = nlohmann::json::parse(file)["cases"];
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    // Three day limits give four buckets.
    const auto limits = checkedAgeLimits(c["limits"][0], c["limits"][1], c["limits"][2]);
    ASSERT_TRUE(limits) << c["limits"].dump();
    EXPECT_EQ(nlohmann::json(ageBucketLabels(*limits)), c["labels"]);
    for (const auto& [age, bucket] : c["ages"].items()) {
      EXPECT_EQ(ageBucket(std::stoll(age), *limits), bucket.get<int>()) << c["limits"].dump() << " age " << age;
    }
  }
  // Limits that fall out of order are refused, as is a negative one.
  EXPECT_FALSE(checkedAgeLimits(60, 30, 90));
  EXPECT_FALSE(checkedAgeLimits(-1, 30, 90));
  // Limits need only rise strictly, so 0, 1, 2 is accepted.
  EXPECT_TRUE(checkedAgeLimits(0, 1, 2));
  // On 2025-04-30 the April layer is 0 days old and falls in the first bucket. The January layer
  // is 110 days old and falls in the last of the four buckets under the default limits. Their
  // values add to 600 + 240 = 840 rupees.
  const auto aged = ageLayers(layerStock({in("2025-01-10", 6, 600), in("2025-04-30", 2, 240)}, LayerOrder::Fifo),
                              "2025-04-30", AgeLimits{});
  EXPECT_EQ(aged.qty_milli, (std::array<std::int64_t, 4>{2000, 0, 0, 6000}));
  EXPECT_EQ(aged.value_paise, 84000);
}

TEST(StockAgingRules, ABatchMonthExpiresAtItsLastDay) {
  struct Case {
    const char* text;
    const char* today;
    std::optional<std::int64_t> days_left;
  };
  // A month alone expires on its last day: April 2025 on the 30th, February 2024 on the 29th,
  // which is 28 days after Feb 1. A full date expires on that day, so five days after it days left
  // is -5. Month 13 and words give no expiry.
  for (const auto& c : {Case{"2025-04", "2025-04-30", 0}, Case{"2024-02", "2024-02-01", 28}, Case{"2025-12", "2025-12-31", 0},
                        Case{"2025-05-15", "2025-05-20", -5}, Case{"2025-13", "2025-01-01", std::nullopt},
                        Case{"next year", "2025-01-01", std::nullopt}}) {
    const auto expiry = batchExpiryDay(c.text);
    ASSERT_EQ(expiry.has_value(), c.days_left.has_value()) << c.text;
    if (expiry) EXPECT_EQ(daysLeft(*parseIsoDate(c.today), *expiry), *c.days_left) << c.text;
  }
}
