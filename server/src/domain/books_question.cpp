/*
 * Turns a free-text question about the books, in English, romanized Hindi or Devanagari, into a
 * BooksQuestion with an intent, a period, a count and a subject. The text is split into words
 * once, and the four readers each scan that same list on their own, against fixed vocabularies.
 * The subject is whatever is left once grammar words, keywords and bare numbers are removed.
 * periodDays turns a period into a range of dates, and periodName turns it into a phrase; both
 * fall back to today.
 */
#include "domain/books_question.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>
#include <vector>

#include "domain/report_rules.hpp"

namespace tavrello::domain {
namespace {

using Words = std::vector<std::string>;
using Vocabulary = std::initializer_list<std::string_view>;

// Lower-case ASCII words; any other script's words are kept as written.
// The Devanagari full stop counts as a blank.
Words wordsOf(std::string_view text) {
  // The danda's bytes are all 0x80 or above, so unless replaced first they would stick to the word
  // beside them.
  std::string cleaned(text);
  for (const std::string_view stop : {"\xE0\xA5\xA4", "\xE0\xA5\xA5"}) {  // । and ॥
    for (auto at = cleaned.find(stop); at != std::string::npos; at = cleaned.find(stop)) {
      cleaned.replace(at, stop.size(), " ");
    }
  }
  Words words;
  std::string word;
  for (const char c : cleaned) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so non-ASCII words stay whole;
    // ASCII punctuation ends a word, so "Sharma's" gives "sharma" and "s".
    if (byte >= 0x80 || std::isalnum(byte)) {
      word += static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Only whole-word exact matches count, with no stemming; that is why the vocabularies list forms
// such as "sale" and "sales" separately.
bool said(const Words& words, Vocabulary vocabulary) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
    return std::find(vocabulary.begin(), vocabulary.end(), word) != vocabulary.end();
  });
}

// Latin entries must be lower case to match what wordsOf produces; Devanagari entries are compared
// byte for byte.
const Vocabulary kSales = {"sale", "sales", "sell", "sold", "selling", "bikri", "bikree", "becha", "bechi",
                           "सेल", "बिक्री", "बिकी", "सेल्स"};
const Vocabulary kBalance = {"balance", "baki", "baaki", "hisab", "hisaab", "owe", "owes", "statement",
                             "बैलेंस", "बाकी", "हिसाब"};
const Vocabulary kGst = {"gst", "जीएसटी", "tax", "टैक्स", "gstr", "3b"};
const Vocabulary kRunningOut = {"khatam", "khtm", "khatm", "finish", "finishing", "finished", "low", "shortage",
                                "reorder", "restock", "running", "खत्म", "ख़त्म", "कम"};
const Vocabulary kStock = {"stock", "maal", "mal", "inventory", "स्टॉक", "माल"};
const Vocabulary kTop = {"top", "best", "biggest", "sabse", "टॉप", "सबसे"};
const Vocabulary kCustomers = {"customer", "customers", "grahak", "buyer", "buyers", "party", "parties",
                               "ग्राहक", "कस्टमर", "पार्टी"};
const Vocabulary kOverdue = {"overdue", "due", "udhaar", "udhar", "bakaya", "ओवरड्यू", "उधार", "बकाया"};

const Vocabulary kToday = {"today", "aaj", "aj", "आज"};
const Vocabulary kYesterday = {"yesterday", "kal", "कल"};
const Vocabulary kMonth = {"month", "mahina", "mahine", "mahinay", "महीने", "महीना", "मंथ"};
const Vocabulary kYear = {"year", "saal", "sal", "varsh", "साल", "वर्ष", "fy"};

// Words that carry no name: grammar, question words, and every keyword.
const std::set<std::string_view>& fillerWords() {
  // Built once on first use; the views point at string literals, so they stay valid for the
  // program's life, and repeated words such as "is" and "me" collapse into one entry.
  static const std::set<std::string_view> filler = [] {
    std::set<std::string_view> words = {
        "ka", "ki", "ke", "ko", "kya", "kitna", "kitni", "kitne", "hai", "hain", "hua", "hui", "hue", "ho", "raha",
        "rahi", "rahe", "kaunsa", "kaun", "konsa", "sa", "se", "me", "mein", "main", "batao", "bataiye", "bata",
        "dikhao", "what", "whats", "is", "are", "the", "of", "for", "my", "me", "how", "much", "many", "show",
        "tell", "this", "current", "total", "tota", "net", "payable", "bills", "bill", "amount", "pending",
        "is", "iss", "wala", "wali", "please", "pls", "out", "which", "items", "item", "going", "to", "run",
        "a", "an", "in", "on", "by", "and", "aur", "list", "give", "ji", "bhai", "sir", "boss", "muneem", "munim",
        "की", "का", "के", "को", "है", "हैं", "कितनी", "कितना", "कितने", "हुई", "हुआ", "क्या", "टोटल", "कौन", "सा",
        "रहा", "रही", "हो", "में", "बताओ"};
    // Adding every keyword here keeps words such as "balance" or "today" out of the subject.
    for (const auto vocabulary : {kSales, kBalance, kGst, kRunningOut, kStock, kTop, kCustomers, kOverdue, kToday,
                                  kYesterday, kMonth, kYear}) {
      words.insert(vocabulary.begin(), vocabulary.end());
    }
    return words;
  }();
  return filler;
}

// The first vocabulary that matches wins, so "aaj" beats "month"; any "kal" reads as yesterday.
QuestionPeriod periodOf(const Words& words) {
  if (said(words, kToday)) return QuestionPeriod::Today;
  if (said(words, kYesterday)) return QuestionPeriod::Yesterday;
  if (said(words, kMonth)) return QuestionPeriod::ThisMonth;
  if (said(words, kYear)) return QuestionPeriod::ThisYear;
  return QuestionPeriod::Unsaid;
}

// The first whole number from 1 to 100, else 5.
int countOf(const Words& words) {
  for (const auto& word : words) {
    // Only words of one to three digits are read, so stoi cannot overflow and a year such as
    // "2024" is never taken; "top 10" gives 10, while "top 500" falls through to 5.
    if (word.empty() || word.size() > 3 || !std::all_of(word.begin(), word.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        })) {
      continue;
    }
    const int number = std::stoi(word);
    if (number >= 1 && number <= 100) return number;
  }
  return 5;
}

// The order sets priority: "top sales" is TopCustomers rather than Sales, "due" beats balance
// words, and GST words beat stock words; "top" alone falls through to the later checks.
QuestionIntent intentOf(const Words& words) {
  if (said(words, kTop) && (said(words, kCustomers) || said(words, kSales))) return QuestionIntent::TopCustomers;
  if (said(words, kOverdue)) return QuestionIntent::OverdueBills;
  if (said(words, kGst)) return QuestionIntent::GstPayable;
  if (said(words, kRunningOut)) return QuestionIntent::LowStock;
  if (said(words, kStock)) return QuestionIntent::ItemStock;
  if (said(words, kBalance)) return QuestionIntent::PartyBalance;
  if (said(words, kSales)) return QuestionIntent::Sales;
  return QuestionIntent::Unknown;
}

// "Sharma ji ka balance kitna hai" leaves only "sharma"; words that mix letters and digits stay,
// joined by single spaces.
std::string subjectOf(const Words& words) {
  std::string subject;
  for (const auto& word : words) {
    if (fillerWords().contains(word)) continue;
    if (std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      continue;
    }
    if (!subject.empty()) subject += ' ';
    subject += word;
  }
  return subject;
}

}  // namespace

BooksQuestion readBooksQuestion(std::string_view text) {
  const auto words = wordsOf(text);
  BooksQuestion question;
  question.intent = intentOf(words);
  question.period = periodOf(words);
  question.count = countOf(words);
  question.subject = subjectOf(words);
  return question;
}

// `unsaid` is the caller's default for a question that names no period; if it is itself Unsaid,
// the range is just today.
DayRange periodDays(QuestionPeriod period, QuestionPeriod unsaid, const Date& today) {
  switch (period == QuestionPeriod::Unsaid ? unsaid : period) {
    case QuestionPeriod::Yesterday: {
      // Goes through day numbers so that, on the first of a month, the day before is the last day
      // of the previous month.
      const auto day = dateOfDayNumber(dayNumber(today) - 1);
      return {day, day};
    }
    case QuestionPeriod::ThisMonth:
      return {{today.year, today.month, 1}, today};
    case QuestionPeriod::ThisYear:
      return {financialYearBeginning(today), today};
    default:
      return {today, today};
  }
}

// Unsaid reads as "today", matching the default range in periodDays.
std::string_view periodName(QuestionPeriod period) {
  switch (period) {
    case QuestionPeriod::Yesterday: return "yesterday";
    case QuestionPeriod::ThisMonth: return "this month";
    case QuestionPeriod::ThisYear: return "this financial year";
    default: return "today";
  }
}

}  // namespace tavrello::domain
