// The GST arithmetic of trading documents, and where a supply takes place.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "domain/gst_state.hpp"
#include "domain/gst_tax.hpp"

namespace {

using tavrello::domain::computeDocumentTax;
using tavrello::domain::TaxLineInput;

// Goods: quantity, rate in rupees, discount percent, GST percent.
TaxLineInput goods(double qty, double rate, double discount, double gst) {
  TaxLineInput line;
  line.qty_milli = static_cast<std::int64_t>(qty * 1000 + 0.5);
  line.rate_centipaise = static_cast<std::int64_t>(rate * 10000 + 0.5);
  line.discount_centi = static_cast<std::int64_t>(discount * 100 + 0.5);
  line.gst_rate_centi = static_cast<std::int64_t>(gst * 100 + 0.5);
  return line;
}

// A ledger line: signed amount in paise, GST percent, reverse charge.
TaxLineInput ledger(std::int64_t amount_paise, double gst, bool rcm = false) {
  TaxLineInput line;
  line.is_ledger = true;
  line.amount_paise = amount_paise;
  line.gst_rate_centi = static_cast<std::int64_t>(gst * 100 + 0.5);
  line.is_rcm = rcm;
  return line;
}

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
  EXPECT_EQ(taxes, tax.cgst_paise + tax.sgst_paise + tax.igst_paise + c.rcm_tax);
}

const std::vector<TaxLineInput> kWorkedExample = {goods(10, 100, 10, 18), goods(2, 250, 0, 5), ledger(14000, 0),
                                                  ledger(10000, 18)};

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

TEST(DocumentTax, SharesOfChargesAddUpExactly) {
  // 1.00 of freight over three equal lines cannot split evenly.
  const std::vector<TaxLineInput> lines = {goods(1, 1, 0, 0), goods(1, 1, 0, 0), goods(1, 1, 0, 0), ledger(100, 0)};
  const auto tax = computeDocumentTax(lines, true);
  std::vector<std::int64_t> shares;
  for (int i = 0; i < 3; ++i) shares.push_back(tax.lines[i].taxable_paise - tax.lines[i].amount_paise);
  EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}), 100);
  for (const auto share : shares) EXPECT_NEAR(static_cast<double>(share), 33.33, 1.0);
}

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

}  // namespace
