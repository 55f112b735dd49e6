#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/calendar.hpp"
#include "domain/money.hpp"

namespace tavrello::domain {

// Dates and amounts as Indian bills and bank statements print them, read
// from text that a person, a bank's export or character recognition wrote.

// A day-first date: 05/11/2026, 5-11-26, 05.11.2026, 05-Nov-2026,
// 5 Nov 2026, 05 November 2026, Nov 5, 2026, and 2026-11-05. Two-digit
// years are 20xx. Absent for anything else or an impossible day.
std::optional<Date> parseWrittenDate(std::string_view text);

// A date found inside a line: where it starts, how long it is, the day.
struct DateInText {
  std::size_t at = 0;
  std::size_t length = 0;
  Date date;
};
std::optional<DateInText> findDateInText(std::string_view text);

// An amount with optional Indian or western grouping, a rupee sign or
// "Rs."/"INR" before it, and "Dr"/"Cr" or a minus around it:
// "1,23,456.78", "Rs. 1180", "₹ 1,180.00", "(250.00)", "1,000.00 Cr".
// `negative` is set by a minus, parentheses or "Dr" after the figure.
struct WrittenAmount {
  Paise amount;
  bool negative = false;
  bool credit_mark = false;  // "Cr" written after it
  bool debit_mark = false;   // "Dr" written after it
};
std::optional<WrittenAmount> parseWrittenAmount(std::string_view text);

// Every figure of a line that reads as money, in order: numbers with two
// decimals or with grouping commas (a quantity or an HSN code without
// decimals is left out unless `all_numbers`).
struct FigureInText {
  std::size_t at = 0;
  std::size_t length = 0;
  Paise amount;
  bool has_decimals = false;
};
std::vector<FigureInText> figuresInText(std::string_view text, bool all_numbers = false);

}  // namespace tavrello::domain
