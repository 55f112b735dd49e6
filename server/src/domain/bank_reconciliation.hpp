#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrello::domain {

// The bank reconciliation statement at a date: the balance as per the
// company's books, adjusted by what the bank had not cleared by then, gives
// the balance as per the bank statement.

// An entry of the bank book: its amount on the bank (deposits positive) and
// the date the bank cleared it (empty when it has not).
struct BankBookLine {
  std::int64_t amount_paise = 0;
  std::string bank_date;
};

struct UnclearedAmounts {
  std::int64_t withdrawals_paise = 0;
  std::int64_t deposits_paise = 0;
};

// Uncleared at `as_of`: no bank date yet, or one after `as_of`.
bool unclearedAt(const std::string& bank_date, const std::string& as_of);
void addUncleared(UnclearedAmounts& sums, std::int64_t amount_paise);

struct BankStatement {
  std::int64_t book_balance_paise = 0;  // debit positive
  UnclearedAmounts uncleared;
  std::int64_t bank_balance_paise = 0;
};

// `carried`: what is uncleared among the entries not in `lines`.
BankStatement bankStatement(std::int64_t book_balance_paise, const UnclearedAmounts& carried,
                            const std::vector<BankBookLine>& lines, const std::string& as_of);

}  // namespace tavrello::domain
