/*
 * Suggests a ledger for a bank narration by trying three tests in turn, returning at the first
 * that succeeds. First, a UPI handle found in an earlier booked narration; second, a ledger whose
 * significant words all appear in the narration; third, the earlier narration sharing the most
 * significant words. Narrations and ledger names are reduced by the same word extraction: upper
 * case, without words holding digits, short words or bank jargon.
 */
#include "domain/ledger_suggestion.hpp"

#include <algorithm>
#include <cctype>
#include <set>

namespace tavrello::domain {
namespace {

// Built once on first use. Entries are upper case because words are upper-cased before the lookup.
const std::set<std::string>& bankJargon() {
  static const std::set<std::string> words = {
      "UPI",  "NEFT", "IMPS",  "RTGS",   "TRF",   "TRANSFER", "FROM",    "CHQ",     "CHEQUE", "REF",
      "INB",  "ACH",  "NACH",  "ECS",    "POS",   "ATM",      "CASH",    "DEP",     "DEPOSIT", "WDL",
      "PAYMENT", "PAID", "RECEIVED", "SENT", "BANK", "LTD", "PVT", "PRIVATE", "LIMITED", "THE",
      "AND", "FOR", "INR", "CLG", "CLEARING", "MMT", "BIL", "ONL", "OTH", "BRANCH", "SBIN", "HDFC",
      "ICIC", "UTIB", "KKBK", "PUNB", "BARB", "CNRB", "YESB", "IDIB", "UBIN", "OKAXIS", "OKSBI",
      "OKICICI", "OKHDFCBANK", "YBL", "PAYTM", "IBL", "AXL", "PAY", "TXN", "REV", "CREDIT", "DEBIT",
      "INTEREST", "CHARGES"};
  return words;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Counts the words of a found anywhere in b. When a has no repeats, as significantWords ensures,
// the count is at most a's size, which the party-name test relies on.
std::size_t commonWords(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::size_t n = 0;
  for (const auto& word : a) {
    if (std::find(b.begin(), b.end(), word) != b.end()) ++n;
  }
  return n;
}

bool mentions(std::string_view haystack, std::string_view needle) {
  return upper(haystack).find(upper(needle)) != std::string::npos;
}

}  // namespace

std::vector<std::string> upiHandlesIn(std::string_view narration) {
  std::vector<std::string> handles;
  const auto handleChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  };
  // Each '@' is tried in turn. The name part runs back over letters, digits, '.', '_' and '-', and
  // the bank part runs forward over letters only: "UPI/RAVI.K@OKSBI/123" gives "ravi.k@oksbi". An
  // '@' with nothing on either side is skipped.
  for (std::size_t at = narration.find('@'); at != std::string_view::npos; at = narration.find('@', at + 1)) {
    auto start = at;
    while (start > 0 && handleChar(narration[start - 1])) --start;
    auto end = at + 1;
    while (end < narration.size() && std::isalpha(static_cast<unsigned char>(narration[end]))) ++end;
    if (start == at || end == at + 1) continue;
    std::string handle(narration.substr(start, end - start));
    std::transform(handle.begin(), handle.end(), handle.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(handles.begin(), handles.end(), handle) == handles.end()) handles.push_back(handle);
  }
  return handles;
}

std::vector<std::string> significantWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  const auto flush = [&] {
    // A word holding any digit is dropped whole, so reference numbers never count. The empty word
    // left by consecutive separators fails the length test.
    const bool letters_only = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (word.size() >= 3 && letters_only && !bankJargon().count(word) &&
        std::find(words.begin(), words.end(), word) == words.end()) {
      words.push_back(word);
    }
    word.clear();
  };
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
      flush();
    }
  }
  flush();
  return words;
}

LedgerSuggestion suggestLedger(std::string_view narration, const std::vector<NamedLedger>& ledgers,
                               const std::vector<BookedNarration>& history) {
  // A UPI handle names one payer or payee exactly.
  for (const auto& handle : upiHandlesIn(narration)) {
    // History is searched in the order given, and the first narration containing the handle,
    // ignoring case, decides.
    for (const auto& booked : history) {
      if (mentions(booked.narration, handle)) {
        return {NamedLedger{booked.ledger_id, booked.ledger_name}, "upi_handle"};
      }
    }
  }
  // A party whose every telling word stands in the narration; the fullest
  // name wins ("Sharma Traders" over "Sharma").
  const auto words = significantWords(narration);
  const NamedLedger* best_named = nullptr;
  std::size_t best_named_words = 0;
  for (const auto& ledger : ledgers) {
    const auto name_words = significantWords(ledger.name);
    // Every word of the name must appear in the narration. A name with no significant words, such
    // as "HDFC Bank", is skipped.
    if (name_words.empty() || commonWords(name_words, words) != name_words.size()) continue;
    // Strictly greater, so among names with equally many words the first ledger listed wins.
    if (name_words.size() > best_named_words) {
      best_named = &ledger;
      best_named_words = name_words.size();
    }
  }
  if (best_named) return {*best_named, "party_name"};
  // An earlier voucher with a narration like this one: two words in common,
  // or the one telling word when the narration has only one.
  const BookedNarration* best = nullptr;
  std::size_t best_common = 0;
  for (const auto& booked : history) {
    const auto common = commonWords(words, significantWords(booked.narration));
    if (common > best_common) {
      best = &booked;
      best_common = common;
    }
  }
  // For "NEFT RENT OFFICE" (words RENT and OFFICE), a past "RENT FOR OFFICE" shares two words and
  // is taken. A narration of just "RENT" needs only that one word.
  if (best && (best_common >= 2 || (best_common == 1 && words.size() == 1))) {
    return {NamedLedger{best->ledger_id, best->ledger_name}, "narration_words"};
  }
  return {std::nullopt, ""};
}

}  // namespace tavrello::domain
