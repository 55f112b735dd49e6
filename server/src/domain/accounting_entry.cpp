/*
 * Maps voucher parent-type names to AccountingKind and back, converts the entry screen's debit and
 * credit ledger ids to a first and second account and back, and builds a voucher's signed
 * postings. bookAccountingVoucher takes the pair that accountsFromScreenSides produced. It adds
 * GST only for Sales and Purchase at a positive rate. It signs every posting from
 * firstAccountIsDebited, so the first account's posting balances the second account's posting plus
 * the tax postings. screenSidesOf reverses the id mapping when a stored voucher is shown again on
 * the screen.
 */
#include "domain/accounting_entry.hpp"

#include <array>
#include <utility>

#include "domain/gst_tax.hpp"

namespace tavrello::domain {
namespace {

// Both lookups scan this one table. A parent type must match a name exactly, with case and spacing
// as written (for example "Credit Note"). Each kind appears once, so the reverse lookup finds
// exactly one name.
constexpr std::array<std::pair<std::string_view, AccountingKind>, 8> kKinds = {{
    {"Receipt", AccountingKind::Receipt},
    {"Payment", AccountingKind::Payment},
    {"Contra", AccountingKind::Contra},
    {"Journal", AccountingKind::Journal},
    {"Sales", AccountingKind::Sales},
    {"Purchase", AccountingKind::Purchase},
    {"Credit Note", AccountingKind::CreditNote},
    {"Debit Note", AccountingKind::DebitNote},
}};

}  // namespace

std::optional<AccountingKind> accountingKindOf(std::string_view parent_type) {
  for (const auto& [name, kind] : kKinds) {
    if (name == parent_type) return kind;
  }
  return std::nullopt;
}

std::string_view accountingKindName(AccountingKind kind) {
  for (const auto& [name, each] : kKinds) {
    if (each == kind) return name;
  }
  return "";
}

AccountPair accountsFromScreenSides(AccountingKind kind, std::int64_t debit_ledger_id, std::int64_t credit_ledger_id) {
  // Payment is the only kind whose screen debit column holds the second account, so the ids swap.
  // screenSidesOf swaps them back the same way, which makes the two functions inverses.
  if (kind == AccountingKind::Payment) return {credit_ledger_id, debit_ledger_id};
  return {debit_ledger_id, credit_ledger_id};
}

ScreenSides screenSidesOf(AccountingKind kind, const AccountPair& accounts) {
  if (kind == AccountingKind::Payment) return {accounts.second, accounts.first};
  return {accounts.first, accounts.second};
}

bool firstAccountIsDebited(AccountingKind kind) {
  switch (kind) {
    case AccountingKind::Receipt:
    case AccountingKind::Contra:
    case AccountingKind::Journal:
    case AccountingKind::Sales:
    case AccountingKind::DebitNote:
      return true;
    case AccountingKind::Payment:
    case AccountingKind::Purchase:
    case AccountingKind::CreditNote:
      return false;
  }
  // Reached only for a value outside the enumerators; such a value debits the first account.
  return true;
}

bool carriesGst(AccountingKind kind) { return kind == AccountingKind::Sales || kind == AccountingKind::Purchase; }

AccountingBooking bookAccountingVoucher(AccountingKind kind, const AccountPair& accounts, std::int64_t amount_paise,
                                        std::int64_t gst_rate_centi, bool local, const TaxLedgers& tax) {
  AccountingBooking booking;
  booking.taxable_paise = amount_paise;
  // Any other kind, or a zero or negative rate, leaves all three tax fields zero, so the total
  // equals the plain amount.
  if (carriesGst(kind) && gst_rate_centi > 0) {
    const std::int64_t total_tax = taxAtRatePaise(amount_paise, gst_rate_centi);
    if (local) {
      const auto halves = splitIntoHalves(total_tax);
      booking.cgst_paise = halves.cgst_paise;
      booking.sgst_paise = halves.sgst_paise;
    } else {
      booking.igst_paise = total_tax;
    }
  }
  const std::int64_t tax_paise = booking.cgst_paise + booking.sgst_paise + booking.igst_paise;
  booking.total_paise = booking.taxable_paise + tax_paise;

  // The first account takes the whole amount on one side; the second
  // account and the tax ledgers take it on the other.
  const std::int64_t sign = firstAccountIsDebited(kind) ? 1 : -1;
  booking.postings.push_back({accounts.first, sign * booking.total_paise});
  // Holds the party's signed posting without tax, kept apart from the postings vector.
  booking.second_posting_paise = -sign * booking.taxable_paise;
  booking.postings.push_back({accounts.second, booking.second_posting_paise});
  for (const auto& [ledger, paise] : {std::pair{tax.cgst, booking.cgst_paise}, std::pair{tax.sgst, booking.sgst_paise},
                                      std::pair{tax.igst, booking.igst_paise}}) {
    // Zero tax amounts are skipped, so an untaxed kind yields exactly two postings.
    if (paise != 0) booking.postings.push_back({ledger, -sign * paise});
  }
  return booking;
}

}  // namespace tavrello::domain
