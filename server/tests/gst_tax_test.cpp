// The GST arithmetic of trading documents, and where a supply takes place.

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <fstream>
#include <nlohmann/json.hpp>

#include "domain/decimal_figure.hpp"
#include "domain/gst_state.hpp"
#include "domain/gst_tax.hpp"
#include "domain/order_progress.hpp"

namespace {

using tavrello::domain::computeDocumentTax;
using tavrello::domain::TaxLineInput;

// Goods: quantity, rate in rupees, discount percent, GST percent.
std::int64_t micro(double value) { return *tavrello::domain::numberToMicro(value); }

// Only quantity, rate, discount and GST rate are set, each as millionths through numberToMicro;
// every other field keeps TaxLineInput's defaults. The cases below show such a line's amount_paise
// as quantity × rate less the discount percent.
TaxLineInput goods(double qty, double rate, double discount, double gst) {
  TaxLineInput line;
  line.qty_micro = micro(qty);
  line.rate_micro = micro(rate);
  line.discount_micro = micro(discount);
  line.gst_rate_micro = micro(gst);
  return line;
}

// A ledger line: signed amount in paise, GST percent, reverse charge.
TaxLineInput ledger(std::int64_t amount_paise, double gst, bool rcm = false) {
  // The amount may be negative: the discount cases below pass ledger(-10000, 18) and ledger(-5000,
  // 0).
  TaxLineInput line;
  line.is_ledger = true;
  line.amount_paise = amount_paise;
  line.gst_rate_micro = micro(gst);
  line.is_rcm = rcm;
  return line;
}

// One expected outcome: local picks CGST and SGST halves over IGST, rcm_tax is compared with the
// sum of the three reverse-charge fields, and exact_total is what exactTotalPaise must return, all
// in paise.
struct DocumentCase {
  std::string name;
  std::vector<TaxLineInput> lines;
  bool local;
  std::int64_t taxable, cgst, sgst, igst, rcm_tax, exact_total;
};

class DocumentTaxTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentTaxTest, TotalsToThePaisa) {
  const auto& c = GetParam();
  const auto tax = computeDocumentTax(c.lines, c.local);
  EXPECT_EQ(tax.taxable_paise, c.taxable);
  EXPECT_EQ(tax.cgst_paise, c.cgst);
  EXPECT_EQ(tax.sgst_paise, c.sgst);
  EXPECT_EQ(tax.igst_paise, c.igst);
  EXPECT_EQ(tax.rcm_cgst_paise + tax.rcm_sgst_paise + tax.rcm_igst_paise, c.rcm_tax);
  EXPECT_EQ(tax.exactTotalPaise(), c.exact_total);
  // The document's figures are always the sums of its lines' figures.
  std::int64_t taxable = 0, taxes = 0;
  for (const auto& line : tax.lines) {
    taxable += line.taxable_paise;
    taxes += line.cgst_paise + line.sgst_paise + line.igst_paise;
  }
  EXPECT_EQ(taxable, tax.taxable_paise);
  // Per-line tax fields include reverse-charge tax, while the document keeps it in separate rcm
  // fields, so rcm_tax is added back. In ReverseChargeAddsValueNotTax the lines' taxes sum to
  // 18000 against a document CGST + SGST + IGST of 0.
  EXPECT_EQ(taxes, tax.cgst_paise + tax.sgst_paise + tax.igst_paise + c.rcm_tax);
}

// 10 × 100 less 10% is 90000 paise and 2 × 250 is 50000. The untaxed 140.00 freight is spread 9:5,
// giving taxable values of 99000 and 55000. The 18% ledger line adds 10000 taxable and 1800 tax.
// Tax is 17820 + 2750 + 1800 = 22370, halved to 11185 each when local. The total is 164000 + 22370
// = 186370 either way.
const std::vector<TaxLineInput> kWorkedExample = {goods(10, 100, 10, 18), goods(2, 250, 0, 5), ledger(14000, 0),
                                                  ledger(10000, 18)};

// In UntaxedDiscountSharedOverGoods the −50.00 splits 3000/2000 by 600:400, leaving 57000 at 18%
// and 38000 at 5%. A reverse-charge ledger adds value but not tax to exact_total, and at 0% it is
// not spread, so the goods keep 18000 IGST. 1.5 × 10.01 = 15.015 rounds to 1502. Five percent of
// 10 paise is 0.5, rounded to 1, and that odd paisa goes to CGST.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTaxTest,
    ::testing::Values(
        DocumentCase{"WorkedExampleLocal", kWorkedExample, true, 164000, 11185, 11185, 0, 0, 186370},
        DocumentCase{"WorkedExampleInterstate", kWorkedExample, false, 164000, 0, 0, 22370, 0, 186370},
        DocumentCase{"OnlyAnUntaxedService", {ledger(100000, 0)}, true, 100000, 0, 0, 0, 0, 100000},
        DocumentCase{"TaxedDiscountLineLowersValueAndTax",
                     {goods(1, 1000, 0, 18), ledger(-10000, 18)}, false, 90000, 0, 0, 16200, 0, 106200},
        DocumentCase{"UntaxedDiscountSharedOverGoods",
                     {goods(1, 600, 0, 18), goods(1, 400, 0, 5), ledger(-5000, 0)}, false, 95000, 0, 0,
                     10260 + 1900, 0, 95000 + 12160},
        DocumentCase{"ReverseChargeAddsValueNotTax",
                     {goods(1, 1000, 0, 0), ledger(100000, 18, true)}, true, 200000, 0, 0, 0, 18000, 200000},
        DocumentCase{"ReverseChargeUntaxedRateStillNotSpread",
                     {goods(1, 1000, 0, 18), ledger(50000, 0, true)}, false, 150000, 0, 0, 18000, 0, 168000},
        DocumentCase{"GoodsAmountRoundsHalfAwayFromZero", {goods(1.5, 10.01, 0, 0)}, true, 1502, 0, 0, 0, 0, 1502},
        DocumentCase{"FourDecimalRate", {goods(3, 33.3333, 0, 0)}, true, 10000, 0, 0, 0, 0, 10000},
        DocumentCase{"OddPaisaOfTaxGoesToCgst", {goods(1, 0.10, 0, 5)}, true, 10, 1, 0, 0, 0, 11},
        DocumentCase{"FullDiscountIsZero", {goods(4, 250, 100, 18)}, true, 0, 0, 0, 0, 0, 0},
        DocumentCase{"ZeroQuantityLineCountsForNothing", {goods(0, 100, 0, 18), ledger(14000, 0)}, true, 14000, 0,
                     0, 0, 0, 14000}),
    [](const auto& info) { return info.param.name; });

// A spread ledger line is flagged and keeps its own taxable value at zero, so its value is counted
// once, inside the goods lines.
TEST(DocumentTax, WorkedExampleLines) {
  const auto tax = computeDocumentTax(kWorkedExample, true);
  ASSERT_EQ(tax.lines.size(), 4u);
  EXPECT_EQ(tax.lines[0].amount_paise, 90000);
  EXPECT_EQ(tax.lines[0].taxable_paise, 99000);  // takes 90 of the freight
  EXPECT_EQ(tax.lines[1].taxable_paise, 55000);  // takes 50
  EXPECT_TRUE(tax.lines[2].spread);
  EXPECT_EQ(tax.lines[2].taxable_paise, 0);  // inside the goods' values
  EXPECT_EQ(tax.lines[3].cgst_paise + tax.lines[3].sgst_paise, 1800);
}

// A goods line's share of the freight is its taxable value less its own amount. Three shares of
// 100 paise must still total exactly 100, while each stays within one paisa of 33.33.
TEST(DocumentTax, SharesOfChargesAddUpExactly) {
  // 1.00 of freight over three equal lines cannot split evenly.
  const std::vector<TaxLineInput> lines = {goods(1, 1, 0, 0), goods(1, 1, 0, 0), goods(1, 1, 0, 0), ledger(100, 0)};
  const auto tax = computeDocumentTax(lines, true);
  std::vector<std::int64_t> shares;
  for (int i = 0; i < 3; ++i) shares.push_back(tax.lines[i].taxable_paise - tax.lines[i].amount_paise);
  EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}), 100);
  for (const auto share : shares) EXPECT_NEAR(static_cast<double>(share), 33.33, 1.0);
}

// The cases the entry screen's tests read too: both sides must come to the
// same figures, line by line, to the paisa.
nlohmann::json sharedCases() {
  // The directory macro joins the file name as adjacent string literals. parse throws on a missing
  // or malformed file, which fails the calling test.
  std::ifstream file(TAVRELLO_TESTDATA_DIR "/invoice_arithmetic.json");
  return nlohmann::json::parse(file);
}

// A figure as the screen holds it: typed text, or a number from a master.
std::int64_t figure(const nlohmann::json& value) {
  // Both branches yield millionths. Empty text counts as zero, so a blank field reads the same as
  // 0.
  if (value.is_number()) return *tavrello::domain::numberToMicro(value.get<double>());
  const auto text = value.get<std::string>();
  return text.empty() ? 0 : *tavrello::domain::decimalTextToMicro(text);
}

// Goods are pushed before ledger lines, and the checks walk tax.lines with one running index, so
// the test expects the results in input order.
TEST(DocumentTax, SharedCasesComeToTheScreensFigures) {
  const auto cases = sharedCases()["cases"];
  ASSERT_GT(cases.size(), 10u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    std::vector<TaxLineInput> lines;
    for (const auto& item : c["items"]) {
      TaxLineInput line;
      line.qty_micro = figure(item["qty"]);
      line.rate_micro = figure(item["rate"]);
      line.discount_micro = figure(item["discount"]);
      line.gst_rate_micro = figure(item["gst"]);
      lines.push_back(line);
    }
    for (const auto& entry : c["ledgers"]) {
      TaxLineInput line;
      line.is_ledger = true;
      // Ledger amounts in the file are in rupees, so they are converted to millionths and then to
      // paise, the unit ledger lines take.
      line.amount_paise = tavrello::domain::microRupeesToPaise(figure(entry["amount"]));
      line.gst_rate_micro = figure(entry["gst"]);
      line.is_rcm = entry.value("rcm", false);
      lines.push_back(line);
    }
    const auto tax = computeDocumentTax(lines, c["local"].get<bool>());
    const auto& expect = c["expect"];
    std::size_t at = 0;
    for (const auto& item : expect["items"]) {
      EXPECT_EQ(tax.lines[at].amount_paise, item["amount"]) << "item " << at;
      EXPECT_EQ(tax.lines[at].taxable_paise, item["taxable"]) << "item " << at;
      EXPECT_EQ(tax.lines[at].cgst_paise, item["cgst"]) << "item " << at;
      EXPECT_EQ(tax.lines[at].sgst_paise, item["sgst"]) << "item " << at;
      EXPECT_EQ(tax.lines[at].igst_paise, item["igst"]) << "item " << at;
      ++at;
    }
    for (const auto& entry : expect["ledgers"]) {
      EXPECT_EQ(tax.lines[at].taxable_paise, entry["taxable"]) << "ledger line " << at;
      EXPECT_EQ(tax.lines[at].cgst_paise, entry["cgst"]) << "ledger line " << at;
      EXPECT_EQ(tax.lines[at].sgst_paise, entry["sgst"]) << "ledger line " << at;
      EXPECT_EQ(tax.lines[at].igst_paise, entry["igst"]) << "ledger line " << at;
      ++at;
    }
    EXPECT_EQ(tax.taxable_paise, expect["taxable"]);
    EXPECT_EQ(tax.cgst_paise, expect["cgst"]);
    EXPECT_EQ(tax.sgst_paise, expect["sgst"]);
    EXPECT_EQ(tax.igst_paise, expect["igst"]);
    EXPECT_EQ(tax.exactTotalPaise(), expect["total"]);
    // Both the exact total and its whole-rupee rounding must agree with the file.
    EXPECT_EQ(tavrello::domain::roundToRupeeHalfUp(tax.exactTotalPaise()), expect["rounded_total"]);
  }
}

// Text is read directly rather than through a double. Spaces, a sign, a bare leading or trailing
// point and exponents are accepted. A seventh decimal rounds half away from zero: 0.0000005 gives
// 1, −0.0000005 gives −1 and 0.00000049 gives 0. Hex, commas, inf, nan, incomplete exponents and
// 1e12 give nullopt, while 999999999999.999999 still fits.
TEST(DecimalFigure, ReadsTypedTextExactlyToSixDecimals) {
  using tavrello::domain::decimalTextToMicro;
  using tavrello::domain::numberToMicro;
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"33.333", 33'333'000},   {" 12.5 ", 12'500'000}, {"-.5", -500'000},        {"12.", 12'000'000},
      {"+3", 3'000'000},        {"1e3", 1'000'000'000}, {"2.5E-1", 250'000},       {"0.0000005", 1},
      {"-0.0000005", -1},       {"0.00000049", 0},      {"33.3333335", 33'333'334}, {"1.0000004999999", 1'000'000},
      {"", std::nullopt},       {".", std::nullopt},    {"0x10", std::nullopt},    {"1,000", std::nullopt},
      {"inf", std::nullopt},    {"nan", std::nullopt},  {"1e", std::nullopt},      {"--1", std::nullopt},
      {"1e12", std::nullopt},   {"999999999999.999999", 999'999'999'999'999'999},
      {"0000000000000000000000000000000000000001.5", 1'500'000},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(decimalTextToMicro(text), value) << text;
  // JSON numbers arrive as doubles and are read as their shortest text.
  EXPECT_EQ(numberToMicro(33.333), 33'333'000);
  EXPECT_EQ(numberToMicro(0.1 + 0.2), 300'000);  // 0.30000000000000004
  // 1e-7 is under half a millionth and drops to 0, while 5e-7 is exactly half and rounds up to 1.
  EXPECT_EQ(numberToMicro(1e-7), 0);
  EXPECT_EQ(numberToMicro(5e-7), 1);
}

// splitIntoHalves gives the odd paisa to CGST and mirrors this for negatives (−5 becomes −3 and
// −2). roundToRupeeHalfUp rounds to whole hundreds of paise with halves going upward, so 10050
// becomes 10100 but −10050 becomes −10000.
TEST(DocumentTax, HalvesAndRounding) {
  using tavrello::domain::roundToRupeeHalfUp;
  using tavrello::domain::splitIntoHalves;
  struct Split {
    std::int64_t tax, cgst, sgst;
  };
  for (const auto& s : {Split{5, 3, 2}, Split{-5, -3, -2}, Split{22370, 11185, 11185}, Split{0, 0, 0}}) {
    const auto halves = splitIntoHalves(s.tax);
    EXPECT_EQ(halves.cgst_paise, s.cgst) << s.tax;
    EXPECT_EQ(halves.sgst_paise, s.sgst) << s.tax;
  }
  struct Round {
    std::int64_t exact, rounded;
  };
  for (const auto& r : {Round{186370, 186400}, Round{10050, 10100}, Round{-10050, -10000}, Round{10049, 10000},
                        Round{-10051, -10100}, Round{0, 0}}) {
    EXPECT_EQ(roundToRupeeHalfUp(r.exact), r.rounded) << r.exact;
  }
}

// Place of supply and local or interstate, from the party's GSTIN, state,
// country and registration type against the home state.
TEST(SupplyPlace, ExportsAndSezAreInterstate) {
  struct Case {
    const char* gstin;
    const char* state;
    const char* country;
    const char* registration;
    const char* home;
    const char* place;
    bool local;
  };
  // In these cases a GSTIN's first two characters set the place, else the state name, else the
  // home state. A non-India country, compared trimmed and case-blind, gives 96 and interstate. A
  // trimmed, case-blind Regular - SEZ is interstate even at home and keeps its state code over a
  // foreign country. Regular-SEZ without spaces and deemed exporters stay local.
  const Case cases[] = {
      {"", "Madhya Pradesh", "", "", "23", "23", true},
      {"", "Gujarat", "India", "Regular", "23", "24", false},
      {"27ABCDE1234F1Z5", "Madhya Pradesh", "", "", "23", "27", false},
      {"", "", "", "", "23", "23", true},  // a counter sale
      {"", "", "", "", "27", "27", true},
      {"", "", " india ", "Unregistered", "23", "23", true},
      {"", "", "United Arab Emirates", "", "23", "96", false},
      {"", "Madhya Pradesh", "  usa ", "", "23", "96", false},
      {"", "", "Nepal", "", "27", "96", false},
      {"23ABCDE1234F1Z5", "Madhya Pradesh", "", "Regular - SEZ", "23", "23", false},
      {"", "Gujarat", "", " regular - sez ", "23", "24", false},
      {"", "", "", "Regular - SEZ", "23", "23", false},
      {"", "Gujarat", "Singapore", "Regular - SEZ", "24", "24", false},
      {"", "Madhya Pradesh", "", "Regular-Deemed Exporter", "23", "23", true},
      {"", "Madhya Pradesh", "", "Regular-SEZ", "23", "23", true},
  };
  for (const auto& c : cases) {
    const auto supply = tavrello::domain::supplyPlaceOf({c.gstin, c.state, c.country, c.registration}, c.home);
    const auto label = std::string(c.gstin) + "|" + c.state + "|" + c.country + "|" + c.registration + "|" + c.home;
    EXPECT_EQ(supply.place_of_supply, c.place) << label;
    EXPECT_EQ(supply.local, c.local) << label;
  }
}

// Orders and estimates: the same line arithmetic without discounts, the
// total rounded to a whole rupee; the screens' tests read the same cases.
TEST(DocumentTax, OrderTotalsOfTheSharedCases) {
  // Orders carry no discount, so only quantity, rate and GST are read from the file.
  std::ifstream file(TAVRELLO_TESTDATA_DIR "/order_totals.json");
  const auto cases = nlohmann::json::parse(file)["cases"];
  ASSERT_GE(cases.size(), 4u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    std::vector<TaxLineInput> lines;
    for (const auto& item : c["items"]) {
      TaxLineInput line;
      line.qty_micro = figure(item["qty"]);
      line.rate_micro = figure(item["rate"]);
      line.gst_rate_micro = figure(item["gst"]);
      lines.push_back(line);
    }
    const auto tax = computeDocumentTax(lines, c["local"].get<bool>());
    const auto& expect = c["expect"];
    for (std::size_t at = 0; at < lines.size(); ++at) {
      EXPECT_EQ(tax.lines[at].taxable_paise, expect["items"][at]["taxable"]) << "line " << at;
      EXPECT_EQ(tax.lines[at].cgst_paise, expect["items"][at]["cgst"]) << "line " << at;
      EXPECT_EQ(tax.lines[at].sgst_paise, expect["items"][at]["sgst"]) << "line " << at;
      EXPECT_EQ(tax.lines[at].igst_paise, expect["items"][at]["igst"]) << "line " << at;
    }
    EXPECT_EQ(tax.taxable_paise, expect["taxable"]);
    EXPECT_EQ(tax.exactTotalPaise(), expect["total"]);
    EXPECT_EQ(tavrello::domain::roundToRupeeHalfUp(tax.exactTotalPaise()), expect["rounded_total"]);
  }
}

struct OrderStatusCase {
  const char* name;
  std::vector<tavrello::domain::OrderedQuantity> lines;
  const char* status;
};

// No invoicing, or no lines at all, is Pending. A line still short after something was invoiced
// gives Partly Invoiced. Every line reaching or passing its ordered figure is Completed. Passing
// true yields Cancelled even when partly invoiced. openMilli is ordered less invoiced, floored at
// zero: 10000 − 6000 gives 4000, and 10000 − 12000 gives 0.
TEST(OrderProgress, StatusFromQuantitiesPerLine) {
  const std::vector<OrderStatusCase> cases = {
      {"nothing invoiced", {{10000, 0}, {5000, 0}}, "Pending"},
      {"part of one line", {{10000, 6000}}, "Partly Invoiced"},
      {"one line full, another open", {{10000, 10000}, {5000, 0}}, "Partly Invoiced"},
      {"every line in full", {{10000, 10000}, {5000, 5000}}, "Completed"},
      {"more than ordered", {{10000, 12000}}, "Completed"},
      {"no lines", {}, "Pending"},
  };
  for (const auto& c : cases) EXPECT_EQ(tavrello::domain::orderStatusOf(c.lines), c.status) << c.name;
  const std::vector<tavrello::domain::OrderedQuantity> partly = {{10000, 6000}};
  EXPECT_EQ(tavrello::domain::orderStatusOf(partly, true), "Cancelled");
  EXPECT_EQ((tavrello::domain::OrderedQuantity{10000, 12000}.openMilli()), 0);
  EXPECT_EQ((tavrello::domain::OrderedQuantity{10000, 6000}.openMilli()), 4000);
}

}  // namespace
