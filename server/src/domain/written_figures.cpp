/*
 * Reads day-first dates and Indian-style amounts out of loose text. matchDateAt tries one position
 * against the ISO form, then day-separator forms, then day with month name, then month name first;
 * parseWrittenDate needs that match to cover the whole trimmed text, while findDateInText tries
 * each word start and drops a match glued to a following letter or digit. Amounts go through
 * readFigure, which gathers digits and grouping commas and hands a decimal string to
 * parseRupeesRoundingHalfAwayFromZero. parseWrittenAmount first strips marks, signs and a currency
 * sign, and figuresInText scans a line for figures that stand as their own word.
 */
#include "domain/written_figures.hpp"

#include <array>
#include <cctype>

namespace tavrello::domain {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

int daysInMonth(int year, int month) {
  // `month` must be 1 to 12; validDate checks that before calling, since the array is indexed by
  // month - 1.
  static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::optional<Date> validDate(int year, int month, int day) {
  // A year read as a value below 100 is taken as 20xx, so "26" gives 2026; anything outside 1990
  // to 2099 is then refused.
  if (year < 100) year += 2000;
  if (year < 1990 || year > 2099 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > daysInMonth(year, month)) return std::nullopt;
  return Date{year, month, day};
}

// Digits at `at`: how many (at most `most`) and their value.
std::size_t readDigits(std::string_view text, std::size_t at, std::size_t most, int& value) {
  // Returns 0 when no digit sits at `at`, and every caller treats 0 as no match.
  std::size_t n = 0;
  value = 0;
  while (at + n < text.size() && isDigit(text[at + n]) && n < most) value = value * 10 + (text[at + n++] - '0');
  // A longer run of digits is some other number.
  if (at + n < text.size() && isDigit(text[at + n])) return 0;
  return n;
}

// A month name at `at` ("Nov", "November", "Sept"): its number and length.
std::size_t readMonth(std::string_view text, std::size_t at, int& month) {
  static constexpr std::array<std::string_view, 12> names = {"january", "february", "march",     "april",
                                                             "may",     "june",     "july",      "august",
                                                             "september", "october", "november", "december"};
  std::size_t n = 0;
  while (at + n < text.size() && isLetter(text[at + n])) ++n;
  // Fewer than three letters never names a month. The whole letter run must be a prefix of a name,
  // so "Novem" gives 11 while "Novx" gives nothing, and the first name in list order wins.
  if (n < 3) return 0;
  std::string word;
  for (std::size_t i = 0; i < n; ++i) word += lower(text[at + i]);
  for (std::size_t m = 0; m < names.size(); ++m) {
    if (names[m].starts_with(word) || (m == 8 && word == "sept")) {
      month = static_cast<int>(m) + 1;
      return n;
    }
  }
  return 0;
}

bool isSeparator(char c) { return c == '/' || c == '-' || c == '.'; }

// Blanks, or one of - / . with blanks around it, between the parts of a
// date written with a month name.
std::size_t readNameSeparator(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && text[at + n] == ' ') ++n;
  // A comma is accepted too, which lets "Nov 5, 2026" through. A result of 0 means nothing was
  // there, and callers use that to demand a separator before the year.
  if (at + n < text.size() && (isSeparator(text[at + n]) || text[at + n] == ',')) {
    ++n;
    while (at + n < text.size() && text[at + n] == ' ') ++n;
  }
  return n;
}

struct Matched {
  std::size_t length = 0;
  Date date;
};

std::optional<Matched> matchDateAt(std::string_view text, std::size_t at) {
  // Raw numbers whose meaning depends on the form matched: day, month and year in different slots.
  int a = 0, b = 0, c = 0;
  // 2026-11-05
  if (const auto n = readDigits(text, at, 4, a); n == 4 && at + 4 < text.size() && text[at + 4] == '-') {
    const auto m = readDigits(text, at + 5, 2, b);
    if (m >= 1 && at + 5 + m < text.size() && text[at + 5 + m] == '-') {
      const auto d = readDigits(text, at + 6 + m, 2, c);
      if (d >= 1) {
        if (const auto date = validDate(a, b, c)) return Matched{6 + m + d, *date};
      }
    }
    // Four digits followed by '-' commit to year-month-day, so a failure such as "2026-13-05"
    // tries no other form.
    return std::nullopt;
  }
  if (const auto n = readDigits(text, at, 2, a); n >= 1) {
    std::size_t pos = at + n;
    // 05/11/2026, 5-11-26, 05.11.2026 (the same separator twice)
    if (pos < text.size() && isSeparator(text[pos])) {
      // The second separator must be the same character, so "05/11-2026" is refused.
      const char sep = text[pos];
      if (const auto m = readDigits(text, pos + 1, 2, b); m >= 1 && pos + 1 + m < text.size() &&
                                                          text[pos + 1 + m] == sep) {
        const auto y = readDigits(text, pos + 2 + m, 4, c);
        // A two- or four-digit year only; "05/11/202" is refused, and a fifth digit makes
        // readDigits return 0.
        if (y == 2 || y == 4) {
          // Arguments are reversed because the text is day first: "05/11/2026" is 5 November 2026,
          // length 2 + 2 + 2 + 4 = 10.
          if (const auto date = validDate(c, b, a)) return Matched{n + 2 + m + y, *date};
        }
        // Once two numbers and a repeated separator are seen, the month-name form is not tried.
        return std::nullopt;
      }
    }
    // 05-Nov-2026, 5 Nov 2026, 05 November, 2026
    const auto s1 = readNameSeparator(text, pos);
    // The name may follow the day directly, as in "05Nov 2026". Trace for "5 Nov 2026": n 1, s1 1,
    // m 3, s2 1, y 4, giving length 10.
    if (s1 > 0 || (pos < text.size() && isLetter(text[pos]))) {
      int month = 0;
      if (const auto m = readMonth(text, pos + s1, month); m > 0) {
        const auto after = pos + s1 + m;
        const auto s2 = readNameSeparator(text, after);
        // A separator before the year is required, so "05Nov2026" and "05 November" with no year
        // give no date.
        const auto y = s2 > 0 ? readDigits(text, after + s2, 4, c) : 0;
        if (y == 2 || y == 4) {
          if (const auto date = validDate(c, month, a)) return Matched{after + s2 + y - at, *date};
        }
      }
    }
    return std::nullopt;
  }
  // Nov 5, 2026
  int month = 0;
  if (const auto m = readMonth(text, at, month); m > 0) {
    auto pos = at + m;
    // An optional dot after an abbreviated month, as in "Nov. 5, 2026".
    if (pos < text.size() && text[pos] == '.') ++pos;
    std::size_t blanks = 0;
    while (pos + blanks < text.size() && text[pos + blanks] == ' ') ++blanks;
    if (blanks == 0) return std::nullopt;
    pos += blanks;
    const auto d = readDigits(text, pos, 2, a);
    if (d == 0) return std::nullopt;
    pos += d;
    const auto s = readNameSeparator(text, pos);
    const auto y = s > 0 ? readDigits(text, pos + s, 4, c) : 0;
    // This form takes a four-digit year only.
    if (y == 4) {
      if (const auto date = validDate(c, month, a)) return Matched{pos + s + y - at, *date};
    }
  }
  return std::nullopt;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Only `text` is lowered, so `prefix` must be written in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Reads grouped digits with an optional fraction at the start of `text`;
// the number of characters used and the value in paise (fractions past two
// places rounded half away from zero). Grouping commas must sit between
// digits; a blank ends the number.
std::size_t readFigure(std::string_view text, Paise& out, bool& has_decimals) {
  // Grouping commas are dropped, and they count only between two digits: in "1,,000" the number
  // stops at the first comma.
  std::string digits;
  std::size_t n = 0;
  while (n < text.size()) {
    const char c = text[n];
    if (isDigit(c)) {
      digits += c;
    } else if (c == ',' && !digits.empty() && n + 1 < text.size() && isDigit(text[n + 1])) {
      // grouping
    } else {
      break;
    }
    ++n;
  }
  // An empty integer part, or one of more than 15 digits, yields 0, meaning no figure.
  if (digits.empty() || digits.size() > 15) return 0;
  has_decimals = false;
  // A dot counts as a decimal point only when a digit follows it. "12." reads as 12 and leaves the
  // dot unused.
  if (n + 1 < text.size() && text[n] == '.' && isDigit(text[n + 1])) {
    digits += '.';
    ++n;
    while (n < text.size() && isDigit(text[n])) digits += text[n++];
    has_decimals = true;
  }
  const auto value = parseRupeesRoundingHalfAwayFromZero(digits);
  if (!value) return 0;
  out = *value;
  return n;
}

}  // namespace

std::optional<Date> parseWrittenDate(std::string_view text) {
  text = trim(text);
  const auto matched = matchDateAt(text, 0);
  // The date must be the whole trimmed text, so "05/11/2026 x" gives nothing.
  if (!matched || matched->length != text.size()) return std::nullopt;
  return matched->date;
}

std::optional<DateInText> findDateInText(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Only word starts are tried, so the digits in "A05/11/2026" are never the start of a date.
    const bool starts_word = at == 0 || !(isDigit(text[at - 1]) || isLetter(text[at - 1]));
    if (!starts_word || !(isDigit(text[at]) || isLetter(text[at]))) continue;
    if (const auto matched = matchDateAt(text, at)) {
      const auto end = at + matched->length;
      // A match that runs straight into a letter or digit is skipped, and the scan goes on from
      // the next position.
      if (end < text.size() && (isDigit(text[end]) || isLetter(text[end]))) continue;
      return DateInText{at, matched->length, matched->date};
    }
  }
  return std::nullopt;
}

std::optional<WrittenAmount> parseWrittenAmount(std::string_view text) {
  text = trim(text);
  WrittenAmount out;
  bool parenthesised = false;
  // Parentheses mark a negative figure, as in "(250.00)"; they flip the sign at the end.
  if (text.starts_with('(') && text.ends_with(')')) {
    parenthesised = true;
    text = trim(text.substr(1, text.size() - 2));
  }
  // Marks after the figure.
  if (startsWithNoCase(text.size() >= 2 ? text.substr(text.size() - 2) : text, "cr")) {
    out.credit_mark = true;
    text = trim(text.substr(0, text.size() - 2));
  } else if (startsWithNoCase(text.size() >= 2 ? text.substr(text.size() - 2) : text, "dr")) {
    out.debit_mark = true;
    text = trim(text.substr(0, text.size() - 2));
  }
  if (text.ends_with('-')) {  // some banks print the sign after the figure
    out.negative = true;
    text = trim(text.substr(0, text.size() - 1));
  }
  if (text.starts_with('-')) {
    out.negative = true;
    text = trim(text.substr(1));
  } else if (text.starts_with('+')) {
    text = trim(text.substr(1));
  }
  // Currency before it.
  for (const std::string_view sign : {"\xe2\x82\xb9", "rs.", "rs", "inr"}) {
    // Checked in list order, so "Rs." is removed with its dot before the shorter "rs" is tried; at
    // most one currency mark is stripped.
    if (startsWithNoCase(text, sign)) {
      text = trim(text.substr(sign.size()));
      break;
    }
  }
  if (text.empty()) return std::nullopt;
  bool decimals = false;
  // The figure must use every remaining character, so "1180 only" gives nothing.
  if (readFigure(text, out.amount, decimals) != text.size()) return std::nullopt;
  // A flip, not a set: "(-250)" ends positive.
  if (parenthesised) out.negative = !out.negative;
  // Dr makes the amount negative even inside parentheses.
  if (out.debit_mark) out.negative = true;  // an overdrawn balance
  return out;
}

std::vector<FigureInText> figuresInText(std::string_view text, bool all_numbers) {
  std::vector<FigureInText> found;
  std::size_t at = 0;
  while (at < text.size()) {
    // Digits just after '.', '/' or '-' are not word starts, so "26" in "INV/26" is not taken as a
    // figure.
    const bool starts_word = at == 0 || !(isDigit(text[at - 1]) || isLetter(text[at - 1]) || text[at - 1] == '.' ||
                                          text[at - 1] == '/' || text[at - 1] == '-');
    if (!starts_word || !isDigit(text[at])) {
      ++at;
      continue;
    }
    Paise value;
    bool decimals = false;
    const auto n = readFigure(text.substr(at), value, decimals);
    const auto end = at + n;
    // A letter, '/' or '-' plus digit right after the figure marks a code or date. "12-04-2026"
    // reads 12, sees "-0" and skips the whole word.
    const bool clean_end = n > 0 && (end == text.size() || !(isLetter(text[end]) || text[end] == '/' ||
                                                           (text[end] == '-' && end + 1 < text.size() &&
                                                            isDigit(text[end + 1]))));
    if (clean_end) {
      const bool grouped = text.substr(at, n).find(',') != std::string_view::npos;
      // In "Qty 5 Rate 1,180.00", 5 is dropped unless `all_numbers` is set, while 1,180.00 is
      // kept.
      if (all_numbers || decimals || grouped) found.push_back({at, n, value, decimals});
      at = end;
    } else {
      // Part of a code, date or reference ("INV/26/001", "12-04-2026"): skip the word.
      while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
  }
  return found;
}

}  // namespace tavrello::domain
