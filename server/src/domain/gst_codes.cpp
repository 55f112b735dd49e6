/*
 * Checks HSN/SAC codes, invoice numbers and invoice numbering settings. Each check returns a
 * phrase for the first problem found, or nullopt when there is none. The phrases begin
 * mid-sentence ("is missing", "holds a space"), so the caller names the subject. An invoice number
 * may hold only ASCII letters, digits, '-' and '/', and at most kMaxInvoiceNumberLength
 * characters.
 */
#include "domain/gst_codes.hpp"

#include <algorithm>

namespace tavrello::domain::gst {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isInvoiceCharacter(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '/';
}

// The first character an invoice number may not hold, described.
std::optional<std::string> badCharacterOf(std::string_view text) {
  const auto bad = std::find_if_not(text.begin(), text.end(), isInvoiceCharacter);
  if (bad == text.end()) return std::nullopt;
  if (*bad == ' ') return std::string("a space");
  // A byte of 0x80 or above is part of a multi-byte character, so it is described rather than
  // printed on its own.
  if (static_cast<unsigned char>(*bad) >= 0x80) return std::string("a character other than plain letters");
  return "the character '" + std::string(1, *bad) + "'";
}

std::string digitCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " digit" : " digits"); }

}  // namespace

std::optional<std::string> hsnCodeProblem(std::string_view code, int min_digits) {
  if (code.empty()) return std::string("is missing");
  if (!std::all_of(code.begin(), code.end(), isDigit)) return std::string("must hold digits only");
  // The checks run in order, so "12a" reports non-digits before its length. With min_digits 6,
  // "1234" gives "has 4 digits; it needs at least 6".
  if (code.size() < static_cast<std::size_t>(min_digits)) {
    return "has " + digitCount(code.size()) + "; it needs at least " + std::to_string(min_digits);
  }
  if (code.size() > 8 || code.size() % 2 != 0) {
    return "has " + digitCount(code.size()) + "; HSN and SAC codes have 4, 6 or 8 digits";
  }
  return std::nullopt;
}

bool isServiceCode(std::string_view code) { return code.size() >= 2 && code.substr(0, 2) == "99"; }

std::optional<std::string> invoiceNumberProblem(std::string_view number) {
  if (number.empty()) return std::string("is empty");
  if (const auto bad = badCharacterOf(number)) {
    return "holds " + *bad + "; it may have only letters, digits, \"-\" and \"/\"";
  }
  // The character check comes first, so an overlong number that holds a space reports the space.
  if (number.size() > kMaxInvoiceNumberLength) {
    return "has " + std::to_string(number.size()) + " characters; it may have at most " +
           std::to_string(kMaxInvoiceNumberLength);
  }
  return std::nullopt;
}

int counterRoom(std::string_view prefix, std::string_view suffix) {
  const auto used = prefix.size() + suffix.size();
  // used is unsigned, so checking before the subtraction stops a long prefix and suffix from
  // wrapping to a huge room; they give 0 instead.
  return used >= kMaxInvoiceNumberLength ? 0 : static_cast<int>(kMaxInvoiceNumberLength - used);
}

std::optional<std::string> invoiceNumberingProblem(std::string_view prefix, std::string_view suffix,
                                                   std::int64_t start, int counter_digits) {
  for (const auto& [part, name] : {std::pair{prefix, "prefix"}, std::pair{suffix, "suffix"}}) {
    if (const auto bad = badCharacterOf(part)) {
      return std::string("its ") + name + " \"" + std::string(part) + "\" holds " + *bad +
             "; an invoice number may have only letters, digits, \"-\" and \"/\"";
    }
  }
  // A start of zero or less counts as one digit. Example: prefix "INV/", suffix "/A",
  // counter_digits 4 and start 12345 give needed 5 and length 11.
  const int start_digits = static_cast<int>(std::to_string(std::max<std::int64_t>(start, 1)).size());
  const int needed = std::max(counter_digits, start_digits);
  const auto length = prefix.size() + suffix.size() + static_cast<std::size_t>(needed);
  if (length > kMaxInvoiceNumberLength) {
    return "its numbers have " + std::to_string(length) + " characters (prefix " + std::to_string(prefix.size()) +
           ", number " + std::to_string(needed) + ", suffix " + std::to_string(suffix.size()) +
           "); an invoice number may have at most " + std::to_string(kMaxInvoiceNumberLength) +
           ", so shorten the prefix or suffix";
  }
  return std::nullopt;
}

}  // namespace tavrello::domain::gst
