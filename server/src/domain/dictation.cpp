/*
 * Turns a dictated sentence in English, romanised Hindi or Devanagari into a party name and
 * invoice lines, and matches spoken names against master names. parseDictation runs a fixed
 * pipeline. tokenize splits the text into words, digit numbers and symbols, giving each word a
 * lower-case or romanised key. markVerbDo relabels the verb "do", and combineNumbers merges number
 * words into Number tokens. findParty marks the party's tokens used, and the rest is cut at
 * separators into parts, each read by readItem. The stages test keys while names are rebuilt from
 * spoken surfaces. matchMasterName scores normalised names, with synonyms and spelling slips for
 * items only.
 */
#include "domain/dictation.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace tavrello::domain {
namespace {

// ---- Word tables ---------------------------------------------------------

// Devanagari words that play a part in the grammar of a dictation, spelled
// the way the romanised tables below know them. Names are not listed: a
// Devanagari name stays as spoken.
const std::map<std::string, std::string, std::less<>>& devanagariKeys() {
  // Looked up by the whole word exactly; several Devanagari spellings share one key (the rupee
  // forms all become "rupaye"), so the other tables need only the romanised form.
  static const std::map<std::string, std::string, std::less<>> table = {
      {"को", "ko"},       {"और", "aur"},      {"तथा", "tatha"},    {"का", "ka"},        {"के", "ke"},
      {"की", "ki"},       {"से", "se"},        {"नाम", "naam"},     {"लिए", "liye"},     {"लिये", "liye"},
      {"रुपये", "rupaye"}, {"रुपए", "rupaye"},  {"रूपये", "rupaye"}, {"रूपए", "rupaye"},  {"रुपया", "rupaye"},
      {"रु", "rupaye"},    {"भाव", "bhav"},     {"रेट", "rate"},     {"दाम", "daam"},     {"प्रति", "prati"},
      {"किलो", "kilo"},    {"केजी", "kg"},      {"ग्राम", "gram"},    {"लीटर", "litre"},   {"पैकेट", "packet"},
      {"बोरी", "bori"},    {"बोरा", "bora"},    {"दर्जन", "darjan"},  {"पीस", "piece"},    {"डिब्बा", "dabba"},
      {"बोतल", "botal"},   {"मीटर", "meter"},   {"क्विंटल", "quintal"}, {"टन", "ton"},     {"एक", "ek"},
      {"दो", "do"},        {"तीन", "teen"},     {"चार", "char"},     {"पांच", "paanch"},  {"पाँच", "paanch"},
      {"छह", "chhah"},     {"छः", "chhah"},     {"सात", "saat"},     {"आठ", "aath"},      {"नौ", "nau"},
      {"दस", "das"},       {"ग्यारह", "gyarah"}, {"बारह", "barah"},   {"पंद्रह", "pandrah"}, {"बीस", "bees"},
      {"पच्चीस", "pachchis"}, {"तीस", "tees"}, {"चालीस", "chalis"}, {"पचास", "pachas"},   {"साठ", "saath"},
      {"सत्तर", "sattar"}, {"अस्सी", "assi"},   {"नब्बे", "nabbe"},   {"सौ", "sau"},       {"हज़ार", "hazaar"},
      {"हजार", "hazaar"},  {"लाख", "lakh"},     {"डेढ़", "dedh"},     {"ढाई", "dhai"},     {"आधा", "aadha"},
      {"साढ़े", "saade"},  {"बेचो", "becho"},   {"बेचा", "becha"},   {"बेची", "bechi"},   {"दे", "de"},
      {"दिया", "diya"},    {"खरीदा", "kharida"}, {"खरीदी", "kharidi"}, {"लिया", "liya"},
      {"बिल", "bill"},     {"बनाओ", "banao"},  {"जी", "ji"},        {"भाई", "bhai"},     {"है", "hai"},
      {"पार्टी", "party"},
  };
  return table;
}

// Values are kept in thousandths so that fractions such as dedh (1.5) stay whole numbers.
struct NumberWord {
  std::int64_t milli;
  bool multiplier;  // hundred, thousand, lakh: multiplies what came before
};

const std::map<std::string, NumberWord, std::less<>>& numberWords() {
  // Built once by a lambda that runs immediately; the two helpers differ only in the multiplier
  // flag they store.
  static const std::map<std::string, NumberWord, std::less<>> table = [] {
    std::map<std::string, NumberWord, std::less<>> t;
    const auto value = [&t](std::initializer_list<const char*> names, std::int64_t milli) {
      for (const char* name : names) t[name] = {milli, false};
    };
    const auto multiplier = [&t](std::initializer_list<const char*> names, std::int64_t milli) {
      for (const char* name : names) t[name] = {milli, true};
    };
    // Hindi, romanised the ways recognisers write it.
    value({"ek"}, 1000);
    // Every value is in thousandths: "do" is 2,000, meaning 2, and "aadha" is 500, meaning a half.
    value({"do"}, 2000);
    value({"teen"}, 3000);
    value({"char", "chaar"}, 4000);
    value({"paanch", "panch", "paach"}, 5000);
    value({"chhah", "chhe", "chah", "chheh"}, 6000);
    value({"saat"}, 7000);
    value({"aath", "ath"}, 8000);
    value({"nau"}, 9000);
    value({"das", "dus"}, 10000);
    value({"gyarah", "gyaarah"}, 11000);
    value({"barah", "baarah"}, 12000);
    value({"terah"}, 13000);
    value({"chaudah"}, 14000);
    value({"pandrah", "pandraah"}, 15000);
    value({"solah"}, 16000);
    value({"satrah"}, 17000);
    value({"atharah", "attharah"}, 18000);
    value({"unnis"}, 19000);
    value({"bees", "bis"}, 20000);
    value({"pachchis", "pachis"}, 25000);
    value({"tees", "tis"}, 30000);
    value({"chalis", "chaalis"}, 40000);
    value({"pachas", "pachaas"}, 50000);
    value({"saath"}, 60000);
    value({"sattar"}, 70000);
    value({"assi"}, 80000);
    value({"nabbe"}, 90000);
    value({"dedh", "derh"}, 1500);
    value({"dhai", "dhaai"}, 2500);
    value({"aadha", "adha"}, 500);
    // Multipliers in thousandths: sau 100,000 (×100), hazaar 1,000,000 (×1,000), lakh 100,000,000
    // (×100,000).
    multiplier({"sau"}, 100000);
    multiplier({"hazaar", "hazar", "hajar", "hajaar"}, 1000000);
    multiplier({"lakh", "lac", "lakhs"}, 100000000);
    // English.
    value({"one"}, 1000);
    // English number words have no compound forms here; "twenty five" is joined by combineNumbers.
    value({"two"}, 2000);
    value({"three"}, 3000);
    value({"four"}, 4000);
    value({"five"}, 5000);
    value({"six"}, 6000);
    value({"seven"}, 7000);
    value({"eight"}, 8000);
    value({"nine"}, 9000);
    value({"ten"}, 10000);
    value({"eleven"}, 11000);
    value({"twelve"}, 12000);
    value({"thirteen"}, 13000);
    value({"fourteen"}, 14000);
    value({"fifteen"}, 15000);
    value({"sixteen"}, 16000);
    value({"seventeen"}, 17000);
    value({"eighteen"}, 18000);
    value({"nineteen"}, 19000);
    value({"twenty"}, 20000);
    value({"thirty"}, 30000);
    value({"forty"}, 40000);
    value({"fifty"}, 50000);
    value({"sixty"}, 60000);
    value({"seventy"}, 70000);
    value({"eighty"}, 80000);
    value({"ninety"}, 90000);
    value({"half"}, 500);
    multiplier({"hundred"}, 100000);
    multiplier({"thousand"}, 1000000);
    return t;
  }();
  return table;
}

// Keys are the lower-cased spoken forms, so "KG" and "Kgs" both give "Kg"; several Hindi words
// share an English code ("bori" and "katta" become "Bag").
const std::map<std::string, std::string, std::less<>>& unitWords() {
  static const std::map<std::string, std::string, std::less<>> table = [] {
    std::map<std::string, std::string, std::less<>> t;
    const auto unit = [&t](std::initializer_list<const char*> names, const char* canonical) {
      for (const char* name : names) t[name] = canonical;
    };
    unit({"kg", "kgs", "kilo", "kilos", "kilogram", "kilograms", "kilogramme"}, "Kg");
    unit({"gm", "gms", "gram", "grams", "gramme"}, "Gm");
    unit({"ltr", "ltrs", "litre", "litres", "liter", "liters"}, "Ltr");
    unit({"ml"}, "Ml");
    unit({"pc", "pcs", "piece", "pieces", "nag"}, "Pcs");
    unit({"nos"}, "Nos");
    unit({"bag", "bags", "bori", "bora", "katta"}, "Bag");
    unit({"box", "boxes", "dabba", "dabbe", "dibba", "peti"}, "Box");
    unit({"packet", "packets", "pkt", "pkts", "pack", "packs"}, "Pkt");
    unit({"dozen", "dozens", "darjan"}, "Dozen");
    unit({"bottle", "bottles", "botal"}, "Btl");
    unit({"meter", "meters", "metre", "metres", "mtr", "mtrs"}, "Mtr");
    unit({"feet", "foot", "ft"}, "Ft");
    unit({"ton", "tons", "tonne", "tonnes"}, "Ton");
    unit({"quintal", "quintals", "kwintal"}, "Qtl");
    unit({"bundle", "bundles", "gaddi"}, "Bdl");
    unit({"roll", "rolls"}, "Roll");
    unit({"set", "sets"}, "Set");
    unit({"pair", "pairs", "jodi", "jode"}, "Pair");
    unit({"carton", "cartons", "ctn"}, "Ctn");
    unit({"tin", "tins"}, "Tin");
    return t;
  }();
  return table;
}

bool isIn(std::string_view key, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), key) != words.end();
}

// "/-" is the key tokenize gives a "/-" after an amount ("450/-"); "rs" is also the key of the
// rupee sign.
bool isCurrencyWord(std::string_view key) {
  return isIn(key, {"rs", "rupees", "rupee", "rupaye", "rupaya", "rupay", "rupaiye", "rupiya", "rupiye", "rupye",
                    "rupya", "rupe", "inr", "/-"});
}

// Words before a number that make it the rate ("at 380", "bhav 45").
bool isRateWordBefore(std::string_view key) {
  // "@" arrives as a Symbol token whose key is "@", so this key test catches it.
  return isIn(key, {"at", "@", "rate", "bhav", "bhaav", "daam", "price"});
}

// Words after a number that make it the rate ("45 per kilo", "45/kg").
bool isRateWordAfter(std::string_view key) { return isIn(key, {"per", "prati", "each", "har", "/"}); }

bool isItemSeparatorWord(std::string_view key) {
  // "," is the key tokenize gives commas, semicolons, '|', new lines and the danda marks; the
  // words here become Separators in classifyWord.
  return isIn(key, {",", "aur", "and", "tatha", "evam", "plus", "also"});
}

// Honorifics said with a name and dropped from it ("Ramesh ji ko").
bool isHonorific(std::string_view key) { return isIn(key, {"ji", "bhai", "sahab", "saheb", "sir", "madam", "mr", "mrs", "shri", "shree"}); }

// Words of the command around the invoice: verbs, articles, links.
bool isFillerWord(std::string_view key) {
  // Link words such as "ko", "se", "to" and "from" are fillers too, so they never join a name;
  // findParty finds them by key instead.
  return isHonorific(key) ||
         isIn(key, {"sell",    "sold",    "selling",  "sale",     "becho",    "bech",     "bechna",  "becha",
                    "bechi",   "beche",   "bechiye",  "de",       "diya",     "diye",     "dena",    "dedo",
                    "dijiye",  "kar",     "karo",     "kardo",    "karna",    "bhejo",    "bhej",    "likho",
                    "likh",    "bana",    "banao",    "banado",   "bill",     "invoice",  "entry",   "add",
                    "create",  "make",    "please",   "plz",      "pls",      "the",      "a",       "an",
                    "of",      "kharida", "kharidi",  "kharide",  "kharido",  "liya",     "purchase", "purchased",
                    "buy",     "bought",  "hai",      "hain",     "tha",      "wala",     "wali",    "wale",
                    "mein",    "me",      "give",     "gave",     "send",     "item",     "items",   "maal",
                    "saman",   "samaan",  "ka",       "ke",       "ki",       "se",       "ko",      "with",
                    "total",   "rupees",  "naam",     "liye",     "khate",    "khaate",   "in",      "on",
                    "is",      "are",     "was",      "for",      "to",       "from",     "party",   "customer",
                    "grahak",  "supplier"});
}

// ---- Tokens --------------------------------------------------------------

enum class Kind { Word, Number, Unit, Currency, Separator, Symbol };

// `milli` is set only on Number tokens and `unit` only on Unit tokens; `used` is set by the name
// takers, and parseDictation then leaves those tokens out of the items.
struct Token {
  Kind kind = Kind::Word;
  std::string surface;   // as spoken
  std::string key;       // lower-case ASCII, or the romanised key of a Devanagari word
  std::int64_t milli = 0;
  std::string unit;
  bool used = false;     // taken by the party
};

// One code point from `text` at `at`; advances `at`. Invalid bytes count
// as one code point each.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  // Decodes UTF-8 by hand; the lead byte's high bits give the count of continuation bytes.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  // Lead bytes from 0xF0 upward are taken as four-byte sequences.
  int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  // A stray continuation byte used as a lead counts as one code point of its own value.
  if (first >= 0x80 && first < 0xC0) extra = 0;
  // `0x3F >> extra` keeps the payload bits of the lead byte: 5 for two-byte, 4 for three-byte and
  // 3 for four-byte sequences.
  char32_t cp = extra == 0 ? first : (first & (0x3F >> extra));
  for (int i = 1; i <= extra; ++i) {
    // A sequence cut off by the end of the text or by a non-continuation byte gives back just the
    // lead byte and advances by one.
    if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return first;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  at += 1 + extra;
  return cp;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Thousandths of a decimal number written with digits ("1,200", "45.5").
std::optional<std::int64_t> digitsToMilli(std::string_view digits) {
  // Commas are skipped wherever they stand, so "1,200" is 1,200,000. Only three decimals are kept
  // and the rest are cut, not rounded: "45.5678" gives 45,567.
  std::int64_t whole = 0;
  std::int64_t fraction = 0;
  int fraction_digits = 0;
  bool in_fraction = false;
  for (const char c : digits) {
    if (c == ',') continue;
    if (c == '.') {
      in_fraction = true;
      continue;
    }
    const int d = c - '0';
    if (!in_fraction) {
      // Whole parts past about 10^12 are refused, which keeps whole*1000 inside 64 bits; tokenize
      // then drops the number.
      if (whole > 999'999'999'999LL) return std::nullopt;
      whole = whole * 10 + d;
    } else if (fraction_digits < 3) {
      fraction = fraction * 10 + d;
      ++fraction_digits;
    }
  }
  while (fraction_digits < 3) {
    fraction *= 10;
    ++fraction_digits;
  }
  return whole * 1000 + fraction;
}

// Checked in order: unit, then currency, then separator. Anything else stays a Word, and number
// words stay Words until combineNumbers.
void classifyWord(Token& token) {
  if (const auto unit = unitWords().find(token.key); unit != unitWords().end()) {
    token.kind = Kind::Unit;
    token.unit = unit->second;
  } else if (isCurrencyWord(token.key)) {
    token.kind = Kind::Currency;
  } else if (isItemSeparatorWord(token.key)) {
    token.kind = Kind::Separator;
  }
}

// Empty words are ignored, so flushing an empty buffer does nothing.
void pushWord(std::vector<Token>& tokens, std::string surface, bool devanagari) {
  if (surface.empty()) return;
  Token token;
  token.surface = surface;
  if (devanagari) {
    const auto known = devanagariKeys().find(surface);
    token.key = known != devanagariKeys().end() ? known->second : surface;
  } else {
    token.key = lowerAscii(surface);
  }
  classifyWord(token);
  tokens.push_back(std::move(token));
}

// Keeps one word buffer and one digit buffer; starting either kind closes the other, and a symbol
// closes both.
std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::string word;
  bool word_devanagari = false;
  std::string digits;
  const auto flushWord = [&] {
    pushWord(tokens, std::move(word), word_devanagari);
    word.clear();
    word_devanagari = false;
  };
  const auto flushDigits = [&] {
    if (digits.empty()) return;
    while (!digits.empty() && (digits.back() == '.' || digits.back() == ',')) digits.pop_back();
    Token token;
    token.kind = Kind::Number;
    token.surface = digits;
    token.key = digits;
    // A number too large for digitsToMilli is dropped without a token.
    if (const auto milli = digitsToMilli(digits)) {
      token.milli = *milli;
      tokens.push_back(std::move(token));
    }
    digits.clear();
  };
  const auto symbol = [&](Kind kind, std::string key) {
    flushWord();
    flushDigits();
    Token token;
    token.kind = kind;
    token.surface = key;
    token.key = std::move(key);
    tokens.push_back(std::move(token));
  };

  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const char32_t cp = nextCodePoint(text, at);
    const std::string_view bytes = text.substr(start, at - start);
    const bool ascii_digit = cp >= '0' && cp <= '9';
    const bool devanagari_digit = cp >= 0x0966 && cp <= 0x096F;
    if (ascii_digit || devanagari_digit) {
      flushWord();
      // Devanagari digits are stored as ASCII digits, so "१२" reads as 12. A digit ends a word, so
      // "10kg" becomes the Number 10 and then the Word "kg".
      digits.push_back(static_cast<char>('0' + (ascii_digit ? cp - '0' : cp - 0x0966)));
      continue;
    }
    // A point or comma inside a number ("45.50", "1,200") belongs to it;
    // elsewhere a comma separates items and a point is only punctuation.
    if ((cp == '.' || cp == ',') && !digits.empty() && at < text.size() &&
        std::isdigit(static_cast<unsigned char>(text[at]))) {
      // Kept only between two digits, so "45.50" and "1,200" stay one number, while "5, chini"
      // ends the number and the comma becomes a separator.
      digits.push_back(static_cast<char>(cp));
      continue;
    }
    // Non-ASCII code points are passed as 0, so only ASCII letters match; a Latin letter right
    // after a Devanagari word starts a new word.
    if (std::isalpha(static_cast<unsigned char>(cp < 0x80 ? cp : 0))) {
      flushDigits();
      if (word_devanagari) flushWord();
      word.append(bytes);
      continue;
    }
    // The Devanagari block apart from the two danda marks, which fall through to the separator
    // case; Devanagari digits were taken above.
    if (cp >= 0x0900 && cp <= 0x097F && cp != 0x0964 && cp != 0x0965) {
      flushDigits();
      if (!word.empty() && !word_devanagari) flushWord();
      word_devanagari = true;
      word.append(bytes);
      continue;
    }
    if (cp == 0x20B9) {  // the rupee sign
      symbol(Kind::Currency, "rs");
      continue;
    }
    if (cp == ',' || cp == ';' || cp == '|' || cp == '\n' || cp == 0x0964 || cp == 0x0965) {
      symbol(Kind::Separator, ",");
      continue;
    }
    if (cp == '&') {
      symbol(Kind::Separator, "and");
      continue;
    }
    if (cp == '@') {
      symbol(Kind::Symbol, "@");
      continue;
    }
    if (cp == '/') {
      // "/-" after an amount is a currency mark; a lone '/' becomes a Symbol that isRateWordAfter
      // reads as "per".
      if (at < text.size() && text[at] == '-') {
        ++at;
        symbol(Kind::Currency, "/-");
      } else {
        symbol(Kind::Symbol, "/");
      }
      continue;
    }
    // Joiners shape Devanagari conjuncts and stay inside the word.
    const bool joiner = cp == 0x200C || cp == 0x200D;
    // Any other non-ASCII code point joins the current word, except general punctuation (U+2000 to
    // U+206F, joiners excepted), the no-break space and U+FEFF.
    if (cp >= 0x80 && (joiner || !(cp >= 0x2000 && cp <= 0x206F)) && cp != 0xA0 && cp != 0xFEFF) {
      // Letters of other scripts: part of a name.
      flushDigits();
      word.append(bytes);
      continue;
    }
    // ASCII blanks and all other punctuation end both the word and the number.
    flushWord();
    flushDigits();
  }
  flushWord();
  flushDigits();
  return tokens;
}

// "de do" is a verb ("give"), not the number two.
void markVerbDo(std::vector<Token>& tokens) {
  // "do" after one of these verb stems becomes "dedo", which is neither a number word nor a name
  // word, so "Ramesh ko de do" does not gain a quantity of 2.
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i].key == "do" && isIn(tokens[i - 1].key, {"de", "kar", "bhej", "likh", "bana", "rakh"})) {
      tokens[i].key = "dedo";
    }
  }
}

// Joins runs of number words into one number: "do sau pachas" -> 250,
// "twenty five" -> 25, "2 hazaar" -> 2000, "saade teen" -> 3.5. Two bare
// values in a row ("10 45", "das pachas") stay two numbers.
std::vector<Token> combineNumbers(std::vector<Token> tokens) {
  // Every input token is either copied through or folded into one Number token, in order.
  std::vector<Token> out;
  std::size_t i = 0;
  const auto wordOf = [&](std::size_t k) -> const NumberWord* {
    if (k >= tokens.size() || tokens[k].kind != Kind::Word) return nullptr;
    const auto it = numberWords().find(tokens[k].key);
    return it == numberWords().end() ? nullptr : &it->second;
  };
  while (i < tokens.size()) {
    // "saade" adds a half to the first value: "saade teen" is 3,500. "saade teen sau" is 350,000,
    // meaning 350. If no number follows, "saade" passes through as a word.
    const bool half_more = tokens[i].key == "saade" || tokens[i].key == "sadhe" || tokens[i].key == "saadhe";
    const std::size_t first = half_more ? i + 1 : i;
    const NumberWord* word = wordOf(first);
    const bool digits = first < tokens.size() && tokens[first].kind == Kind::Number;
    if (!word && !digits) {
      out.push_back(std::move(tokens[i]));
      ++i;
      continue;
    }
    std::int64_t total = 0;
    std::int64_t current = 0;
    std::string surface;
    // Tracks what the last part of the number was, which decides whether the next token joins it.
    enum class Last { Value, Tens, Multiplier } last = Last::Value;
    std::size_t k = first;
    bool started = false;
    while (k < tokens.size()) {
      const NumberWord* w = wordOf(k);
      const bool is_digits = tokens[k].kind == Kind::Number;
      // Any token that is neither a number word nor digits ends the number, except "and" in the
      // case below.
      if (!w && !is_digits) {
        // "two hundred and fifty": the "and" belongs to the number.
        if (started && last == Last::Multiplier && (tokens[k].key == "and") && wordOf(k + 1) &&
            !wordOf(k + 1)->multiplier) {
          // "and" is taken only after a multiplier and before a plain value, so "two hundred and
          // fifty" is 250 while "ten and five" stays two numbers.
          ++k;
          continue;
        }
        break;
      }
      const std::int64_t value = is_digits ? tokens[k].milli : w->milli;
      const bool multiplier = w && w->multiplier;
      if (started) {
        // A multiplier joins unless it follows another multiplier no larger than it ("sau hazaar"
        // joins, "sau sau" does not). A value joins after a multiplier, or as a spoken unit after
        // a round tens word: "twenty five" is 25, "bees 5" and "10 45" stay two numbers.
        const bool joins = multiplier ? last != Last::Multiplier || value > 100000
                                      : last == Last::Multiplier || (last == Last::Tens && !is_digits && value < 10000);
        if (!joins) break;
      }
      if (multiplier) {
        // A multiplier with nothing before it counts as one: "hazaar" alone is 1,000.
        const std::int64_t base = current == 0 ? 1000 : current;
        if (value >= 1000000) {
          // Thousand and lakh close their group into `total` so smaller parts can follow. "do
          // hazaar paanch sau" puts 2,000,000 in total and then 500,000 in current, 2,500 in all.
          // base × value / 1000 is taken in two parts, so "dedh hazaar" gives 1,000,000 + 500,000.
          total += base / 1000 * value + (base % 1000) * value / 1000;
          current = 0;
        } else {
          current = base / 1000 * value + (base % 1000) * value / 1000;
        }
        last = Last::Multiplier;
      } else {
        current += value + (!started && half_more ? 500 : 0);
        // Tens are the spoken round words 20 to 90 (20,000 to 90,000 milli, multiples of 10,000);
        // digit numbers never count as tens.
        last = (!is_digits && value >= 20000 && value % 10000 == 0 && value < 100000) ? Last::Tens : Last::Value;
      }
      if (!surface.empty()) surface += " ";
      surface += tokens[k].surface;
      started = true;
      ++k;
    }
    if (!started) {
      out.push_back(std::move(tokens[i]));
      ++i;
      continue;
    }
    Token number;
    number.kind = Kind::Number;
    number.surface = surface;
    number.key = surface;
    // The surface keeps the spoken words ("do sau pachas"), while milli holds 250,000.
    number.milli = total + current;
    out.push_back(std::move(number));
    i = k;
  }
  return out;
}

// Only Word tokens qualify, so units, currencies, numbers and separators never join a name.
bool isNameWord(const Token& token) {
  return token.kind == Kind::Word && !isFillerWord(token.key) && !isRateWordBefore(token.key) &&
         !isRateWordAfter(token.key) && !numberWords().contains(token.key) && token.key != "dedo";
}

// Joins the surfaces of the half-open range [from, to) with single spaces.
std::string joinSurfaces(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to; ++k) {
    if (!out.empty()) out += " ";
    out += tokens[k].surface;
  }
  return out;
}

// The name run that ends just before `marker` ("Ramesh ji ko"): honorifics
// right before the marker are skipped and dropped.
std::string takeNameBefore(std::vector<Token>& tokens, std::size_t marker) {
  // Honorifics right before the marker are skipped.
  std::size_t end = marker;
  while (end > 0 && isHonorific(tokens[end - 1].key)) --end;
  // The run stops at a used token or a non-name word. If no name word is found, nothing is marked
  // and the empty result lets the caller try the next marker.
  std::size_t start = end;
  while (start > 0 && isNameWord(tokens[start - 1]) && !tokens[start - 1].used) --start;
  if (start == end) return "";
  const std::string name = joinSurfaces(tokens, start, end);
  for (std::size_t k = start; k <= marker; ++k) tokens[k].used = true;
  return name;
}

// The name run that starts just after `marker` ("to Sharma Traders").
std::string takeNameAfter(std::vector<Token>& tokens, std::size_t marker) {
  // Honorifics right after the marker are dropped: "to Mr Sharma Traders" gives "Sharma Traders".
  // An honorific later in the run ends it, because honorifics are fillers.
  std::size_t start = marker + 1;
  while (start < tokens.size() && isHonorific(tokens[start].key)) ++start;
  std::size_t end = start;
  while (end < tokens.size() && isNameWord(tokens[end]) && !tokens[end].used) ++end;
  if (start == end) return "";
  const std::string name = joinSurfaces(tokens, start, end);
  for (std::size_t k = marker; k < end; ++k) tokens[k].used = true;
  return name;
}

// Markers are tried in this order, and the first one that yields a name wins; if none does, the
// party is empty.
std::string findParty(std::vector<Token>& tokens) {
  // Hindi: the dative "ko" (sold to), "ke naam" / "ke liye" (in the name
  // of, for).
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // "Ramesh ji ko" gives "Ramesh" and marks Ramesh, ji and ko as used.
    if (tokens[i].key == "ko") {
      if (auto name = takeNameBefore(tokens, i); !name.empty()) return name;
    }
  }
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    // takeNameBefore marks only up to "ke", so the "naam" or "liye" after it is marked here.
    if (isIn(tokens[i].key, {"ke", "ka"}) && isIn(tokens[i + 1].key, {"naam", "liye", "khate", "khaate"})) {
      if (auto name = takeNameBefore(tokens, i); !name.empty()) {
        tokens[i + 1].used = true;
        return name;
      }
    }
  }
  // English: "to Sharma Traders", "for Anil", "from Gupta Stores", and
  // "party Ramesh" in either language.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // These words also take "Sharma Traders" from "party Sharma Traders".
    if (isIn(tokens[i].key, {"to", "for", "from", "party", "customer", "grahak", "supplier"})) {
      if (auto name = takeNameAfter(tokens, i); !name.empty()) return name;
    }
  }
  // Hindi purchase: "Sharma se 10 kilo chini kharidi", the name opening a
  // clause before "se".
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    // Only a "se" that opens a clause counts. In "10 kilo chini Sharma se" the backward run stops
    // at "kilo", a Unit rather than a separator or the start, so "chini Sharma" is not taken as
    // the party.
    if (tokens[i].key != "se") continue;
    std::size_t start = i;
    while (start > 0 && (isNameWord(tokens[start - 1]) || isHonorific(tokens[start - 1].key))) --start;
    if (start == 0 || tokens[start - 1].kind == Kind::Separator) {
      if (auto name = takeNameBefore(tokens, i); !name.empty()) return name;
    }
  }
  return "";
}

// The links of "45 ka rate" and "45 ke bhav".
bool isLinkWord(std::string_view key) { return isIn(key, {"ka", "ke", "ki"}); }

// Chooses the rate by context and takes the quantity as the first other number; the name is made
// from the part's name words.
std::optional<DictatedItem> readItem(const std::vector<const Token*>& part) {
  DictatedItem item;
  std::vector<std::size_t> numbers;
  std::optional<std::size_t> rate_index;
  for (std::size_t k = 0; k < part.size(); ++k) {
    if (part[k]->kind != Kind::Number) continue;
    numbers.push_back(k);
    const auto key_at = [&](std::size_t at) -> std::string_view {
      return at < part.size() ? std::string_view(part[at]->key) : std::string_view();
    };
    // A number counts as the rate when a currency or rate word comes before it, or a currency or
    // per-word comes after it. "45 ke bhav" also counts. If several qualify, the last one wins.
    const bool before = k > 0 && (part[k - 1]->kind == Kind::Currency || isRateWordBefore(part[k - 1]->key));
    const std::string_view next = key_at(k + 1);
    const bool after = (k + 1 < part.size() && part[k + 1]->kind == Kind::Currency) || isRateWordAfter(next) ||
                       // "45 ke bhav", "45 ka rate"
                       (isLinkWord(next) && (isRateWordBefore(key_at(k + 2)) || isCurrencyWord(key_at(k + 2))));
    if (before || after) rate_index = k;
  }
  std::optional<std::size_t> qty_index;
  // The quantity is the first number that is not the rate.
  for (const auto k : numbers) {
    if (rate_index && k == *rate_index) continue;
    qty_index = k;
    break;
  }
  // With no rate cue, the second number is the rate: "chini 10 kilo 45" gives quantity 10 and rate
  // 45. In "rs 45 chini 10 kilo" the 45 follows a currency word, so it is the rate and 10 the
  // quantity.
  if (!rate_index && numbers.size() >= 2) rate_index = numbers[1];
  if (qty_index) item.qty_milli = part[*qty_index]->milli;
  if (rate_index) item.rate_milli = part[*rate_index]->milli;

  std::string name;
  for (std::size_t k = 0; k < part.size(); ++k) {
    const Token& token = *part[k];
    if (token.kind == Kind::Unit) {
      // The unit of the quantity; a unit after the rate ("45 rupaye
      // kilo") only says what the rate is per.
      if (item.unit.empty()) item.unit = token.unit;
      continue;
    }
    // The name is built from name words in spoken order: "10 kilo chini at 45" gives "chini".
    if (!isNameWord(token)) continue;
    if (!name.empty()) name += " ";
    name += token.surface;
  }
  // A part with no name word, such as numbers only, gives no item, and its numbers are lost.
  if (name.empty()) return std::nullopt;
  item.name = std::move(name);
  return item;
}

// ---- Matching ------------------------------------------------------------

// Lower-case words of a name, punctuation dropped: "Sugar (1 Kg)" -> "sugar 1 kg".
std::string normalisedName(std::string_view text) {
  // Bytes from 0x80 up are kept as they are, so Devanagari names survive; each run of other
  // characters becomes one space, and leading or trailing runs add nothing.
  std::string out;
  bool space = false;
  for (const unsigned char c : text) {
    if (c >= 0x80 || std::isalnum(c)) {
      if (space && !out.empty()) out.push_back(' ');
      space = false;
      out.push_back(static_cast<char>(std::tolower(c)));
    } else {
      space = true;
    }
  }
  return out;
}

// Shop words spoken in Hindi and the names items usually carry in the
// master (often English).
const std::map<std::string, std::vector<std::string>, std::less<>>& itemSynonyms() {
  // Each word maps to every other word of its group but not to itself; keys must already be in
  // normalised form, as in "chai patti".
  static const std::map<std::string, std::vector<std::string>, std::less<>> table = [] {
    std::map<std::string, std::vector<std::string>, std::less<>> t;
    // Lists every other word of the group under each word of it.
    const auto same = [&t](std::initializer_list<const char*> words) {
      for (const char* word : words) {
        for (const char* other : words) {
          if (std::string_view(word) != other) t[word].push_back(other);
        }
      }
    };
    same({"chini", "cheeni", "shakkar", "sugar", "चीनी", "शक्कर"});
    same({"chawal", "chaawal", "rice", "चावल"});
    same({"atta", "aata", "wheat flour", "flour", "आटा"});
    same({"gehu", "gehun", "wheat", "गेहूं", "गेहूँ"});
    same({"dal", "daal", "pulses", "lentils", "दाल"});
    same({"tel", "oil", "तेल"});
    same({"namak", "salt", "नमक"});
    same({"sabun", "soap", "साबुन"});
    same({"doodh", "dudh", "milk", "दूध"});
    same({"ghee", "ghi", "घी"});
    same({"chai", "chai patti", "chaipatti", "tea", "चाय"});
    same({"haldi", "turmeric", "हल्दी"});
    same({"mirch", "mirchi", "chilli", "chili", "मिर्च"});
    same({"jeera", "jira", "cumin", "जीरा"});
    same({"dhaniya", "coriander", "धनिया"});
    same({"gud", "gur", "jaggery", "गुड़"});
    same({"maida", "refined flour", "मैदा"});
    same({"sooji", "suji", "semolina", "rava", "सूजी"});
    same({"besan", "gram flour", "बेसन"});
    same({"chana", "gram", "chickpea", "चना"});
    same({"aloo", "alu", "potato", "आलू"});
    same({"pyaz", "pyaaz", "onion", "प्याज"});
    same({"tamatar", "tomato", "टमाटर"});
    same({"anda", "ande", "egg", "eggs", "अंडा"});
    same({"sariya", "saria", "steel bar", "tmt", "सरिया"});
    same({"eent", "int", "brick", "bricks", "ईंट"});
    same({"ret", "reti", "balu", "sand", "रेत"});
    same({"kapda", "kapra", "cloth", "fabric", "कपड़ा"});
    same({"dhaga", "thread", "धागा"});
    same({"sarson tel", "mustard oil", "सरसों तेल"});
    same({"cement", "siment", "सीमेंट"});
    return t;
  }();
  return table;
}

// Whether `words` appears in `name` as whole words.
bool holdsWords(std::string_view name, std::string_view words) {
  // Whole words only: "oil" is found in "mustard oil" but not in "toilet".
  if (words.empty() || words.size() > name.size()) return false;
  std::size_t at = name.find(words);
  while (at != std::string_view::npos) {
    const bool starts = at == 0 || name[at - 1] == ' ';
    const bool ends = at + words.size() == name.size() || name[at + words.size()] == ' ';
    if (starts && ends) return true;
    // After a hit that is only part of a word, the search resumes one character on.
    at = name.find(words, at + 1);
  }
  return false;
}

// Levenshtein distance kept in one row, where `diagonal` carries the previous row's value at j-1.
// It counts bytes, so one Devanagari letter can cost up to three edits.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // `diagonal` starts as the previous row's first cell.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Slips allowed for a word of this length: none for short words, where
// one letter makes another word.
std::size_t allowedSlips(std::size_t length) { return length >= 8 ? 2 : length >= 4 ? 1 : 0; }

// Exact is 3, whole words within the name is 2, a close spelling is 1. Slips are allowed by the
// shorter length (8 or more: 2, 4 to 7: 1), so "suger" matches "sugar" with strength 1.
int matchStrength(std::string_view form, std::string_view name, bool allow_slips) {
  if (form == name) return 3;
  if (holdsWords(name, form)) return 2;
  if (!allow_slips) return 0;
  const std::size_t slips = allowedSlips(std::min(form.size(), name.size()));
  if (slips > 0 && editDistance(form, name) <= slips) return 1;
  return 0;
}

}  // namespace

// markVerbDo must run before combineNumbers, or "de do" would turn into 2. findParty must run
// before the cut into parts, so the party's tokens are skipped.
DictatedInvoice parseDictation(std::string_view text) {
  std::vector<Token> tokens = tokenize(text);
  markVerbDo(tokens);
  tokens = combineNumbers(std::move(tokens));

  DictatedInvoice invoice;
  invoice.party_name = titleCaseWords(findParty(tokens));

  std::vector<const Token*> part;
  const auto closePart = [&] {
    if (auto item = readItem(part)) invoice.items.push_back(std::move(*item));
    part.clear();
  };
  for (const auto& token : tokens) {
    if (token.used) continue;
    if (token.kind == Kind::Separator) {
      closePart();
      continue;
    }
    part.push_back(&token);
  }
  closePart();
  return invoice;
}

std::optional<std::size_t> matchMasterName(std::string_view dictated, const std::vector<std::string>& names,
                                           MasterKind kind) {
  // Synonyms and spelling slips apply to items only; a party must match exactly or as whole words.
  const bool use_synonyms = kind == MasterKind::Item;
  const std::string spoken = normalisedName(dictated);
  if (spoken.empty()) return std::nullopt;
  std::vector<std::string> forms = {spoken};
  if (use_synonyms) {
    if (const auto it = itemSynonyms().find(spoken); it != itemSynonyms().end()) {
      forms.insert(forms.end(), it->second.begin(), it->second.end());
    }
  }
  int best = 0;
  std::optional<std::size_t> best_index;
  bool tied = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = normalisedName(names[i]);
    int strength = 0;
    // Each name takes the best strength of any spoken form or synonym.
    for (const auto& form : forms) strength = std::max(strength, matchStrength(form, name, use_synonyms));
    if (strength == 0) continue;
    if (strength > best) {
      best = strength;
      best_index = i;
      tied = false;
    } else if (strength == best && name != normalisedName(names[*best_index])) {
      tied = true;
    }
  }
  // When the best strength is shared by different names, nothing is returned.
  if (tied) return std::nullopt;
  return best_index;
}

// Upper-cases ASCII letters that begin words and leaves all other characters unchanged.
std::string titleCaseWords(std::string_view text) {
  std::string out(text);
  bool start = true;
  for (auto& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && std::isalpha(u)) {
      if (start) c = static_cast<char>(std::toupper(u));
      start = false;
    } else {
      // An apostrophe does not start a word ("ram's" becomes "Ram's"), nor does a digit ("2nd"
      // stays). Non-ASCII bytes leave the next Latin letter lower-case.
      start = u < 0x80 && !std::isalnum(u) && u != '\'';
    }
  }
  return out;
}

}  // namespace tavrello::domain
