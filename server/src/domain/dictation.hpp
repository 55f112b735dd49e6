#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::domain {

// One line of a dictated invoice. Quantities and rates are fixed-point
// thousandths (10 kilo -> 10000; 45.5 rupees -> 45500), absent when the
// sentence did not say them.
struct DictatedItem {
  std::string name;
  std::optional<std::int64_t> qty_milli;
  std::optional<std::int64_t> rate_milli;
  std::string unit;  // canonical short form ("Kg", "Bag"), empty when none
};

struct DictatedInvoice {
  std::string party_name;  // empty when the sentence names nobody
  std::vector<DictatedItem> items;
};

// Reads an invoice out of one dictated sentence in English or Hindi,
// romanised or in Devanagari, as speech recognition writes it:
//   "Ramesh ko 10 kilo chini 45 rupaye aur 2 kilo daal 90 rupaye"
//   "sell 5 bags cement at 380 to Sharma Traders"
//   "रमेश को दस किलो चीनी पचास रुपये"
// The party is the name before "ko" / "ke naam" / "se", or after "to",
// "for", "from", "party". Items are separated by "aur", "and", commas.
// In each item a number next to a currency word ("rupaye", "rs", "₹"),
// after "at", "@", "rate", "bhav" or before "per" is the rate; the first
// other number is the quantity; with two bare numbers the first is the
// quantity and the second the rate. Number words (ek, do, teen ... sau,
// hazaar; one ... hundred, thousand) count as numbers.
DictatedInvoice parseDictation(std::string_view text);

// What a dictated name is matched against. Item names also match through
// the synonyms of Hindi shop words (chini -> sugar, chawal -> rice, ...)
// and within one or two slips of a long word (cheeni -> chini); party
// names do not, since "Ramesh" must never become "Rakesh".
enum class MasterKind { Party, Item };

// The master record that a dictated name means: the index into `names` of
// the one clearly best match, else absent. A match is, in falling
// strength, the same name (ignoring case and punctuation), a name holding
// the dictated words as whole words, or (items only) a slip or synonym as
// above. Ties match nothing.
std::optional<std::size_t> matchMasterName(std::string_view dictated, const std::vector<std::string>& names,
                                           MasterKind kind);

// "ramesh kumar" -> "Ramesh Kumar" (ASCII words only; other scripts as is).
std::string titleCaseWords(std::string_view text);

}  // namespace tavrello::domain
