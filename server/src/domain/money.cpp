/*
 * Converts rupee amounts between decimal text, JSON doubles and whole paise, and provides the
 * rounding division used for money. Both parsers share one routine that differs only in how digits
 * past the second decimal are handled. The JSON entry points print the double in shortest fixed
 * notation and reuse that parser. Both formatters share one routine that differs only in digit
 * grouping.
 */
#include "domain/money.hpp"

#include <charconv>
#include <cmath>

namespace tavrello::domain {
namespace {

enum class ExtraDecimals { Refuse, RoundHalfAwayFromZero };

std::optional<Paise> parseRupees(std::string_view text, ExtraDecimals extra) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only the first '.' splits the text; a second one lands in the fraction and fails the digit
  // check. "5." reads as 500 paise, while ".", "-" and empty text are refused.
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  const auto isDigits = [](std::string_view part) {
    for (char c : part) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  if (!isDigits(whole) || !isDigits(fraction)) return std::nullopt;

  __int128 paise = 0;
  for (char c : whole) {
    paise = paise * 10 + (c - '0');
    // The running value here is whole rupees, so this check only keeps the 128-bit accumulator
    // bounded for any digit count. The paise limit is enforced after scaling.
    if (paise > kMaxAbsPaise) return std::nullopt;  // stop before any overflow
  }
  paise *= 100;
  for (std::size_t i = 0; i < 2; ++i) {
    // Takes up to two fraction digits as tenths and hundredths, with missing ones counted as zero:
    // "0.07" gives 7 and "3.5" gives 350.
    paise += (i < fraction.size() ? fraction[i] - '0' : 0) * (i == 0 ? 10 : 1);
  }
  if (fraction.size() > 2) {
    const std::string_view rest = fraction.substr(2);
    // Trailing zeros are not significant, so "1.2500" is accepted even in exact mode.
    const bool rest_is_zero = rest.find_first_not_of('0') == std::string_view::npos;
    if (!rest_is_zero) {
      if (extra == ExtraDecimals::Refuse) return std::nullopt;
      // Only the first dropped digit decides: 5 or more rounds the
      // magnitude up, which is "away from zero" for either sign.
      if (rest.front() >= '5') paise += 1;
    }
  }
  if (paise > kMaxAbsPaise) return std::nullopt;
  // The sign is applied last, so "-0.00" gives 0.
  return Paise{static_cast<std::int64_t>(negative ? -paise : paise)};
}

std::optional<std::string> shortestDecimal(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char text[64];
  // to_chars with a format but no precision writes the shortest round-trip form. Fixed notation
  // avoids the exponent the parser refuses. A double too long for 64 characters fails with
  // value_too_large and gives no amount.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (ec != std::errc{}) return std::nullopt;
  return std::string(text, end);
}

std::string withTwoDecimals(Paise amount, bool indian_grouping) {
  const bool negative = amount.value < 0;
  // Work on the magnitude as unsigned so INT64_MIN cannot overflow.
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(amount.value) : static_cast<unsigned long long>(amount.value);
  const std::string rupees = std::to_string(magnitude / 100);
  const unsigned paise = static_cast<unsigned>(magnitude % 100);

  std::string grouped;
  if (indian_grouping && rupees.size() > 3) {
    // Last three digits together, then pairs: 12,34,567.
    const std::string head = rupees.substr(0, rupees.size() - 3);
    for (std::size_t i = 0; i < head.size(); ++i) {
      // A comma goes before each digit at which an even number of head digits remain. The head
      // "12345" of 12345678 rupees becomes "1,23,45", then ",678" follows.
      if (i > 0 && (head.size() - i) % 2 == 0) grouped += ',';
      grouped += head[i];
    }
    grouped += ',';
    grouped += rupees.substr(rupees.size() - 3);
  } else {
    grouped = rupees;
  }
  std::string text = negative ? "-" : "";
  text += grouped;
  text += '.';
  text += static_cast<char>('0' + paise / 10);
  text += static_cast<char>('0' + paise % 10);
  return text;
}

}  // namespace

std::optional<Paise> parseRupeesExact(std::string_view text) { return parseRupees(text, ExtraDecimals::Refuse); }

std::optional<Paise> parseRupeesRoundingHalfAwayFromZero(std::string_view text) {
  return parseRupees(text, ExtraDecimals::RoundHalfAwayFromZero);
}

std::optional<Paise> rupeesFromJsonNumberExact(double rupees) {
  auto text = shortestDecimal(rupees);
  return text ? parseRupeesExact(*text) : std::nullopt;
}

std::optional<Paise> rupeesFromJsonNumberRoundingHalfAwayFromZero(double rupees) {
  auto text = shortestDecimal(rupees);
  return text ? parseRupeesRoundingHalfAwayFromZero(*text) : std::nullopt;
}

double toJsonRupees(Paise amount) {
  // Exact for |paise| < 2^53; the division is correctly rounded, so the
  // result is the double nearest to the decimal amount.
  return static_cast<double>(amount.value) / 100.0;
}

std::string formatRupees(Paise amount) { return withTwoDecimals(amount, false); }

std::string formatRupeesIndian(Paise amount) { return withTwoDecimals(amount, true); }

std::int64_t divideRoundingHalfAwayFromZero(__int128 numerator, std::int64_t denominator) {
  // Moving any sign onto the numerator lets the numerator's sign alone decide the direction of
  // rounding.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const __int128 magnitude = numerator < 0 ? -numerator : numerator;
  // Rounding the magnitude half up and restoring the sign is "half away
  // from zero". With an odd denominator an exact half cannot occur.
  const __int128 rounded = (magnitude + denominator / 2) / denominator;
  return static_cast<std::int64_t>(numerator < 0 ? -rounded : rounded);
}

Paise scaleRoundingHalfAwayFromZero(Paise amount, std::int64_t numerator, std::int64_t denominator) {
  // The product is formed in 128 bits, so amount × numerator cannot overflow before the division.
  return {divideRoundingHalfAwayFromZero(static_cast<__int128>(amount.value) * numerator, denominator)};
}

}  // namespace tavrello::domain
