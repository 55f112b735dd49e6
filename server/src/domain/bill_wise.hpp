#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrello::domain {

// Bill-wise details of a party. Every reference is signed like the party's
// posting it details (debit positive): a sales bill of a debtor is
// positive, the receipt that settles it negative.
//
// A bill is opened by a "New Ref" (an invoice opens one under its number),
// an "Advance" (money received or paid before the bill) or an opening bill
// of the ledger master; "Agst Ref" rows settle the bill they name; "On
// Account" amounts belong to no bill.
struct BillEntry {
  std::string ref_type;  // "New Ref", "Advance", "Agst Ref", "On Account", or "Opening"
  std::string ref_no;
  std::string date;      // YYYY-MM-DD, may be empty for an opening bill
  std::string due_date;  // may be empty
  std::int64_t amount_paise = 0;
  std::optional<std::int64_t> voucher_id;  // absent for an opening bill
};

struct PendingBill {
  std::string ref_no;
  std::string ref_type;  // what opened it: "New Ref", "Advance" or "Opening"
  std::string date;
  std::string due_date;
  std::int64_t bill_paise = 0;     // as opened, signed
  std::int64_t pending_paise = 0;  // still open, signed; never 0 in the answer
  std::optional<std::int64_t> voucher_id;
};

// The open bills from a party's entries in date order: the amounts that
// open a reference number add up, every "Agst Ref" naming it is set
// against it, and references that come to exactly zero are closed. Ordered
// by the date each bill was opened, then by reference.
std::vector<PendingBill> pendingBills(std::span<const BillEntry> entries);

// A bill reference sent with a voucher: the amount as the user typed it
// (not negative) and the type.
struct RequestedRef {
  std::string ref_type;
  std::string ref_no;
  std::string due_date;
  std::int64_t amount_paise = 0;
};

// Checks the references of a voucher whose party posting is
// `party_posting_paise` against the party's open bills (the voucher itself
// left out when it is being altered). Answers the first problem as a
// sentence for the user, or absent when they are right:
// - the references together may not exceed the posting;
// - an "Agst Ref" must name an open bill of this party, on the other side
//   of the posting, and settle at most what is pending on it.
std::optional<std::string> checkReferences(std::span<const RequestedRef> refs, std::int64_t party_posting_paise,
                                           std::span<const PendingBill> open_bills, const std::string& party_name);

bool isBillRefType(const std::string& ref_type);  // the four types a voucher may send

}  // namespace tavrello::domain
