/*
 * Turns a voucher's postings into day-book inward and outward figures, chooses the ledger that
 * stands for a voucher or opposes a given ledger, and does the calendar arithmetic behind day
 * counts and GST return reminders. The ledger pickers first merge postings per ledger with
 * nettedByLedger. dayNumber and dateOfDayNumber are exact inverses on the proleptic Gregorian
 * calendar.
 */
#include "domain/report_rules.hpp"

#include <array>
#include <cstdlib>
#include <map>

namespace tavrello::domain {
namespace {

bool kindIn(std::string_view kind, std::initializer_list<std::string_view> kinds) {
  for (const auto candidate : kinds) {
    if (kind == candidate) return true;
  }
  return false;
}

// The postings netted per ledger, in the order each ledger first appears.
std::vector<FlowPosting> nettedByLedger(const std::vector<FlowPosting>& postings) {
  std::vector<FlowPosting> netted;
  std::map<std::int64_t, std::size_t> position;
  for (const auto& posting : postings) {
    // emplace inserts only on a ledger's first appearance, so `fresh` marks it, and the merged
    // entry keeps that first posting's flags.
    const auto [it, fresh] = position.emplace(posting.ledger_id, netted.size());
    if (fresh) {
      netted.push_back(posting);
    } else {
      netted[it->second].amount_paise += posting.amount_paise;
    }
  }
  return netted;
}

}  // namespace

VoucherFlow voucherFlow(std::string_view status, std::string_view kind, const std::vector<FlowPosting>& postings,
                        std::int64_t stored_total_paise) {
  VoucherFlow flow;
  for (const auto& posting : postings) {
    if (posting.amount_paise > 0) flow.total_paise += posting.amount_paise;
  }
  // Orders and quotations carry no postings, so their stored total is used instead.
  if (postings.empty()) flow.total_paise = stored_total_paise;
  // The total is still reported for a voucher that is not normal, but nothing moves inward or
  // outward.
  if (status != "normal") return flow;

  bool touches_cash = false;
  for (const auto& posting : postings) {
    if (!posting.cash_or_bank) continue;
    touches_cash = true;
    if (posting.amount_paise > 0) {
      flow.inward_paise += posting.amount_paise;
    } else {
      // A credit to cash or bank is negative, so subtracting it adds its size to outward.
      flow.outward_paise -= posting.amount_paise;
    }
  }
  if (touches_cash) return flow;

  std::int64_t party_net = 0;
  for (const auto& posting : postings) {
    if (posting.party) party_net += posting.amount_paise;
  }
  // A net zero to the party, or no party at all, leaves the decision to the voucher kind.
  if (party_net > 0) {
    flow.inward_paise = party_net;
  } else if (party_net < 0) {
    flow.outward_paise = -party_net;
  } else if (kindIn(kind, {"Sales", "Debit Note", "Receipt"})) {
    flow.inward_paise = flow.total_paise;
  } else if (kindIn(kind, {"Purchase", "Credit Note", "Payment"})) {
    flow.outward_paise = flow.total_paise;
  }
  return flow;
}

std::optional<std::int64_t> largestPostingLedger(const std::vector<FlowPosting>& postings) {
  std::optional<std::int64_t> chosen;
  // Starting below zero lets even a zero posting be chosen; the strict comparison keeps the first
  // ledger on a tie.
  std::int64_t largest = -1;
  for (const auto& posting : nettedByLedger(postings)) {
    const auto size = std::llabs(posting.amount_paise);
    if (size > largest) {
      largest = size;
      chosen = posting.ledger_id;
    }
  }
  return chosen;
}

std::optional<std::int64_t> counterLedger(const std::vector<FlowPosting>& postings, std::int64_t ledger_id) {
  const auto netted = nettedByLedger(postings);
  std::int64_t own = 0;
  for (const auto& posting : netted) {
    // Stays 0 when the ledger is absent, so nothing counts as opposite and the largest other
    // posting is used.
    if (posting.ledger_id == ledger_id) own = posting.amount_paise;
  }
  std::optional<std::int64_t> opposite;
  std::optional<std::int64_t> any_other;
  std::int64_t largest_opposite = -1;
  std::int64_t largest_other = -1;
  for (const auto& posting : netted) {
    if (posting.ledger_id == ledger_id) continue;
    const auto size = std::llabs(posting.amount_paise);
    const bool is_opposite = (own > 0 && posting.amount_paise < 0) || (own < 0 && posting.amount_paise > 0);
    if (is_opposite && size > largest_opposite) {
      largest_opposite = size;
      opposite = posting.ledger_id;
    }
    if (size > largest_other) {
      largest_other = size;
      any_other = posting.ledger_id;
    }
  }
  return opposite ? opposite : any_other;
}

std::int64_t dayNumber(const Date& date) {
  // Days from civil (proleptic Gregorian), after H. Hinnant's well-known
  // derivation: years start in March so the leap day comes last.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Rounds down for negative years so each era spans a full 400 years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t month_from_march = (date.month + 9) % 12;
  const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // The offset makes the first day of 1970 day zero. Example: that day counts from March 1969,
  // with year_of_era 369 and day_of_year 306, so day_of_era is 135080 and era 4 adds 584388,
  // giving exactly 719468.
  return era * 146097 + day_of_era - 719468;
}

Date dateOfDayNumber(std::int64_t days) {
  days += 719468;
  // Floors negative day counts into the era before.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Removes the leap days within the era, every 4, 100 and 400 years, before dividing by 365.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  const int month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  // January and February close the March-based year, so they belong to the next civil year.
  const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

std::vector<ReturnReminder> returnsDueSoon(const Date& today, int window_days) {
  // The return covers the month before; January wraps to December of the previous year.
  const int covered_month = today.month == 1 ? 12 : today.month - 1;
  const int covered_year = today.month == 1 ? today.year - 1 : today.year;
  const std::string period = std::string(shortMonthName(covered_month)) + " " + std::to_string(covered_year);
  std::vector<ReturnReminder> near;
  for (const auto& [form, due_day] : {std::pair{"GSTR-1", 11}, std::pair{"GSTR-3B", 20}}) {
    // Only this month's due day is considered, so once it has passed the return drops out.
    // Example: on the 8th with a window of 5, GSTR-1 has 3 days left and is listed, while GSTR-3B
    // has 12 and is not.
    const int days_left = due_day - today.day;
    if (days_left < 0 || days_left > window_days) continue;
    near.push_back({form, Date{today.year, today.month, due_day}, days_left, period});
  }
  return near;
}

std::string_view shortMonthName(int month) {
  static constexpr std::array<std::string_view, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // An out-of-range month gives an empty view.
  return month >= 1 && month <= 12 ? names[static_cast<std::size_t>(month - 1)] : std::string_view{};
}

}  // namespace tavrello::domain
