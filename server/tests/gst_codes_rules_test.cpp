// What GST requires of codes, numbers and rates, as tables: HSN/SAC codes,
// tax invoice numbers and the numbering rules that write them, the rates
// in force on a date, and the documents a return file cannot be built from.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "domain/gst_codes.hpp"
#include "domain/gst_file_checks.hpp"
#include "domain/gst_rates.hpp"

using namespace tavrello::domain::gst;

namespace {

// min_digits is the shortest code length accepted; an empty problem means the code passes.
struct CodeCase {
  std::string code;
  int min_digits;
  std::optional<std::string> problem;
};

// The rows fix the order of the checks: empty first, then non-digits, then fewer digits than
// min_digits, then a length other than 4, 6 or 8. The 7-character "8537 10" is reported for its
// space, not its length. "853" gets the minimum message even though 3 is also not an allowed
// length.
TEST(GstCodes, HsnAndSacCodes) {
  const CodeCase cases[] = {
      {"8537", 4, std::nullopt},
      {"853710", 4, std::nullopt},
      {"85371000", 4, std::nullopt},
      {"998540", 4, std::nullopt},
      {"", 4, "is missing"},
      {"853", 4, "has 3 digits; it needs at least 4"},
      {"8537", 6, "has 4 digits; it needs at least 6"},
      {"85371", 4, "has 5 digits; HSN and SAC codes have 4, 6 or 8 digits"},
      {"853710001", 4, "has 9 digits; HSN and SAC codes have 4, 6 or 8 digits"},
      {"8537 10", 4, "must hold digits only"},
      {"HSN8537", 4, "must hold digits only"},
  };
  for (const auto& c : cases) EXPECT_EQ(hsnCodeProblem(c.code, c.min_digits), c.problem) << c.code;
  EXPECT_TRUE(isServiceCode("998540"));
  EXPECT_FALSE(isServiceCode("85371000"));
}

// A number may have at most 16 characters, taken from letters, digits, "-" and "/". A space gets
// its own wording, and other characters are quoted in the message. "CS/2526/AUG/0002" is exactly
// 16 characters and passes; one more zero fails.
TEST(GstCodes, TaxInvoiceNumbers) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"CS-0801", std::nullopt},
      {"CS/2526/AUG/0002", std::nullopt},  // 16 characters
      {"1", std::nullopt},
      {"CS 0801", "holds a space; it may have only letters, digits, \"-\" and \"/\""},
      {"CS/2526/AUG/00002", "has 17 characters; it may have at most 16"},
      {"INV#7", "holds the character '#'; it may have only letters, digits, \"-\" and \"/\""},
      {"INV_7", "holds the character '_'; it may have only letters, digits, \"-\" and \"/\""},
      {"\xe0\xa4\x95-1", "holds a character other than plain letters; it may have only letters, digits, \"-\" and \"/\""},
      {"", "is empty"},
  };
  for (const auto& [number, problem] : cases) EXPECT_EQ(invoiceNumberProblem(number), problem) << number;
}

struct RuleCase {
  std::string prefix, suffix;
  std::int64_t start;
  std::optional<std::string> problem;
};

// A rule's numbers measure prefix + counter + suffix. The counter is padded to the width passed (3
// here), or longer when the start has more digits. So "CS/25/" + 100000 + "/AUG" is 6 + 6 + 4 = 16
// and fits, while 1000000 makes 17. Prefix and suffix characters are held to the same characters
// as invoice numbers.
TEST(GstCodes, NumberingRulesForTaxInvoices) {
  const RuleCase cases[] = {
      {"TAV/", "/2025-26", 1, std::nullopt},          // TAV/001/2025-26: 15
      {"CS/2526/AUG/", "", 1, std::nullopt},          // CS/2526/AUG/001: 15
      {"CS/2526/AUGU/", "", 1, std::nullopt},         // 16
      {"CS/2526/AUGUS/", "", 1,
       "its numbers have 17 characters (prefix 14, number 3, suffix 0); an invoice number may have at most 16, so "
       "shorten the prefix or suffix"},
      {"CS/25/", "/AUG", 100000, std::nullopt},  // a six-digit start fits exactly
      {"CS/25/", "/AUG", 1000000,
       "its numbers have 17 characters (prefix 6, number 7, suffix 4); an invoice number may have at most 16, so "
       "shorten the prefix or suffix"},
      {"CS ", "", 1, "its prefix \"CS \" holds a space; an invoice number may have only letters, digits, \"-\" and \"/\""},
      {"", "_25", 1, "its suffix \"_25\" holds the character '_'; an invoice number may have only letters, digits, \"-\" "
                      "and \"/\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(invoiceNumberingProblem(c.prefix, c.suffix, c.start, 3), c.problem) << c.prefix << c.start;
  }
  // The room left for the counter is 16 less the prefix and suffix: 16 - 4 - 8 = 4. A 17-character
  // prefix gives 0, not a negative count.
  EXPECT_EQ(counterRoom("TAV/", "/2025-26"), 4);
  EXPECT_EQ(counterRoom("ABCDEFGHIJKLMNOPQ", ""), 0);
}

// centi is the rate in hundredths of a percent, so 1800 is 18 % and 25 is 0.25 %.
struct RateCase {
  std::int64_t centi;
  std::string date;
  std::optional<std::string> problem;
};

// The 40 % rate is accepted from 2025-09-22 on and rejected the day before; messages show dates
// day first. rateCentiOfPercent rejects negatives and percentages that are not whole hundredths,
// such as 18.005.
TEST(GstRates, RatesInForceOnTheDocumentDate) {
  const RateCase cases[] = {
      {1800, "2017-07-01", std::nullopt},
      {0, "2025-06-10", std::nullopt},
      {25, "2025-06-10", std::nullopt},
      {4000, "2025-09-22", std::nullopt},
      {4000, "2026-01-05", std::nullopt},
      {4000, "2025-06-10", "the 40 % rate applies only from 22-09-2025, after this document's date 10-06-2025"},
      {4000, "2025-09-21", "the 40 % rate applies only from 22-09-2025, after this document's date 21-09-2025"},
      {1700, "2025-06-10", "17 % is not a GST rate (the rates are 0, 0.1, 0.25, 3, 5, 12, 18, 28 or 40 %)"},
      {1250, "2025-06-10", "12.5 % is not a GST rate (the rates are 0, 0.1, 0.25, 3, 5, 12, 18, 28 or 40 %)"},
  };
  for (const auto& c : cases) EXPECT_EQ(gstRateProblem(c.centi, c.date), c.problem) << c.centi << " " << c.date;
  EXPECT_TRUE(isKnownGstRate(4000));
  EXPECT_FALSE(isKnownGstRate(1500));
  EXPECT_EQ(rateCentiOfPercent(0.25), 25);
  EXPECT_EQ(rateCentiOfPercent(18), 1800);
  EXPECT_EQ(rateCentiOfPercent(18.005), std::nullopt);
  EXPECT_EQ(rateCentiOfPercent(-5), std::nullopt);
}

// Base type and type name are the same, and the fixed date appears as 05-08-2025 in every message.
ReturnDocument documentOf(const std::string& base, const std::string& vch_no, std::vector<ReturnLine> lines,
                          bool cancelled = false) {
  ReturnDocument d;
  d.base_type = d.type_name = base;
  d.vch_no = vch_no;
  d.date = "2025-08-05";
  d.cancelled = cancelled;
  d.lines = std::move(lines);
  return d;
}

// Lines default to 1,000.00 taxable at 18 %; only the name, code and value vary.
ReturnLine lineOf(const std::string& name, const std::string& code, std::int64_t taxable_paise = 100000) {
  ReturnLine line;
  line.name = name;
  line.hsn_code = code;
  line.taxable_paise = taxable_paise;
  line.gst_rate_centi = 1800;
  return line;
}

// Each return type checks its own things: GSTR1 checks numbers and codes of outward documents, IFF
// only numbers, GSTR9 only codes but of purchases too, and GSTR3B nothing. The cancelled S-4 and
// the zero-value Spread line raise nothing, and the purchase's number is never checked. Problems
// come out in document order.
TEST(GstFileChecks, DocumentsTheFileCannotCarry) {
  const std::vector<ReturnDocument> documents = {
      documentOf("Sales", "S-1", {lineOf("Panel", "85371000"), lineOf("Packing Charges", "")}),
      documentOf("Sales", "CS 0801", {lineOf("Panel", "85371000")}),
      documentOf("Sales", "S-3", {lineOf("Old Item", "12"), lineOf("Spread", "", 0)}),
      documentOf("Sales", "S-4", {lineOf("Old Item", "")}, /*cancelled=*/true),
      documentOf("Credit Note", "CN/2526/AUG/00001", {lineOf("Panel", "85371000")}),
      documentOf("Purchase", "any number at all", {lineOf("Bought", "")}),
  };
  struct Case {
    std::string type;
    std::vector<std::string> problems;
  };
  const std::string sales_1 = "Sales S-1 of 05-08-2025, line 2 (Packing Charges): the HSN/SAC code is missing";
  const std::string spaced = "Sales CS 0801 of 05-08-2025: the number holds a space; it may have only letters, "
                             "digits, \"-\" and \"/\"";
  const std::string short_code = "Sales S-3 of 05-08-2025, line 1 (Old Item): the HSN/SAC code has 2 digits; it "
                                 "needs at least 4";
  const std::string long_note = "Credit Note CN/2526/AUG/00001 of 05-08-2025: the number has 17 characters; it may "
                                "have at most 16";
  const std::string bought = "Purchase any number at all of 05-08-2025, line 1 (Bought): the HSN/SAC code is missing";
  const Case cases[] = {
      {"GSTR1", {sales_1, spaced, short_code, long_note}},
      {"IFF", {spaced, long_note}},
      {"GSTR9", {sales_1, short_code, bought}},
      {"GSTR3B", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const auto& problem : returnFileProblems(documents, fileContentsOf(c.type), 4)) {
      found.push_back(describeProblem(problem));
    }
    EXPECT_EQ(found, c.problems) << c.type;
  }
}

}  // namespace
