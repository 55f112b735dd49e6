#pragma once

// Pure rules of the day book, the dashboard and the ledger statement: how a
// voucher moves the day book's running figure, whose name stands for a
// voucher, which account a statement line shows opposite, and when a GST
// return is near. No I/O; the app layer feeds them rows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/calendar.hpp"

namespace tavrello::domain {

// One posting of a voucher, with what the rules need to know about its
// ledger.
struct FlowPosting {
  std::int64_t ledger_id = 0;
  std::int64_t amount_paise = 0;  // debit positive
  bool cash_or_bank = false;      // Cash-in-Hand, Bank Accounts or Bank OD A/c
  bool party = false;             // the voucher's party (or, without one, a debtor or creditor)
};

struct VoucherFlow {
  std::int64_t inward_paise = 0;   // money in (or, without cash or bank, the party owes us more)
  std::int64_t outward_paise = 0;  // money out (or we owe the party more)
  std::int64_t total_paise = 0;    // the voucher's amount: the sum of its debits
};

// The day book's inward and outward of one voucher:
// 1. a voucher that is not "normal" (cancelled, optional, post-dated) moves
//    nothing;
// 2. a voucher touching cash or bank: inward = its debits to cash and bank
//    ledgers, outward = its credits to them (a contra shows both and leaves
//    the running figure as it was);
// 3. otherwise the party's side: the party's net debit is inward, its net
//    credit outward (a credit sale is inward, a credit purchase outward);
// 4. otherwise the kind of voucher: Sales, Debit Note and Receipt are
//    inward, Purchase, Credit Note and Payment outward, by the total; any
//    other kind (journal, stock journal, orders, notes...) moves nothing.
// `kind` is the voucher type's parent type; `stored_total_paise` is used as
// the total only when the voucher has no postings (orders, quotations).
VoucherFlow voucherFlow(std::string_view status, std::string_view kind, const std::vector<FlowPosting>& postings,
                        std::int64_t stored_total_paise);

// The ledger whose name stands for a voucher without a party: its largest
// posting by size, the first posted on a tie. Absent without postings.
std::optional<std::int64_t> largestPostingLedger(const std::vector<FlowPosting>& postings);

// The counter-account of `ledger_id` in a voucher: the ledger of the largest
// posting on the opposite side (first posted on a tie); when nothing is
// opposite, the largest other posting; absent when the voucher posts to no
// other ledger. Postings of one ledger are netted first.
std::optional<std::int64_t> counterLedger(const std::vector<FlowPosting>& postings, std::int64_t ledger_id);

// A GST return whose due day is near.
struct ReturnReminder {
  std::string form;         // "GSTR-1", "GSTR-3B"
  Date due;                 // the due date this month
  int days_left = 0;        // 0 = today
  std::string period;       // the month the return covers, e.g. "Nov 2026"
};

// GSTR-1 is due on the 11th and GSTR-3B on the 20th of the month after the
// one they cover. A return is "near" from `window_days` days before its due
// day up to the day itself.
std::vector<ReturnReminder> returnsDueSoon(const Date& today, int window_days = 5);

// Days since 1970-01-01 (negative before), for counting days between dates;
// and back.
std::int64_t dayNumber(const Date& date);
Date dateOfDayNumber(std::int64_t days);

// "Jan" ... "Dec".
std::string_view shortMonthName(int month);

}  // namespace tavrello::domain
