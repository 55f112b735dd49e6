#pragma once

#include <string>
#include <string_view>

#include "domain/calendar.hpp"

namespace tavrello::domain {

// What a typed or spoken question about the company's own books asks for.
enum class QuestionIntent {
  Unknown,
  Sales,         // "aaj ki sale kitni hui", "sales this month"
  PartyBalance,  // "Ramesh ka balance"
  GstPayable,    // "GST payable this month"
  LowStock,      // "kaunsa maal khatam ho raha hai"
  ItemStock,     // "chini ka stock"
  TopCustomers,  // "top 5 customers this year"
  OverdueBills,  // "overdue bills"
};

enum class QuestionPeriod { Unsaid, Today, Yesterday, ThisMonth, ThisYear };

struct BooksQuestion {
  QuestionIntent intent = QuestionIntent::Unknown;
  QuestionPeriod period = QuestionPeriod::Unsaid;
  int count = 5;  // "top N"; 5 when no number is said
  // The question's words that are neither keywords nor filler, lower case,
  // blank-separated: what names the party or the item ("ramesh").
  std::string subject;
};

// Reads a question in English, Hindi in Devanagari, or romanised Hindi
// (Hinglish). Keywords decide the intent in a fixed order, so "top
// customers by sales" is about customers, not the sales total.
BooksQuestion readBooksQuestion(std::string_view text);

struct DayRange {
  Date from;
  Date to;
};

// The dates a period covers as of `today`; `unsaid` stands in when the
// question named no period. A month or a year runs up to today; the year
// is the financial year (from 1 April).
DayRange periodDays(QuestionPeriod period, QuestionPeriod unsaid, const Date& today);

// "today", "this month", ... as an answer names the period.
std::string_view periodName(QuestionPeriod period);

}  // namespace tavrello::domain
