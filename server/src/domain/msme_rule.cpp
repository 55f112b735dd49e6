/*
 * Applies the payment-deadline rule for micro and small suppliers. It classifies a supplier from
 * its master text, computes a bill's last day of payment, and sets unallocated payments against
 * the oldest bills.
 */
#include "domain/msme_rule.hpp"

#include <algorithm>
#include <cctype>

#include "domain/calendar.hpp"
#include "domain/report_rules.hpp"

namespace tavrello::domain {
namespace {

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

// Surrounding blanks and case are ignored, so " micro " is Micro. Any other text, including empty,
// is Unstated.
MsmeClass msmeClassOf(std::string_view msme_type) {
  const auto word = trimmed(msme_type);
  if (sameWord(word, "Micro")) return MsmeClass::Micro;
  if (sameWord(word, "Small")) return MsmeClass::Small;
  if (sameWord(word, "Medium")) return MsmeClass::Medium;
  return MsmeClass::Unstated;
}

bool boundByPaymentRule(MsmeClass msme_class) { return msme_class != MsmeClass::Medium; }

std::string msmeDueDate(const std::string& bill_date, const std::string& agreed_due, std::int64_t credit_days) {
  const auto billed = parseIsoDate(bill_date);
  if (!billed) return "";
  const auto start = dayNumber(*billed);
  std::int64_t days = kMsmeDaysWithoutAgreement;
  // A readable stored date wins over credit_days, and its distance from the bill date is clamped
  // to 0..45. A date before the bill makes the bill due on its own day; one 60 days later is held
  // to 45.
  if (const auto agreed = parseIsoDate(agreed_due)) {
    days = std::clamp<std::int64_t>(dayNumber(*agreed) - start, 0, kMsmeAgreedDaysCap);
  } else if (credit_days > 0) {
    days = std::min(credit_days, kMsmeAgreedDaysCap);
  }
  return formatIsoDate(dateOfDayNumber(start + days));
}

std::vector<MsmeBill> afterUnallocatedPayments(std::span<const MsmeBill> oldest_first, std::int64_t unallocated_paise) {
  std::vector<MsmeBill> left;
  std::int64_t credit = std::max<std::int64_t>(unallocated_paise, 0);
  for (const auto& bill : oldest_first) {
    // With bills of 500, 300 and 200 and 600 unallocated, the first is cleared and dropped, the
    // second keeps 200, and the third is untouched.
    const auto taken = std::min(credit, bill.pending_paise);
    credit -= taken;
    if (bill.pending_paise - taken <= 0) continue;
    left.push_back(bill);
    left.back().pending_paise -= taken;
  }
  return left;
}

}  // namespace tavrello::domain
