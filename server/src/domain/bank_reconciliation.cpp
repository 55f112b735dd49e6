#include "domain/bank_reconciliation.hpp"

namespace tavrello::domain {

bool unclearedAt(const std::string& bank_date, const std::string& as_of) {
  return bank_date.empty() || bank_date > as_of;
}

void addUncleared(UnclearedAmounts& sums, std::int64_t amount_paise) {
  if (amount_paise > 0) sums.deposits_paise += amount_paise;
  if (amount_paise < 0) sums.withdrawals_paise -= amount_paise;
}

BankStatement bankStatement(std::int64_t book_balance_paise, const UnclearedAmounts& carried,
                            const std::vector<BankBookLine>& lines, const std::string& as_of) {
  BankStatement statement{book_balance_paise, carried, 0};
  for (const auto& line : lines) {
    if (unclearedAt(line.bank_date, as_of)) addUncleared(statement.uncleared, line.amount_paise);
  }
  // A cheque issued but not yet presented is still in the bank; a deposit
  // not yet credited is not.
  statement.bank_balance_paise =
      book_balance_paise + statement.uncleared.withdrawals_paise - statement.uncleared.deposits_paise;
  return statement;
}

}  // namespace tavrello::domain
