/*
 * Chooses the voucher numbering rule in force on a date, formats counters as voucher numbers, and
 * reads counters back from stored numbers to find the next one. pickNumberingRule also raises
 * start to at least 1, which nextCounter returns for an empty series.
 */
#include "domain/numbering.hpp"

#include <algorithm>
#include <cctype>

namespace tavrello::domain {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view head) {
  if (head.size() > text.size()) return false;
  return std::equal(head.begin(), head.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
  return tail.size() <= text.size() && startsWithNoCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

NumberingRule pickNumberingRule(std::vector<NumberingRule> rules, std::string_view date) {
  if (rules.empty()) return {};
  // Dates compare as texts, which orders YYYY-MM-DD correctly. Sorting latest first makes the loop
  // stop at the newest rule already in force, and stability keeps input order among rules with the
  // same date.
  std::stable_sort(rules.begin(), rules.end(),
                   [](const NumberingRule& a, const NumberingRule& b) { return a.applicable_from > b.applicable_from; });
  NumberingRule chosen = rules.back();  // the earliest, when every rule is later than the date
  for (const auto& rule : rules) {
    if (rule.applicable_from <= date) {
      chosen = rule;
      break;
    }
  }
  if (chosen.start < 1) chosen.start = 1;
  return chosen;
}

std::string formatVoucherNumber(const NumberingRule& rule, std::int64_t counter) {
  std::string digits = std::to_string(counter);
  const auto width = static_cast<std::size_t>(kCounterDigits);
  // Counters longer than kCounterDigits are kept whole, not cut.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return rule.prefix + digits + rule.suffix;
}

std::int64_t counterOf(std::string_view vch_no, const NumberingRule& rule) {
  // Prefix and suffix are removed only when present, ignoring case. This stops digits in a prefix
  // such as "F24/" being read as the counter, so "f24/0007" gives 7.
  if (!rule.prefix.empty() && startsWithNoCase(vch_no, rule.prefix)) vch_no.remove_prefix(rule.prefix.size());
  if (!rule.suffix.empty() && endsWithNoCase(vch_no, rule.suffix)) vch_no.remove_suffix(rule.suffix.size());
  const auto first = std::find_if(vch_no.begin(), vch_no.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (first == vch_no.end()) return -1;
  std::int64_t value = 0;
  for (auto it = first; it != vch_no.end() && *it >= '0' && *it <= '9'; ++it) {
    // Checked before multiplying so the value cannot overflow int64.
    if (value > 100'000'000'000'000) return -1;  // absurdly long: not a counter we hand out
    value = value * 10 + (*it - '0');
  }
  return value;
}

std::int64_t nextCounter(const std::vector<std::string>& stored_numbers, const NumberingRule& rule) {
  // Numbers with no digits give -1, below any start of at least 1. Gaps are not refilled: stored
  // counters 3 and 7 give 8.
  std::int64_t highest = rule.start - 1;
  for (const auto& number : stored_numbers) highest = std::max(highest, counterOf(number, rule));
  return highest + 1;
}

NumberingPeriod numberingPeriodFor(const Date& date, bool restarts_yearly) {
  if (!restarts_yearly) return {};
  const int start = financialYearStart(date);
  // Runs from 1 April of the financial year's start year to 31 March of the next year.
  return {formatIsoDate({start, 4, 1}), formatIsoDate({start + 1, 3, 31})};
}

}  // namespace tavrello::domain
