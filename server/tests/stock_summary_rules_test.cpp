// Totals of the stock summary by group and by category, from the case file
// the screen's tests read too.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "domain/stock_summary.hpp"

using namespace tavrello::domain;
using nlohmann::json;

namespace {

// The case file gives units as JSON numbers that may have fractions; they are rounded to the
// nearest thousandth so that values such as 0.1 do not drift.
std::int64_t milli(const json& units) { return std::llround(units.get<double>() * 1000); }

// Only the four quantity figures are taken from a row, under the JSON keys opening, inwards,
// outwards and closing.
StockFiguresLine figuresOf(const json& row) {
  StockFiguresLine figures;
  figures.opening_qty_milli = milli(row["opening"]);
  figures.inward_qty_milli = milli(row["inwards"]);
  figures.outward_qty_milli = milli(row["outwards"]);
  figures.closing_qty_milli = milli(row["closing"]);
  return figures;
}

// Rows are compared in order, so the totals must come out in the order the case file lists. The
// size is asserted first so that indexing the expected rows stays in range.
void expectRows(const std::vector<StockTotalRow>& rows, const json& expected, const std::string& what) {
  ASSERT_EQ(rows.size(), expected.size()) << what;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto want = figuresOf(expected[i]);
    EXPECT_EQ(rows[i].name, expected[i]["name"]) << what;
    EXPECT_EQ(rows[i].figures.opening_qty_milli, want.opening_qty_milli) << what << " " << rows[i].name;
    EXPECT_EQ(rows[i].figures.inward_qty_milli, want.inward_qty_milli) << what << " " << rows[i].name;
    EXPECT_EQ(rows[i].figures.outward_qty_milli, want.outward_qty_milli) << what << " " << rows[i].name;
    EXPECT_EQ(rows[i].figures.closing_qty_milli, want.closing_qty_milli) << what << " " << rows[i].name;
  }
}

}  // namespace

TEST(StockSummaryRules, GroupAndCategoryTotalsFromTheSharedCases) {
  std::ifstream file(TAVRELLO_TESTDATA_DIR "/stock_views.json");
  ASSERT_TRUE(file) << "testdata/stock_views.json";
  const auto cases = json::parse(file)["cases"];
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    std::vector<StockSummaryLine> lines;
    // Each case line gives its group, its category string and its four figures.
    for (const auto& line : c["lines"]) lines.push_back({line["item_group"], line["item_category"], figuresOf(line)});
    expectRows(totalsByGroup(lines), c["groups"], c["what"].get<std::string>() + " (groups)");
    expectRows(totalsByCategory(lines), c["categories"], c["what"].get<std::string>() + " (categories)");
  }
}

TEST(StockSummaryRules, CategoryNames) {
  // The category string is split on commas and each name is trimmed.
  EXPECT_EQ(categoryNames("Shirts, Summer"), (std::vector<std::string>{"Shirts", "Summer"}));
  // When every piece is blank, the single name is "Uncategorized".
  EXPECT_EQ(categoryNames(" , "), (std::vector<std::string>{"Uncategorized"}));
  // A name such as "Not Applicable" is kept as it stands.
  EXPECT_EQ(categoryNames("Not Applicable"), (std::vector<std::string>{"Not Applicable"}));
}
