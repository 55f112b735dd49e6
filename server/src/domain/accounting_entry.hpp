#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrello::domain {

// Accounting vouchers move one amount between two ledgers, a first account
// (usually cash or bank) and a second account (the party or particulars).
// Which of the two is debited depends on the kind; sales and purchase add
// GST at the second account's rate.
enum class AccountingKind { Receipt, Payment, Contra, Journal, Sales, Purchase, CreditNote, DebitNote };

// The kind of a voucher type from its parent type ("Credit Note" ->
// CreditNote); absent for types that are not accounting vouchers.
std::optional<AccountingKind> accountingKindOf(std::string_view parent_type);
std::string_view accountingKindName(AccountingKind kind);

// The entry screen sends the ledgers as debit_ledger_id / credit_ledger_id
// by its own table: the first account is "debit" for every kind except
// Payment. These are the two accounts back in the screen's sense.
struct AccountPair {
  std::int64_t first = 0;
  std::int64_t second = 0;
};
AccountPair accountsFromScreenSides(AccountingKind kind, std::int64_t debit_ledger_id, std::int64_t credit_ledger_id);
// The inverse, for answering a stored voucher in the screen's terms.
struct ScreenSides {
  std::int64_t debit_ledger_id = 0;
  std::int64_t credit_ledger_id = 0;
};
ScreenSides screenSidesOf(AccountingKind kind, const AccountPair& accounts);

// Whether the first account is debited in the books. Money comes in on a
// receipt, a cash sale and a debit note (the supplier refunds); it goes out
// on a payment, a cash purchase and a credit note (a refund to the
// customer). Contra and journal debit the first account, as the screen
// labels them ("Debit Account (By)").
bool firstAccountIsDebited(AccountingKind kind);

// Only sales and purchase carry GST; notes here are plain money movements.
bool carriesGst(AccountingKind kind);

// The tax ledgers a taxed kind posts to: output tax for sales, input tax
// for purchase.
struct TaxLedgers {
  std::int64_t cgst = 0;
  std::int64_t sgst = 0;
  std::int64_t igst = 0;
};

struct PostingAmount {
  std::int64_t ledger_id = 0;
  std::int64_t amount_paise = 0;  // debit positive
};

struct AccountingBooking {
  std::vector<PostingAmount> postings;  // sum to zero
  std::int64_t taxable_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t total_paise = 0;           // taxable value plus tax
  std::int64_t second_posting_paise = 0;  // the party's posting, signed
};

// The postings of one accounting voucher. `amount_paise` (not negative) is
// the plain amount: the taxable value for sales and purchase, which post the
// first account with amount plus tax and the tax to `tax` (CGST and SGST
// halves when `local`, else IGST) at `gst_rate_centi` (hundredths of a
// percent). Tax ledgers with nothing to post are left out.
AccountingBooking bookAccountingVoucher(AccountingKind kind, const AccountPair& accounts, std::int64_t amount_paise,
                                        std::int64_t gst_rate_centi, bool local, const TaxLedgers& tax);

}  // namespace tavrello::domain
