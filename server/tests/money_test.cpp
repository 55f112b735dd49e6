/*
 * Tests money held as whole paise in Paise, whose raw int64 is in value. Rupee text is parsed
 * either strictly or rounding half away from zero, JSON doubles are read through their shortest
 * decimal form, and written amounts must read back unchanged. Formatting is checked both plainly
 * and with Indian digit grouping, along with rounded division, tax scaling on a 128-bit path, and
 * the arithmetic operators. Most tests are tables looped under SCOPED_TRACE.
 */
#include "domain/money.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

using tavrello::domain::Paise;
namespace money = tavrello::domain;

namespace {

// One row checks both parsers against the same text; an empty optional means that parser rejects
// the text.
struct TextCase {
  const char* text;
  std::optional<std::int64_t> exact;    // parseRupeesExact
  std::optional<std::int64_t> rounded;  // parseRupeesRoundingHalfAwayFromZero
};

// Unwraps Paise to its raw int64, so results compare directly with optional numbers and nullopt.
std::optional<std::int64_t> value(std::optional<Paise> paise) {
  return paise ? std::optional(paise->value) : std::nullopt;
}

}  // namespace

TEST(Money, ParsesRupeeTexts) {
  const std::optional<std::int64_t> none;
  // Strict parsing refuses any text whose digits go past the paise, unless they are zeros, while
  // rounding takes it (2.675 gives 268); 10^15 rupees (10^17 paise) is the most either parser
  // accepts, and a single paisa more is refused by both.
  const TextCase cases[] = {
      {"0", 0, 0},
      {"1250", 125000, 125000},
      {"12.5", 1250, 1250},
      {"12.50", 1250, 1250},
      {"0.07", 7, 7},
      {".5", 50, 50},
      {"7.", 700, 700},
      {"-3.5", -350, -350},
      {"+3.5", 350, 350},
      {"12.500000", 1250, 1250},  // trailing zeros are not extra precision
      {"2.675", none, 268},       // half rounds away from zero...
      {"-2.675", none, -268},     // ...in both directions
      {"2.674999", none, 267},
      {"-0.004", none, 0},
      {"0.005", none, 1},
      {"1000000000000000", 100000000000000000, 100000000000000000},  // the largest accepted
      {"1000000000000000.01", none, none},
      {"99999999999999999999999", none, none},
      {"", none, none},
      {"-", none, none},
      {".", none, none},
      {"1,000", none, none},
      {"1e3", none, none},
      {" 5", none, none},
      {"5 ", none, none},
      {"--5", none, none},
      {"abc", none, none},
      {"1.2.3", none, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(value(money::parseRupeesExact(c.text)), c.exact);
    EXPECT_EQ(value(money::parseRupeesRoundingHalfAwayFromZero(c.text)), c.rounded);
  }
}

TEST(Money, ReadsJsonNumbersByTheirShortestDecimal) {
  // 123.45 and 0.1 + 0.2 are not exact in binary; naive rupees * 100 would
  // give 12344.999... and 30.000000000000004.
  EXPECT_EQ(value(money::rupeesFromJsonNumberExact(123.45)), 12345);
  // The shortest decimal of 0.1 + 0.2 has more digits than paise can hold, so strict reading
  // refuses it rather than truncating.
  EXPECT_EQ(value(money::rupeesFromJsonNumberExact(0.1 + 0.2)), std::nullopt);  // 0.30000000000000004
  EXPECT_EQ(value(money::rupeesFromJsonNumberRoundingHalfAwayFromZero(0.1 + 0.2)), 30);
  EXPECT_EQ(value(money::rupeesFromJsonNumberExact(-0.01)), -1);
  EXPECT_EQ(value(money::rupeesFromJsonNumberExact(1e6)), 100000000);
  // 2.675 is stored as 2.67499999999999982236431605997495353221893310546875,
  // yet the client wrote 2.675 and the rounding must see 2.675.
  EXPECT_EQ(value(money::rupeesFromJsonNumberRoundingHalfAwayFromZero(2.675)), 268);
  // Infinity, NaN and 1e300 have no paise value, so strict reading gives nullopt.
  EXPECT_EQ(value(money::rupeesFromJsonNumberExact(std::numeric_limits<double>::infinity())), std::nullopt);
  EXPECT_EQ(value(money::rupeesFromJsonNumberExact(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
  EXPECT_EQ(value(money::rupeesFromJsonNumberExact(1e300)), std::nullopt);
}

TEST(Money, WritesJsonNumbersThatReadBackExactly) {
  // Each value, including negatives and the 10^17 upper limit, must come back as the same paise
  // after being written as a JSON number and read strictly.
  for (std::int64_t paise : {0LL, 1LL, -1LL, 10LL, 12345LL, -99999LL, 123456789012LL, 100000000000000000LL}) {
    SCOPED_TRACE(paise);
    EXPECT_EQ(value(money::rupeesFromJsonNumberExact(money::toJsonRupees(Paise{paise}))), paise);
  }
}

TEST(Money, FormatsPlainAndIndianGrouping) {
  struct Case {
    std::int64_t paise;
    const char* plain;
    const char* indian;
  };
  // Indian grouping keeps the last three rupee digits together and then groups in pairs, so
  // 12345678 paise gives 1,23,456.78; the int64 minimum, whose magnitude has no positive int64,
  // still formats fully.
  const Case cases[] = {
      {0, "0.00", "0.00"},
      {5, "0.05", "0.05"},
      {-5, "-0.05", "-0.05"},
      {123450, "1234.50", "1,234.50"},
      {99999, "999.99", "999.99"},
      {12345678, "123456.78", "1,23,456.78"},
      {1234567890, "12345678.90", "1,23,45,678.90"},
      {-1234567890, "-12345678.90", "-1,23,45,678.90"},
      {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08", "-92,23,37,20,36,85,47,758.08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paise);
    EXPECT_EQ(money::formatRupees(Paise{c.paise}), c.plain);
    EXPECT_EQ(money::formatRupeesIndian(Paise{c.paise}), c.indian);
  }
}

TEST(Money, DividesRoundingHalfAwayFromZero) {
  struct Case {
    std::int64_t numerator, denominator, expected;
  };
  // Quotients that fall exactly halfway move away from zero in every sign combination: 5/2 = 2.5
  // gives 3 and -5/2 gives -3, while 4/3 = 1.33 gives 1 and 5/3 = 1.67 gives 2.
  const Case cases[] = {
      {5, 2, 3},   {-5, 2, -3}, {5, -2, -3}, {-5, -2, 3}, {7, 2, 4},     {4, 3, 1},
      {5, 3, 2},   {-4, 3, -1}, {-5, 3, -2}, {0, 7, 0},   {149, 100, 1}, {150, 100, 2},
      {-150, 100, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
    EXPECT_EQ(money::divideRoundingHalfAwayFromZero(c.numerator, c.denominator), c.expected);
  }
}

TEST(Money, ScalesForTaxWithoutOverflow) {
  // 18 % of ₹ 1,234.55 = 222.219 -> 222.22; 9 % of 0.50 = 0.045 -> 0.05.
  EXPECT_EQ(money::scaleRoundingHalfAwayFromZero(Paise{123455}, 18, 100).value, 22222);
  // 50 × 9 / 100 = 4.5, exactly halfway, so it rounds to 5, and to -5 for the negative amount.
  EXPECT_EQ(money::scaleRoundingHalfAwayFromZero(Paise{50}, 9, 100).value, 5);
  EXPECT_EQ(money::scaleRoundingHalfAwayFromZero(Paise{-50}, 9, 100).value, -5);
  // The intermediate product exceeds int64; the 128-bit path keeps it exact.
  EXPECT_EQ(money::scaleRoundingHalfAwayFromZero(Paise{100000000000000000}, 1800, 10000).value,
            18000000000000000);
}

TEST(Money, Arithmetic) {
  Paise total{100};
  total += Paise{250};
  total -= Paise{50};
  EXPECT_EQ(total, Paise{300});
  EXPECT_EQ(-total, Paise{-300});
  EXPECT_LT(Paise{1}, Paise{2});
  EXPECT_EQ(Paise{7} + Paise{-7}, Paise{0});
}
