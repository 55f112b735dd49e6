// The dictation rules: sentences as speech recognition writes them, in
// English and Hindi (romanised and Devanagari), and the matching of the
// spoken names to the masters.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "domain/dictation.hpp"

namespace {

using tavrello::domain::DictatedInvoice;
using tavrello::domain::MasterKind;
using tavrello::domain::matchMasterName;
using tavrello::domain::parseDictation;

// Expected item in everyday units. qty and rate are empty when the sentence does not say them, and
// unit is empty when none is named.
struct Line {
  std::string name;
  std::optional<double> qty;
  std::optional<double> rate;
  std::string unit = "";
};

// A sentence with the party and, in order, the items parseDictation must read from it.
struct Sentence {
  std::string text;
  std::string party;
  std::vector<Line> items;
};

// The parser gives quantities and rates in thousandths. Dividing by 1000 turns 42500 into 42.5,
// which compares exactly with the expected double.
std::optional<double> fromMilli(const std::optional<std::int64_t>& milli) {
  if (!milli) return std::nullopt;
  return static_cast<double>(*milli) / 1000.0;
}

// Builds a one-line account of a parse for the failure trace, with raw thousandths and '-' for a
// missing value.
std::string describe(const DictatedInvoice& parsed) {
  std::string out = "party '" + parsed.party_name + "'";
  for (const auto& item : parsed.items) {
    out += " | '" + item.name + "' qty " + (item.qty_milli ? std::to_string(*item.qty_milli) : "-") + " rate " +
           (item.rate_milli ? std::to_string(*item.rate_milli) : "-") + " unit " + item.unit;
  }
  return out;
}

// The rows show honorifics dropped ("Ramesh ji", "Mr Verma") and spoken units given short names
// (kilo to Kg, bori to Bag, litre to Ltr). Number words are read in both languages ("do sau
// pachas" is 250, "saade teen" is 3.5), and a word with no numbers is kept as a bare item.
const std::vector<Sentence> kSentences = {
    // Hindi, romanised: party before "ko", rate next to a currency word.
    {"Ramesh ko 10 kilo chini 45 rupaye", "Ramesh", {{"chini", 10, 45, "Kg"}}},
    {"ramesh ko das kilo chini pachas rupaye", "Ramesh", {{"chini", 10, 50, "Kg"}}},
    {"Ramesh ji ko 10 kilo chini 45 rupaye aur 2 kilo daal 90 rupaye", "Ramesh",
     {{"chini", 10, 45, "Kg"}, {"daal", 2, 90, "Kg"}}},
    {"Sharma Traders ko 2 bori cement 350 ke bhav se", "Sharma Traders", {{"cement", 2, 350, "Bag"}}},
    {"Mohan ko chini 10 kilo 45 rupaye kilo", "Mohan", {{"chini", 10, 45, "Kg"}}},
    {"Suresh ko teen packet biscuit bees rupaye aur ek dozen ande", "Suresh",
     {{"biscuit", 3, 20, "Pkt"}, {"ande", 1, std::nullopt, "Dozen"}}},
    {"Gupta ko do sau pachas kilo chawal 42.50 rupaye", "Gupta", {{"chawal", 250, 42.5, "Kg"}}},
    {"Anil ko saade teen kilo ghee 2 hazaar rupaye", "Anil", {{"ghee", 3.5, 2000, "Kg"}}},
    {"Vikas ke naam 5 litre tel 150 rs", "Vikas", {{"tel", 5, 150, "Ltr"}}},
    {"Ramesh ko chini de do", "Ramesh", {{"chini", std::nullopt, std::nullopt}}},
    // Purchase: the supplier before "se".
    {"Sharma se 10 kilo chini kharidi 40 rupaye", "Sharma", {{"chini", 10, 40, "Kg"}}},
    // Devanagari, with Devanagari digits and number words.
    {"रमेश को 10 किलो चीनी 45 रुपये", "रमेश", {{"चीनी", 10, 45, "Kg"}}},
    {"रमेश को दस किलो चीनी पचास रुपये और २ किलो दाल ९० रुपये", "रमेश",
     {{"चीनी", 10, 50, "Kg"}, {"दाल", 2, 90, "Kg"}}},
    // English: party after "to" / "for" / "from", rate after "at" / "@".
    {"sell 5 bags cement at 380 to Sharma Traders", "Sharma Traders", {{"cement", 5, 380, "Bag"}}},
    {"5 kg sugar @ 42, 2 litre oil @ 150 for Gupta Stores", "Gupta Stores",
     {{"sugar", 5, 42, "Kg"}, {"oil", 2, 150, "Ltr"}}},
    {"three boxes of biscuits at twenty rupees each to Anil", "Anil", {{"biscuits", 3, 20, "Box"}}},
    {"twenty five kg rice at ₹48 and one hundred pcs soap at 30 to Mr Verma", "Verma",
     {{"rice", 25, 48, "Kg"}, {"soap", 100, 30, "Pcs"}}},
    {"sold two hundred and fifty kg wheat at 28/kg to Ravi", "Ravi", {{"wheat", 250, 28, "Kg"}}},
    {"buy 10 bags cement from Ambuja Depot rs 360", "Ambuja Depot", {{"cement", 10, 360, "Bag"}}},
    {"party Kamal 4 kg sugar 45", "Kamal", {{"sugar", 4, 45, "Kg"}}},
    {"1,200 pcs bolt at 2.5", "", {{"bolt", 1200, 2.5, "Pcs"}}},
    {"10kg sugar Rs.45 to Kamal", "Kamal", {{"sugar", 10, 45, "Kg"}}},
    // Nothing to read.
    {"", "", {}},
    {"hello", "", {{"hello", std::nullopt, std::nullopt}}},
};

TEST(Dictation, SentencesBecomeInvoiceDrafts) {
  for (const auto& sentence : kSentences) {
    const auto parsed = parseDictation(sentence.text);
    SCOPED_TRACE(sentence.text + " -> " + describe(parsed));
    EXPECT_EQ(parsed.party_name, sentence.party);
    // ASSERT ends the test on a wrong item count, so the loop below never indexes past the parsed
    // items.
    ASSERT_EQ(parsed.items.size(), sentence.items.size());
    for (std::size_t i = 0; i < sentence.items.size(); ++i) {
      EXPECT_EQ(parsed.items[i].name, sentence.items[i].name);
      // Comparing optionals checks that a missing quantity or rate is missing on both sides, not
      // only that present values agree.
      EXPECT_EQ(fromMilli(parsed.items[i].qty_milli), sentence.items[i].qty);
      EXPECT_EQ(fromMilli(parsed.items[i].rate_milli), sentence.items[i].rate);
      EXPECT_EQ(parsed.items[i].unit, sentence.items[i].unit);
    }
  }
}

// expected is the index of the matching name in names, or empty when no guess must be made.
struct MatchCase {
  std::string spoken;
  std::vector<std::string> names;
  MasterKind kind;
  std::optional<std::size_t> expected;
};

TEST(Dictation, SpokenNamesMatchTheMasters) {
  const std::vector<std::string> items = {"Sugar", "Basmati Rice", "Mustard Oil", "Cement (OPC 53)", "Toor Dal"};
  // Items accept synonyms, one-letter slips and whole words inside longer names. Parties accept no
  // slips, and an exact name beats one that only contains the word. Two equally good names give no
  // match.
  const std::vector<MatchCase> cases = {
      {"Sugar", items, MasterKind::Item, 0},           // same name, other case
      {"chini", items, MasterKind::Item, 0},           // synonym
      {"चीनी", items, MasterKind::Item, 0},            // Devanagari synonym
      {"cheeni", items, MasterKind::Item, 0},          // a spelling of the synonym
      {"chawal", items, MasterKind::Item, 1},          // synonym held as a whole word
      {"cement", items, MasterKind::Item, 3},          // whole word inside a longer name
      {"cemnt", {"Cement"}, MasterKind::Item, 0},      // one slip
      {"oil", {"Mustard Oil", "Sunflower Oil"}, MasterKind::Item, std::nullopt},  // tie: no guess
      {"sug", items, MasterKind::Item, std::nullopt},  // part of a word is no match
      {"paneer", items, MasterKind::Item, std::nullopt},
      {"ramesh", {"Ramesh", "Ramesh Kumar"}, MasterKind::Party, 0},  // exact beats words
      {"Ramesh", {"Rakesh"}, MasterKind::Party, std::nullopt},       // no slips for people
      {"sharma", {"Sharma Traders", "Cash"}, MasterKind::Party, 0},
      {"sharma", {"Sharma Traders", "Sharma Sons"}, MasterKind::Party, std::nullopt},
      {"", items, MasterKind::Item, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spoken);
    EXPECT_EQ(matchMasterName(c.spoken, c.names, c.kind), c.expected);
  }
}

// titleCaseWords capitalises the first letter of each word and leaves the rest alone, so "SHARMA"
// stays upper-case and Devanagari, which has no case, is unchanged.
TEST(Dictation, PartyNamesAreTitleCased) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ramesh kumar", "Ramesh Kumar"}, {"SHARMA traders", "SHARMA Traders"}, {"रमेश", "रमेश"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(tavrello::domain::titleCaseWords(in), out) << in;
}

}  // namespace
