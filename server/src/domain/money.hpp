#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrello::domain {

// An amount of money in paise (1 rupee = 100 paise). Every amount the server
// stores, adds or compares is a whole number of paise, so totals are exact;
// rupee decimals exist only at the edges (JSON numbers and texts), and the
// conversions below are the only places that turn one into the other.
struct Paise {
  std::int64_t value = 0;

  friend constexpr auto operator<=>(Paise, Paise) = default;
  friend constexpr Paise operator+(Paise a, Paise b) { return {a.value + b.value}; }
  friend constexpr Paise operator-(Paise a, Paise b) { return {a.value - b.value}; }
  friend constexpr Paise operator-(Paise a) { return {-a.value}; }
  constexpr Paise& operator+=(Paise other) {
    value += other.value;
    return *this;
  }
  constexpr Paise& operator-=(Paise other) {
    value -= other.value;
    return *this;
  }
};

// Largest amount accepted from outside: ten lakh crore rupees in either
// direction. Far above any real voucher, and far enough below the int64
// limit that sums of many such amounts cannot overflow.
inline constexpr std::int64_t kMaxAbsPaise = 100'000'000'000'000'000;  // 1e17 paise = 1e15 rupees

// Parses a rupee amount written in decimal: optional sign, digits, optional
// '.' and fraction ("1250", "-3.5", "0.07", ".5"). No exponent, no grouping
// commas, no spaces. Absent when the text is not such a number, when it has
// more than two significant decimals, or when it is out of range.
std::optional<Paise> parseRupeesExact(std::string_view text);

// Like parseRupeesExact but any number of decimals is allowed; the amount is
// rounded to the paisa, half away from zero ("2.675" -> 268 paise,
// "-2.675" -> -268 paise).
std::optional<Paise> parseRupeesRoundingHalfAwayFromZero(std::string_view text);

// JSON numbers arrive as doubles. The double is first written in its
// shortest round-trip decimal form (123.45 -> "123.45", not the
// 123.4500000000000028... it really holds), then parsed as above, so a value
// the client wrote with two decimals comes back exactly.
std::optional<Paise> rupeesFromJsonNumberExact(double rupees);
std::optional<Paise> rupeesFromJsonNumberRoundingHalfAwayFromZero(double rupees);

// The nearest double to the amount in rupees; JSON writers print it with
// the same two decimals ("1234.5" for 123450 paise).
double toJsonRupees(Paise amount);

// Plain text with exactly two decimals: "-1234.50".
std::string formatRupees(Paise amount);

// Indian digit grouping with two decimals: "1,23,45,678.90", "-12,345.00".
std::string formatRupeesIndian(Paise amount);

// numerator / denominator rounded to the nearest integer, halves away from
// zero. denominator must not be 0. Used for every division of money (tax at a
// rate, shares of a total) so the rounding rule has one home.
std::int64_t divideRoundingHalfAwayFromZero(__int128 numerator, std::int64_t denominator);

// amount × numerator / denominator, rounded half away from zero; e.g. 18 %
// tax is scaleRoundingHalfAwayFromZero(taxable, 18, 100).
Paise scaleRoundingHalfAwayFromZero(Paise amount, std::int64_t numerator, std::int64_t denominator);

}  // namespace tavrello::domain
