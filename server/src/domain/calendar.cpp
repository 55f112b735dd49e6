/*
 * Parses and formats ISO dates and derives the April-to-March financial year from a date.
 * parseIsoDate checks the text's shape and digits with the private helpers, then checks the day
 * against the month's length, leap years included. booksSpan and financialYearBeginning both build
 * on financialYearStart, so every year calculation here uses the same 1 April boundary.
 */
#include "domain/calendar.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tavrello::domain {
namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` must be 1..12 or the table is read out of range; parseIsoDate checks the month before
  // it calls this.
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<int> digits(std::string_view text) {
  // Only plain digits get through, so a sign or blank is refused instead of reaching from_chars;
  // four digits at most cannot overflow an int.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::optional<Date> parseIsoDate(std::string_view text) {
  // Everything from the first 'T' is dropped: "2025-04-01T10:30:00Z" is read as "2025-04-01".
  text = text.substr(0, text.find('T'));
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(5, 2));
  const auto day = digits(text.substr(8, 2));
  // Years before 1900 are refused along with impossible months.
  if (!year || !month || !day || *year < 1900 || *month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
  return Date{*year, *month, *day};
}

std::string formatIsoDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// March belongs to the year before: 2026-03-31 gives 2025, 2026-04-01 gives 2026.
int financialYearStart(const Date& date) { return date.month >= 4 ? date.year : date.year - 1; }

std::string financialYearLabel(int start_year) {
  char text[16];
  // Only the last two digits of the next year are shown: a start year of 2099 gives "2099-00".
  std::snprintf(text, sizeof text, "%04d-%02d", start_year, (start_year + 1) % 100);
  return text;
}

BooksSpan booksSpan(const Date& books_begin, const Date& today) {
  // Books begun 2024-06-10 (year 2024) seen on 2026-02-01 (year 2025) give "2025-26" and 2 years.
  const int first = financialYearStart(books_begin);
  const int current = financialYearStart(today);
  // Books that begin after today's financial year show their own first year and count as one year.
  if (current < first) return {financialYearLabel(first), 1};
  return {financialYearLabel(current), current - first + 1};
}

Date financialYearBeginning(const Date& today) { return Date{financialYearStart(today), 4, 1}; }

}  // namespace tavrello::domain
