/*
 * Splits a party's balance into outstanding bills, either from its bill references plus an
 * on-account remainder or from its latest postings, and supplies the due-date, overdue-day and
 * interest arithmetic applied to those bills. Either list of bills adds up to the balance it is
 * given.
 */
#include "domain/outstanding.hpp"

#include <algorithm>

#include "domain/calendar.hpp"
#include "domain/money.hpp"
#include "domain/report_rules.hpp"

namespace tavrello::domain {
namespace {

std::int64_t signOf(std::int64_t value) { return value < 0 ? -1 : 1; }

}  // namespace

std::vector<OutstandingBill> billsFromReferences(std::span<const PendingBill> open_bills, std::int64_t balance_paise) {
  std::vector<OutstandingBill> bills;
  std::int64_t explained = 0;
  for (const auto& open : open_bills) {
    bills.push_back({open.ref_no, open.ref_type, open.date, open.due_date, open.bill_paise, open.pending_paise,
                     open.voucher_id});
    explained += open.pending_paise;
  }
  // Example: a balance of 5000 with open bills pending 3000 adds an on-account row of 2000; bills
  // pending more than the balance give a negative row.
  if (balance_paise != explained) {
    bills.push_back({"", "On Account", "", "", balance_paise - explained, balance_paise - explained, std::nullopt});
  }
  return bills;
}

std::vector<OutstandingBill> billsFromLatestPostings(std::span<const PartyPosting> newest_first,
                                                     std::int64_t balance_paise) {
  std::vector<OutstandingBill> bills;
  if (balance_paise == 0) return bills;
  // Working in the balance's own sign lets one loop handle both debit and credit balances, with
  // `remaining` kept positive.
  const auto side = signOf(balance_paise);
  std::int64_t remaining = balance_paise * side;  // positive
  for (const auto& posting : newest_first) {
    if (remaining <= 0) break;
    const auto amount = posting.amount_paise * side;
    // Postings on the other side of the balance, and zero postings, cannot have opened a bill that
    // is still open.
    if (amount <= 0) continue;
    // Only the oldest posting used is cut short. Example: balance 1000 and postings 600, 300,
    // -200, 500 take 600, 300 and 100 of the 500, skipping the -200.
    const auto taken = std::min(amount, remaining);
    bills.push_back({posting.vch_no, "Voucher", posting.date, "", posting.amount_paise, taken * side,
                     posting.voucher_id});
    remaining -= taken;
  }
  // Whatever the postings cannot explain is put down to the opening balance, with no date.
  if (remaining > 0) bills.push_back({"Opening Bal.", "Opening", "", "", remaining * side, remaining * side, {}});
  // Built newest first, so reversing gives oldest first with the opening balance at the head.
  std::reverse(bills.begin(), bills.end());
  return bills;
}

std::string dueDateOf(const std::string& bill_date, const std::string& stored_due, std::int64_t credit_days) {
  // A stored due date wins and is written back out in normalised form; an unreadable stored date
  // falls back to the credit days.
  if (const auto due = parseIsoDate(stored_due)) return formatIsoDate(*due);
  const auto billed = parseIsoDate(bill_date);
  if (!billed) return "";
  // Negative credit days are treated as zero, so the due date is never before the bill date.
  return formatIsoDate(dateOfDayNumber(dayNumber(*billed) + std::max<std::int64_t>(credit_days, 0)));
}

std::optional<std::int64_t> overdueDays(const std::string& due_date, const std::string& as_on) {
  const auto due = parseIsoDate(due_date);
  const auto until = parseIsoDate(as_on);
  if (!due || !until) return std::nullopt;
  // A due date after `as_on` gives 0, not a negative count.
  return std::max<std::int64_t>(0, dayNumber(*until) - dayNumber(*due));
}

std::int64_t simpleInterestPaise(std::int64_t principal_paise, std::int64_t days, std::int64_t rate_micro) {
  if (principal_paise <= 0 || days <= 0 || rate_micro <= 0) return 0;
  // principal x days x (rate_micro / 1e6) / 100 / 365, one division.
  constexpr std::int64_t kDenominator = 1'000'000LL * 100 * 365;
  // The 128-bit product avoids overflow before the single division. Example: 100000 paise for 30
  // days at 18'000'000 gives 5.4e13 / 3.65e10, which is 1479.45 and rounds to 1479 paise.
  return divideRoundingHalfAwayFromZero(static_cast<__int128>(principal_paise) * days * rate_micro, kDenominator);
}

}  // namespace tavrello::domain
