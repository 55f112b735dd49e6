// Reading questions about the books: intent, period, count and the words
// that name a party or an item.

#include <gtest/gtest.h>

#include "domain/books_question.hpp"

namespace tavrello::domain {
namespace {

// One row of the table: the text and what readBooksQuestion must make of it. Every row but "top 3"
// expects a count of 5, so 5 is what a question that names no number gets.
struct QuestionCase {
  const char* text;
  QuestionIntent intent;
  QuestionPeriod period;
  int count;
  const char* subject;
};

TEST(BooksQuestion, ReadsIntentPeriodCountAndSubject) {
  using I = QuestionIntent;
  using P = QuestionPeriod;
  // The rows show the subject lower-cased ("Ramesh" gives "ramesh"). A question of unknown intent
  // keeps its whole text as subject, and an empty one gives an empty subject.
  const QuestionCase cases[] = {
      {"aaj ki sale kitni hui", I::Sales, P::Today, 5, ""},
      {"आज की टोटल सेल कितनी है?", I::Sales, P::Today, 5, ""},
      {"Sales this month", I::Sales, P::ThisMonth, 5, ""},
      {"kal ki bikri", I::Sales, P::Yesterday, 5, ""},
      {"Ramesh ka balance", I::PartyBalance, P::Unsaid, 5, "ramesh"},
      {"what is the balance of Sharma Traders?", I::PartyBalance, P::Unsaid, 5, "sharma traders"},
      {"kaunsa maal khatam ho raha hai", I::LowStock, P::Unsaid, 5, ""},
      {"chini ka stock", I::ItemStock, P::Unsaid, 5, "chini"},
      {"GST payable this month", I::GstPayable, P::ThisMonth, 5, ""},
      {"top 5 customers this year", I::TopCustomers, P::ThisYear, 5, ""},
      {"top 3 customers by sales", I::TopCustomers, P::Unsaid, 3, ""},
      {"overdue bills", I::OverdueBills, P::Unsaid, 5, ""},
      {"will it rain tomorrow", I::Unknown, P::Unsaid, 5, "will it rain tomorrow"},
      {"", I::Unknown, P::Unsaid, 5, ""},
  };
  for (const auto& c : cases) {
    // Each expectation streams the text, so a failure names the sentence that was misread.
    const auto question = readBooksQuestion(c.text);
    EXPECT_EQ(question.intent, c.intent) << c.text;
    EXPECT_EQ(question.period, c.period) << c.text;
    EXPECT_EQ(question.count, c.count) << c.text;
    EXPECT_EQ(question.subject, c.subject) << c.text;
  }
}

// periodDays takes the question's period and a fallback used when that period is Unsaid. On
// 2026-12-16, Unsaid with ThisYear starts at 2026-04-01, because the year runs from April.
TEST(BooksQuestion, PeriodsRunUpToToday) {
  const Date today{2026, 12, 16};
  EXPECT_EQ(periodDays(QuestionPeriod::Unsaid, QuestionPeriod::Today, today).from, today);
  EXPECT_EQ(periodDays(QuestionPeriod::Yesterday, QuestionPeriod::Today, today).from, (Date{2026, 12, 15}));
  EXPECT_EQ(periodDays(QuestionPeriod::ThisMonth, QuestionPeriod::Today, today).from, (Date{2026, 12, 1}));
  EXPECT_EQ(periodDays(QuestionPeriod::Unsaid, QuestionPeriod::ThisYear, today).from, (Date{2026, 4, 1}));
  // On 2027-01-01, ThisYear still starts at 2026-04-01, and Yesterday ends on 2026-12-31, so both
  // periods cross the calendar year.
  EXPECT_EQ(periodDays(QuestionPeriod::ThisYear, QuestionPeriod::Today, Date{2027, 1, 1}).from, (Date{2026, 4, 1}));
  EXPECT_EQ(periodDays(QuestionPeriod::Yesterday, QuestionPeriod::Today, Date{2027, 1, 1}).to, (Date{2026, 12, 31}));
}

}  // namespace
}  // namespace tavrello::domain
