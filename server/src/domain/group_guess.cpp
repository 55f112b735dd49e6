#include "domain/group_guess.hpp"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace tavrello::domain {
namespace {

struct Clue {
  std::string_view word;  // lower case; matched as a whole word
  std::string_view group;
};

// Checked in order: the first word found decides. Taxes come before
// "payable"-like words, bank overdrafts before banks, and the trade-name
// words (traders, enterprises...) last, since "XYZ Bank Traders" is rare
// and "Sharma Traders" is common.
constexpr std::array<Clue, 54> kClues = {{
    {"od", "Bank OD A/c"},           {"overdraft", "Bank OD A/c"},   {"cc", "Bank OD A/c"},
    {"gst", "Duties & Taxes"},       {"cgst", "Duties & Taxes"},     {"sgst", "Duties & Taxes"},
    {"igst", "Duties & Taxes"},      {"utgst", "Duties & Taxes"},    {"cess", "Duties & Taxes"},
    {"tds", "Duties & Taxes"},       {"tcs", "Duties & Taxes"},      {"tax", "Duties & Taxes"},
    {"bank", "Bank Accounts"},       {"cash", "Cash-in-Hand"},       {"petty", "Cash-in-Hand"},
    {"sales", "Sales Accounts"},     {"sale", "Sales Accounts"},     {"purchase", "Purchase Accounts"},
    {"purchases", "Purchase Accounts"},
    {"freight", "Direct Expenses"},  {"carriage", "Direct Expenses"}, {"wages", "Direct Expenses"},
    {"cartage", "Direct Expenses"},  {"power", "Direct Expenses"},   {"factory", "Direct Expenses"},
    {"rent", "Indirect Expenses"},   {"salary", "Indirect Expenses"}, {"salaries", "Indirect Expenses"},
    {"electricity", "Indirect Expenses"}, {"telephone", "Indirect Expenses"}, {"internet", "Indirect Expenses"},
    {"mobile", "Indirect Expenses"}, {"stationery", "Indirect Expenses"}, {"printing", "Indirect Expenses"},
    {"advertisement", "Indirect Expenses"}, {"repairs", "Indirect Expenses"}, {"expenses", "Indirect Expenses"},
    {"interest", "Indirect Incomes"}, {"commission", "Indirect Incomes"}, {"discount", "Indirect Incomes"},
    {"loan", "Loans (Liability)"},   {"loans", "Loans (Liability)"}, {"capital", "Capital Account"},
    {"drawings", "Capital Account"}, {"furniture", "Fixed Assets"},  {"machinery", "Fixed Assets"},
    {"vehicle", "Fixed Assets"},     {"computer", "Fixed Assets"},   {"building", "Fixed Assets"},
    {"suppliers", "Sundry Creditors"}, {"supplier", "Sundry Creditors"}, {"creditor", "Sundry Creditors"},
    {"vendor", "Sundry Creditors"},  {"deposit", "Deposits (Asset)"},
}};

std::vector<std::string> wordsOf(std::string_view name) {
  std::vector<std::string> words(1);
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

bool hasWord(const std::vector<std::string>& words, std::string_view word) {
  for (const auto& w : words) {
    if (w == word) return true;
  }
  return false;
}

}  // namespace

std::string guessLedgerGroup(std::string_view ledger_name) {
  const auto words = wordsOf(ledger_name);
  for (const auto& clue : kClues) {
    if (hasWord(words, clue.word)) return std::string(clue.group);
  }
  // Traders, Enterprises, Pvt Ltd, Stores... and plain personal names are
  // parties; without a word saying "supplier" a new party is a customer.
  return "Sundry Debtors";
}

}  // namespace tavrello::domain
