#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/ledger_suggestion.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// What reading a bank statement asks of the books: earlier narrations and
// the ledgers they were booked against (to suggest a ledger for a line),
// and the vouchers that may already hold a statement line.

// The latest `limit` normal vouchers with a narration, each with its party
// (the ledger on the other side of a receipt, payment or contra).
std::vector<domain::BookedNarration> bookedNarrations(Database& db, std::size_t limit);

struct BookedBankLine {
  std::int64_t voucher_id = 0;
  std::string narration;
};

// The normal vouchers dated `date` whose net on the bank ledger is exactly
// `net_paise` (debit positive: money in).
std::vector<BookedBankLine> vouchersOnBankLedger(Database& db, std::int64_t bank_ledger_id, const std::string& date,
                                                 std::int64_t net_paise);

}  // namespace tavrello::store
