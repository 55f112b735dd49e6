#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/money.hpp"

namespace tavrello::domain {

// A bank statement's lines, read from the bank's CSV export (the column
// layouts of the common Indian banks, told apart by their header names) or
// from the text of a PDF or photo; and the check that its running balance
// chains from line to line.

struct StatementLine {
  std::string date;  // YYYY-MM-DD
  std::string narration;
  std::string reference;  // cheque or transaction reference, as printed
  Paise withdrawal;       // money out of the account
  Paise deposit;          // money in
  std::optional<Paise> balance;
  bool balance_ok = true;  // the balance follows from the line before
};

enum class BalanceChain { Chained, Broken, Absent };
std::string_view balanceChainName(BalanceChain chain);  // "chained", "broken", "absent"

struct ReadStatement {
  std::string layout;  // which columns were recognised, for the reviewer
  std::vector<StatementLine> lines;
  BalanceChain chain = BalanceChain::Absent;
  std::size_t broken_lines = 0;
  std::vector<std::string> skipped;  // rows that looked like entries but could not be read
};

// Splits CSV text into rows of cells (double-quoted cells may hold commas,
// quotes doubled and line breaks). A byte-order mark is dropped.
std::vector<std::vector<std::string>> parseCsv(std::string_view text);

// Reads a CSV export. Absent when no header row names at least a date,
// an amount (withdrawal and deposit, or amount with a Dr/Cr column) and a
// narration within the first rows.
std::optional<ReadStatement> readStatementCsv(std::string_view text);

// Reads the text of a statement page: each line that starts with a date
// and ends with figures is an entry, its last figure the balance; whether
// the amount went in or out follows from the balance (or a Cr/Dr mark).
ReadStatement readStatementText(std::string_view text);

// Checks the running balance of every line that has one against the line
// before: before - withdrawal + deposit = balance. Statements printed
// newest first are checked in that order.
void checkBalanceChain(ReadStatement& statement);

}  // namespace tavrello::domain
