/*
 * Reads bank statement lines either from a CSV export or from free text, then checks their running
 * balance. On the CSV path, parseCsv splits the text into rows and readStatementCsv searches the
 * first 60 rows for a header whose cells columnOf classifies into a usable Layout. lineFromRow
 * then turns each later row into a StatementLine, or reports it as unreadable so it is listed in
 * skipped. On the text path, readStatementText takes each line that starts with a date and ends in
 * at least two figures, and infers the direction from a Cr/Dr mark, a third figure, the running
 * balance or words. Both paths end in checkBalanceChain, which picks the reading order with fewer
 * breaks and sets each line's balance_ok.
 */
#include "domain/bank_statement.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "domain/calendar.hpp"
#include "domain/written_figures.hpp"

namespace tavrello::domain {
namespace {

// A header cell as words: lower case, anything but letters and digits a
// blank ("Withdrawal Amt." -> "withdrawal amt", "Chq./Ref.No." -> "chq ref no").
std::vector<std::string> headerWords(std::string_view cell) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : cell) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool hasWord(const std::vector<std::string>& words, std::string_view wanted) {
  return std::find(words.begin(), words.end(), wanted) != words.end();
}

bool hasWordStarting(const std::vector<std::string>& words, std::string_view prefix) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return word.starts_with(prefix); });
}

enum class Column { None, Date, ValueDate, Narration, Reference, Withdrawal, Deposit, Amount, Direction, Balance };

// What a header cell names. The banks' own words: HDFC "Date, Narration,
// Chq./Ref.No., Value Dt, Withdrawal Amt., Deposit Amt., Closing Balance";
// ICICI "Value Date, Transaction Date, Cheque Number, Transaction Remarks,
// Withdrawal Amount (INR ), Deposit Amount (INR ), Balance (INR )"; SBI
// "Txn Date, Value Date, Description, Ref No./Cheque No., Debit, Credit,
// Balance"; others "Particulars", "Dr/Cr", "Amount".
Column columnOf(std::string_view cell) {
  const auto words = headerWords(cell);
  if (words.empty()) return Column::None;
  const bool value = hasWord(words, "value");
  // The date test runs first, so any cell with a date word becomes a date column before other
  // words are weighed. The word "value" then chooses between the two date columns.
  if (hasWordStarting(words, "date") || hasWord(words, "dt")) return value ? Column::ValueDate : Column::Date;
  // Balance is tested before the debit and credit words, so a header such as "Closing Balance"
  // never becomes an amount column.
  if (hasWord(words, "balance")) return Column::Balance;
  // A single cell naming both Dr and Cr, or just "Type", holds the direction of one amount column.
  // The test runs before Withdrawal, so "Dr/Cr" (words "dr", "cr") does not become a withdrawal
  // column through its first word.
  if ((hasWord(words, "dr") && hasWord(words, "cr")) || words == std::vector<std::string>{"type"} ||
      (words.size() <= 2 && hasWord(words, "crdr")) || (words.size() <= 2 && hasWord(words, "drcr"))) {
    return Column::Direction;
  }
  // A cell whose first word is "dr" (for example "Dr Amount") counts as the withdrawal column.
  if (hasWordStarting(words, "withdraw") || hasWordStarting(words, "debit") || words.front() == "dr") {
    return Column::Withdrawal;
  }
  if (hasWordStarting(words, "deposit") || hasWordStarting(words, "credit") || words.front() == "cr") {
    return Column::Deposit;
  }
  if (hasWord(words, "chq") || hasWordStarting(words, "cheque") || hasWord(words, "ref") ||
      hasWordStarting(words, "reference") || hasWordStarting(words, "instrument") || hasWord(words, "utr")) {
    return Column::Reference;
  }
  if (hasWordStarting(words, "narration") || hasWordStarting(words, "description") ||
      hasWordStarting(words, "particular") || hasWordStarting(words, "remark") || hasWordStarting(words, "detail")) {
    return Column::Narration;
  }
  // The plain amount column is tested last, so "Withdrawal Amount" and "Deposit Amount" have
  // already been claimed above.
  if (hasWord(words, "amount") || hasWord(words, "amt")) return Column::Amount;
  return Column::None;
}

struct Layout {
  std::map<Column, std::size_t> at;  // first column of each kind
  bool has(Column column) const { return at.count(column) > 0; }
  bool usable() const {
    const bool date = has(Column::Date) || has(Column::ValueDate);
    // A usable layout needs a date column of either kind, a narration column, and either both
    // withdrawal and deposit columns or one amount column. A direction column is optional.
    const bool amounts = (has(Column::Withdrawal) && has(Column::Deposit)) || has(Column::Amount);
    return date && amounts && has(Column::Narration);
  }
  std::string describe() const {
    std::string out = has(Column::Withdrawal) ? "withdrawal/deposit columns" : "amount column";
    if (has(Column::Direction)) out += " with Dr/Cr";
    out += has(Column::Balance) ? ", running balance" : ", no balance column";
    return out;
  }
};

Layout layoutOf(const std::vector<std::string>& row) {
  Layout layout;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const auto column = columnOf(row[i]);
    // map::emplace ignores a key already present, so the leftmost cell of each kind wins. For
    // example, "Value Date" at 0 and "Txn Date" at 1 give ValueDate 0 and Date 1.
    if (column != Column::None) layout.at.emplace(column, i);
  }
  return layout;
}

std::string cellAt(const std::vector<std::string>& row, const Layout& layout, Column column) {
  const auto found = layout.at.find(column);
  // A row shorter than the header reads as an empty cell instead of going out of range.
  if (found == layout.at.end() || found->second >= row.size()) return "";
  return row[found->second];
}

std::string trimmedCopy(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

bool blankAmount(const std::string& cell) {
  const auto text = trimmedCopy(cell);
  // Exports print "-" or "--" for an empty side, so both count as blank.
  return text.empty() || text == "-" || text == "--";
}

// A money cell: blank is zero, anything else must read as an amount.
std::optional<WrittenAmount> amountCell(const std::string& cell) {
  // A blank cell is a present zero, so an empty withdrawal or deposit side does not make the row
  // unreadable.
  if (blankAmount(cell)) return WrittenAmount{};
  return parseWrittenAmount(cell);
}

std::optional<Date> dateCell(const std::string& cell) {
  const auto text = trimmedCopy(cell);
  if (const auto whole = parseWrittenDate(text)) return whole;
  // "05/04/2026 10:32:11" and the like: a date at the start, then a time.
  const auto found = findDateInText(text);
  if (found && found->at == 0) return found->date;
  return std::nullopt;
}

std::optional<StatementLine> lineFromRow(const std::vector<std::string>& row, const Layout& layout, bool& readable) {
  // A row with no readable date is dropped without trace. Only a dated row with an unparseable
  // money cell sets readable false, which makes the caller record it as skipped.
  readable = true;
  auto date_text = cellAt(row, layout, Column::Date);
  // Falls back to the value date when the transaction date cell is blank.
  if (blankAmount(date_text)) date_text = cellAt(row, layout, Column::ValueDate);
  const auto date = dateCell(date_text);
  if (!date) return std::nullopt;  // headers repeated on each page, totals, notes
  StatementLine line;
  line.date = formatIsoDate(*date);
  line.narration = trimmedCopy(cellAt(row, layout, Column::Narration));
  line.reference = trimmedCopy(cellAt(row, layout, Column::Reference));
  if (layout.has(Column::Withdrawal)) {
    const auto out = amountCell(cellAt(row, layout, Column::Withdrawal));
    const auto in = amountCell(cellAt(row, layout, Column::Deposit));
    if (!out || !in) {
      readable = false;
      return std::nullopt;
    }
    // Signs are dropped, because the column already says which way the money went.
    line.withdrawal = {std::llabs(out->amount.value)};
    line.deposit = {std::llabs(in->amount.value)};
  } else {
    const auto amount = amountCell(cellAt(row, layout, Column::Amount));
    if (!amount) {
      readable = false;
      return std::nullopt;
    }
    auto direction = cellAt(row, layout, Column::Direction);
    std::transform(direction.begin(), direction.end(), direction.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    direction = trimmedCopy(direction);
    // In the single amount column the direction comes from the amount's own debit mark or minus
    // sign, or from a direction cell starting with "d" or "w". Anything else, including a blank
    // direction cell, is a deposit.
    const bool out = amount->debit_mark || amount->negative || direction.starts_with("d") ||
                     direction.starts_with("w");
    (out ? line.withdrawal : line.deposit) = amount->amount;
  }
  if (layout.has(Column::Balance)) {
    const auto cell = cellAt(row, layout, Column::Balance);
    if (!blankAmount(cell)) {
      const auto balance = parseWrittenAmount(cell);
      if (!balance) {
        readable = false;
        return std::nullopt;
      }
      // A negative balance (an overdrawn account) is stored negative, so the chain arithmetic
      // still holds.
      line.balance = balance->negative ? -balance->amount : balance->amount;
    }
  }
  return line;
}

// Breaks when the lines are taken in `order`.
std::size_t chainBreaks(std::vector<StatementLine>& lines, bool newest_first, bool mark) {
  // Walks the lines in the chosen order and expects each printed balance to equal the running
  // figure minus the withdrawal plus the deposit. The first line and lines with no balance always
  // pass. A line without a balance carries the expected figure forward. After a break, running
  // restarts from the printed balance, so one wrong figure costs one break. Example: running 5000,
  // withdrawal 2000 gives an expected 3000; a printed 3500 is a break, and the next line is
  // checked against 3500.
  std::size_t breaks = 0;
  std::optional<std::int64_t> running;
  const auto count = lines.size();
  for (std::size_t k = 0; k < count; ++k) {
    auto& line = lines[newest_first ? count - 1 - k : k];
    const auto expected = running ? std::optional(*running - line.withdrawal.value + line.deposit.value) : std::nullopt;
    const bool ok = !expected || !line.balance || *expected == line.balance->value;
    if (!ok) ++breaks;
    // Only the final pass marks lines; the two trial passes leave balance_ok untouched.
    if (mark) line.balance_ok = ok;
    if (line.balance) {
      running = line.balance->value;
    } else if (expected) {
      running = expected;
    }
  }
  return breaks;
}

// Expects text already lowered, as readStatementText passes it.
bool isOpeningLine(const std::string& low) {
  return low.find("opening balance") != std::string::npos || low.find("balance b/f") != std::string::npos ||
         low.find("brought forward") != std::string::npos || low.find("balance brought") != std::string::npos;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view balanceChainName(BalanceChain chain) {
  switch (chain) {
    case BalanceChain::Chained: return "chained";
    case BalanceChain::Broken: return "broken";
    case BalanceChain::Absent: return "absent";
  }
  // Reached only for a value outside the enumerators.
  return "absent";
}

std::vector<std::vector<std::string>> parseCsv(std::string_view text) {
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  // any marks a row that held a quote or a comma. Because of it, a line such as `,` or `""` still
  // yields a row of empty cells, while a fully blank line yields none.
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, a doubled quote is one literal quote, and commas and line breaks stay in
      // the cell.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    // A quote in the middle of an unquoted cell also starts quoted text; the characters before it
    // stay in the cell.
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CR LF is consumed as one break, so files with Windows line endings give no empty rows.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !cell.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
      }
      row.clear();
      cell.clear();
      any = false;
    } else {
      cell += c;
    }
  }
  // Keeps the last row even when the text does not end with a line break.
  if (any || !cell.empty()) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<ReadStatement> readStatementCsv(std::string_view text) {
  const auto rows = parseCsv(text);
  // Exports put the account holder's name, address and period above the
  // table; the header is the first row that names the columns we need.
  std::optional<std::size_t> header;
  Layout layout;
  // The search stops after 60 rows, so a file whose header sits lower returns nothing. layout is
  // reassigned on each row, so after the loop it holds the header's layout.
  for (std::size_t i = 0; i < rows.size() && i < 60; ++i) {
    layout = layoutOf(rows[i]);
    if (layout.usable()) {
      header = i;
      break;
    }
  }
  if (!header) return std::nullopt;
  ReadStatement statement;
  statement.layout = layout.describe();
  for (std::size_t i = *header + 1; i < rows.size(); ++i) {
    bool readable = true;
    if (auto line = lineFromRow(rows[i], layout, readable)) {
      statement.lines.push_back(std::move(*line));
    } else if (!readable) {
      std::string joined;
      for (const auto& cell : rows[i]) joined += (joined.empty() ? "" : ", ") + cell;
      // Cells are joined with ", " and cut to 200 characters for the reviewer.
      statement.skipped.push_back(joined.substr(0, 200));
    }
  }
  checkBalanceChain(statement);
  return statement;
}

ReadStatement readStatementText(std::string_view text) {
  ReadStatement statement;
  statement.layout = "text lines: date, narration, amount, balance";
  // The last balance seen, seeded by an opening-balance line. It is used only to decide the
  // direction of amounts that carry no mark.
  std::optional<std::int64_t> running;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string line_text = trimmedCopy(text.substr(0, end));
    // When the text has no final line break, the whole remainder is consumed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto low = lowered(line_text);
    const auto figures = figuresInText(line_text);
    if (isOpeningLine(low)) {
      // An opening line sets running from its last figure and produces no entry.
      if (!figures.empty()) running = figures.back().amount.value;
      continue;
    }
    const auto date = findDateInText(line_text);
    // The date leads the line (after a serial number at most).
    if (!date || date->at > 6 || figures.size() < 2) continue;
    const auto& balance_figure = figures.back();
    const auto& amount_figure = figures[figures.size() - 2];
    // A line whose next-to-last figure does not start after the date's text ends is not an entry.
    if (amount_figure.at < date->at + date->length) continue;
    StatementLine line;
    line.date = formatIsoDate(date->date);
    // The narration is the text between the end of the date and the first figure.
    auto narration = trimmedCopy(std::string_view(line_text).substr(date->at + date->length,
                                                                    figures.front().at - date->at - date->length));
    // A value date printed after the transaction date belongs to neither.
    if (const auto second = findDateInText(narration); second && second->at == 0) {
      narration = trimmedCopy(std::string_view(narration).substr(second->length));
    }
    line.narration = narration;
    line.balance = balance_figure.amount;
    // Looks at the four characters after the amount for a mark, as in "1,200.00 Cr". substr stops
    // at the end of the line.
    const auto after_amount = lowered(std::string_view(line_text).substr(amount_figure.at + amount_figure.length, 4));
    const auto amount = amount_figure.amount;
    bool out;
    // A third figure after the date means separate withdrawal and deposit columns. The first of
    // the three is the withdrawal and the middle one the deposit, so no direction needs inferring.
    if (figures.size() >= 3 && figures[figures.size() - 3].at > date->at + date->length) {
      // Withdrawal and deposit both printed, one of them zero.
      const auto& first = figures[figures.size() - 3];
      line.withdrawal = first.amount;
      line.deposit = amount;
      running = line.balance->value;
      statement.lines.push_back(std::move(line));
      continue;
    }
    if (after_amount.find("cr") != std::string::npos) {
      out = false;
    } else if (after_amount.find("dr") != std::string::npos) {
      out = true;
    } else if (running) {
      // Example: with running 10000 and amount 2500, a balance of 7500 means a withdrawal and
      // 12500 a deposit. A balance of 9000 is explained by neither, so the amount becomes a
      // withdrawal.
      out = *running - amount.value == line.balance->value ||
            *running + amount.value != line.balance->value;  // unexplained: left as a withdrawal, the chain flags it
    } else {
      // With no earlier balance to go by, a line starting "to " or mentioning " dr", "withdraw" or
      // "debit" is a withdrawal; anything else is a deposit.
      out = low.starts_with("to ") || low.find(" dr") != std::string::npos ||
            low.find("withdraw") != std::string::npos || low.find("debit") != std::string::npos;
    }
    (out ? line.withdrawal : line.deposit) = amount;
    running = line.balance->value;
    statement.lines.push_back(std::move(line));
  }
  checkBalanceChain(statement);
  return statement;
}

void checkBalanceChain(ReadStatement& statement) {
  auto& lines = statement.lines;
  const auto with_balance = std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.balance; });
  // With fewer than two balances there is nothing to chain, and broken_lines is reset.
  if (with_balance < 2) {
    statement.chain = BalanceChain::Absent;
    statement.broken_lines = 0;
    return;
  }
  const auto forward = chainBreaks(lines, false, false);
  const auto backward = chainBreaks(lines, true, false);
  // A tie keeps oldest-first order. A newest-first statement read forward breaks on nearly every
  // line but reads cleanly backward.
  const bool newest_first = backward < forward;
  statement.broken_lines = chainBreaks(lines, newest_first, true);
  statement.chain = statement.broken_lines == 0 ? BalanceChain::Chained : BalanceChain::Broken;
}

}  // namespace tavrello::domain
