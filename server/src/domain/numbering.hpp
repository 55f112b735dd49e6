#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/calendar.hpp"

namespace tavrello::domain {

// One numbering rule of a voucher type: from `applicable_from` on, numbers
// are prefix + counter + suffix, the counter starting at `start`.
struct NumberingRule {
  std::string applicable_from;  // YYYY-MM-DD; empty sorts first
  std::int64_t start = 1;
  std::string prefix;
  std::string suffix;
};

// The rule for a voucher dated `date` (YYYY-MM-DD): the latest rule that
// applies on or before that date; when all are later, the earliest; with no
// rules, no prefix or suffix and start 1.
NumberingRule pickNumberingRule(std::vector<NumberingRule> rules, std::string_view date);

// The counter is written with at least this many digits.
inline constexpr int kCounterDigits = 3;

// Prefix, the counter padded with zeros to three digits, suffix:
// ("TAV/", 7, "/2025-26") -> "TAV/007/2025-26".
std::string formatVoucherNumber(const NumberingRule& rule, std::int64_t counter);

// The counter a stored number carries under `rule`: prefix and suffix taken
// off (compared without regard to case), then the first run of digits.
// Negative when there is none.
std::int64_t counterOf(std::string_view vch_no, const NumberingRule& rule);

// The next counter after the stored numbers: one past the highest counter,
// never below the rule's start.
std::int64_t nextCounter(const std::vector<std::string>& stored_numbers, const NumberingRule& rule);

// The dates whose vouchers share one sequence with a voucher dated `date`:
// its financial year for yearly numbering, everything for continuous.
struct NumberingPeriod {
  std::string from;  // inclusive, YYYY-MM-DD; empty = from the beginning
  std::string to;    // inclusive; empty = without end
};
NumberingPeriod numberingPeriodFor(const Date& date, bool restarts_yearly);

}  // namespace tavrello::domain
