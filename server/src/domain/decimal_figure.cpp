/*
 * Reads decimal text exactly into millionths without going through floating point, and turns
 * millionths of a rupee into paise. decimalTextToMicro first scans the sign, integer digits,
 * fraction digits and exponent into positions. It then walks the digits once, giving each its
 * power of ten in micro units; digits below a millionth matter only for rounding. numberToMicro
 * writes a double in its shortest form and passes that text to the same reader.
 */
#include "domain/decimal_figure.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "domain/money.hpp"

namespace tavrello::domain {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmedView(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::int64_t> decimalTextToMicro(std::string_view raw) {
  const auto text = trimmedView(raw);
  std::size_t at = 0;
  bool negative = false;
  // The sign is only noted; the magnitude is built and rounded first and negated at the end, so
  // rounding is half away from zero for either sign.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::size_t digits_start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  // Leading zeros are read like any digit and add nothing.
  const std::size_t integer_end = at;
  std::size_t fraction_start = at, fraction_end = at;
  if (at < text.size() && text[at] == '.') {
    fraction_start = ++at;
    while (at < text.size() && isDigit(text[at])) ++at;
    fraction_end = at;
  }
  // "." alone, "-" and "+" are refused, while "12." and ".5" are read.
  if (integer_end == digits_start && fraction_end == fraction_start) return std::nullopt;  // no digit at all
  long exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) exponent_negative = text[at++] == '-';
    const std::size_t exponent_start = at;
    while (at < text.size() && isDigit(text[at])) {
      // Exponent digits past 100,000 are still consumed but no longer grow the value, so a long
      // exponent cannot overflow. A nonzero digit is refused by the power limit below, and a
      // negative exponent of that size reads as 0.
      if (exponent < 100'000) exponent = exponent * 10 + (text[at] - '0');
      ++at;
    }
    if (at == exponent_start) return std::nullopt;
    if (exponent_negative) exponent = -exponent;
  }
  // Anything left after the number, such as "12kg" or "1e3x", refuses the text.
  if (at != text.size()) return std::nullopt;

  // Each digit's power of ten in micro units: the last integer digit is
  // 10^6 micro, the sixth decimal 10^0; the seventh decides the rounding.
  __int128 micro = 0;
  // Set only by the seventh decimal, in micro units the digit at power -1.
  bool round_up = false;
  auto take = [&](char digit, long power) {
    if (power >= 0) {
      // Powers above 30 accept only zeros, so "0e50" reads as 0 and "1e50" is refused.
      if (power > 30) return digit == '0';  // far beyond any accepted figure
      __int128 scaled = digit - '0';
      for (long i = 0; i < power; ++i) scaled *= 10;
      micro += scaled;
      // Stops early once the sum passes ten times the limit, which keeps long digit runs within
      // the 128-bit range; the exact limit is checked after rounding.
      return micro <= static_cast<__int128>(kMaxFigureMicro) * 10;
    }
    // Only the seventh decimal counts: 0.0000005 rounds to 1 micro and 0.00000049999 to 0, because
    // later digits are ignored.
    if (power == -1) round_up = digit >= '5';
    return true;
  };
  // For "33.333" the first digit gets power 2-1+6 = 7 (3×10^7), and the digits sum to 33,333,000.
  // For "1e3" the power is 1-1+6+3 = 9, which is 1,000 units.
  long power = static_cast<long>(integer_end - digits_start) - 1 + 6 + exponent;
  for (std::size_t i = digits_start; i < integer_end; ++i, --power) {
    if (!take(text[i], power)) return std::nullopt;
  }
  for (std::size_t i = fraction_start; i < fraction_end; ++i, --power) {
    if (!take(text[i], power)) return std::nullopt;
  }
  if (round_up) ++micro;
  // Equality is refused too, so exactly one million crore is out of range.
  if (micro >= kMaxFigureMicro) return std::nullopt;
  const auto value = static_cast<std::int64_t>(micro);
  return negative ? -value : value;
}

std::optional<std::int64_t> numberToMicro(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[64];
  // to_chars writes the shortest text that reads back as the same double, so 0.1 becomes "0.1" and
  // gives exactly 100,000 micro, not the binary approximation. Large values come out as "1e+21",
  // whose exponent the reader accepts.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (written.ec != std::errc()) return std::nullopt;
  return decimalTextToMicro(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

// 10,000 micro are one paisa: 1,234,567 micro (1.234567 rupees) gives 123 paise, and 1,235,000
// gives 124 because the half rounds away from zero.
std::int64_t microRupeesToPaise(std::int64_t micro) { return divideRoundingHalfAwayFromZero(micro, 10'000); }

}  // namespace tavrello::domain
