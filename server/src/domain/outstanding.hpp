#pragma once

// What a party still owes or is owed, bill by bill, and the interest on
// what is overdue. Amounts are signed like the party's postings (debit
// positive); dates are YYYY-MM-DD texts, empty when unknown.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/bill_wise.hpp"

namespace tavrello::domain {

struct OutstandingBill {
  std::string ref_no;    // empty for an amount on account
  std::string ref_type;  // "New Ref", "Advance", "Opening", "On Account", or "Voucher" (matched to a voucher)
  std::string date;
  std::string due_date;
  std::int64_t bill_paise = 0;
  std::int64_t pending_paise = 0;
  std::optional<std::int64_t> voucher_id;
};

// The party's open bills as its references leave them, and whatever of its
// balance they do not explain as one amount on account (a receipt nobody
// allocated, a credit note, an opening balance without bills), so the bills
// always add up to the balance.
std::vector<OutstandingBill> billsFromReferences(std::span<const PendingBill> open_bills, std::int64_t balance_paise);

// A posting of a party that may have opened a bill: a voucher's net amount
// to the party.
struct PartyPosting {
  std::int64_t voucher_id = 0;
  std::string vch_no;
  std::string date;
  std::int64_t amount_paise = 0;
};

// For a party whose books carry no bill references at all: its balance is
// taken to be made of its latest postings on the balance's side (newest
// first, the newest in full), and what they do not cover of its opening
// balance, undated. `newest_first` are the party's postings, newest first.
std::vector<OutstandingBill> billsFromLatestPostings(std::span<const PartyPosting> newest_first,
                                                     std::int64_t balance_paise);

// The due date: the one stored with the bill, else the bill date plus the
// party's credit days; empty without either.
std::string dueDateOf(const std::string& bill_date, const std::string& stored_due, std::int64_t credit_days);

// Whole days from the due date to `as_on`, not below zero; absent without a
// due date.
std::optional<std::int64_t> overdueDays(const std::string& due_date, const std::string& as_on);

// Simple interest on `principal_paise` for `days` at `rate_micro` millionths
// of a per cent a year (18 % = 18'000'000), counting actual days over a
// 365-day year, rounded once to the paisa, halves away from zero.
std::int64_t simpleInterestPaise(std::int64_t principal_paise, std::int64_t days, std::int64_t rate_micro);

}  // namespace tavrello::domain
