/*
 * Turns an expiry month or date into the last day the batch may be sold, and counts days to it
 * through the calendar's day numbers.
 */
#include "domain/batch_expiry.hpp"

#include <string>

#include "domain/report_rules.hpp"

namespace tavrello::domain {

std::optional<Date> batchExpiryDay(std::string_view text) {
  if (text.size() == 7) {
    // The first of the next month, less a day.
    const auto first = parseIsoDate(std::string(text) + "-01");
    if (!first) return std::nullopt;
    Date next = *first;
    // Example: "2025-04" gives 2025-05-01, less a day: 2025-04-30. December rolls to January of
    // the next year.
    if (++next.month == 13) {
      next.month = 1;
      ++next.year;
    }
    return dateOfDayNumber(dayNumber(next) - 1);
  }
  return parseIsoDate(text);
}

std::int64_t daysLeft(const Date& today, const Date& expiry) { return dayNumber(expiry) - dayNumber(today); }

}  // namespace tavrello::domain
