#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrello::domain {

// A calendar date as the books use it (no time, no zone).
struct Date {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31

  auto operator<=>(const Date&) const = default;
};

// "YYYY-MM-DD" exactly (a time part after 'T' is cut first, as dates from
// other programs may carry one). Absent for anything else or an impossible
// day such as 2025-02-29.
std::optional<Date> parseIsoDate(std::string_view text);
std::string formatIsoDate(const Date& date);

// The financial year runs from 1 April to 31 March; it is named by the year
// it starts in.
int financialYearStart(const Date& date);

// "2026-27" for the year starting 1 April 2026.
std::string financialYearLabel(int start_year);

// What the company list shows: the financial year of today when the books
// have begun, else the year the books begin in; and how many financial
// years the books span up to today (at least one).
struct BooksSpan {
  std::string financial_year;
  int total_years = 1;
};
BooksSpan booksSpan(const Date& books_begin, const Date& today);

// 1 April of the financial year that contains `today`: a new company's
// books begin there unless the owner says otherwise.
Date financialYearBeginning(const Date& today);

}  // namespace tavrello::domain
