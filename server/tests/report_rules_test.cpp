// The day book's inward/outward rule, the counter-account of a statement
// line, GST return reminders and day counting, as tables.

#include <gtest/gtest.h>

#include <tuple>

#include "domain/report_rules.hpp"

using namespace tavrello::domain;

namespace {

// Ledger ids for the tables. kParty and kCreditor are both used as party ledgers through party().
constexpr std::int64_t kCash = 1, kBank = 2, kParty = 3, kSales = 4, kTax = 5, kRent = 6, kCreditor = 7;

// As these helpers set them, the third FlowPosting field is true for cash and bank ledgers and the
// fourth for party ledgers. Positive amounts are debits and negative amounts credits.
FlowPosting cash(std::int64_t amount) { return {kCash, amount, true, false}; }
FlowPosting bank(std::int64_t amount) { return {kBank, amount, true, false}; }
FlowPosting party(std::int64_t amount, std::int64_t id = kParty) { return {id, amount, false, true}; }
FlowPosting other(std::int64_t id, std::int64_t amount) { return {id, amount, false, false}; }

}  // namespace

TEST(DaybookFlow, FollowsCashThenThePartyThenTheKind) {
  struct Case {
    const char* what;
    const char* status;
    const char* kind;
    std::vector<FlowPosting> postings;
    std::int64_t stored_total;
    VoucherFlow expected;
  };
  // Cash or bank debits count as inward and credits as outward; Contra shows both. Without cash,
  // the party decides: a debit such as 1180 is inward, a credit such as −500 outward. Without
  // either, the kind decides: Sales and Debit Note are inward, Payment outward, Journal neither.
  // Without postings, the total is the stored total. Cancelled and post-dated vouchers move
  // nothing but keep their total.
  const Case cases[] = {
      {"cash sale", "normal", "Sales", {cash(1180), other(kSales, -1000), other(kTax, -180)}, 0, {1180, 0, 1180}},
      {"credit sale", "normal", "Sales", {party(1180), other(kSales, -1000), other(kTax, -180)}, 0, {1180, 0, 1180}},
      {"credit purchase", "normal", "Purchase", {other(kSales, 500), party(-500)}, 0, {0, 500, 500}},
      {"receipt into the bank", "normal", "Receipt", {bank(700), party(-700)}, 0, {700, 0, 700}},
      {"payment in cash", "normal", "Payment", {party(300), cash(-300)}, 0, {0, 300, 300}},
      {"contra shows both sides", "normal", "Contra", {bank(400), cash(-400)}, 0, {400, 400, 400}},
      {"credit note", "normal", "Credit Note", {other(kSales, 100), party(-100)}, 0, {0, 100, 100}},
      {"journal crediting a creditor", "normal", "Journal", {other(kRent, 800), party(-800, kCreditor)}, 0,
       {0, 800, 800}},
      {"journal without party or cash", "normal", "Journal", {other(kRent, 50), other(kSales, -50)}, 0, {0, 0, 50}},
      {"sales without party or cash", "normal", "Sales", {other(kRent, 90), other(kSales, -90)}, 0, {90, 0, 90}},
      {"debit note by kind", "normal", "Debit Note", {other(kRent, 60), other(kSales, -60)}, 0, {60, 0, 60}},
      {"payment by kind", "normal", "Payment", {other(kRent, 60), other(kSales, -60)}, 0, {0, 60, 60}},
      {"order without postings", "normal", "Sales Order", {}, 2500, {0, 0, 2500}},
      {"cancelled moves nothing", "cancelled", "Sales", {cash(999), other(kSales, -999)}, 0, {0, 0, 999}},
      {"post-dated moves nothing", "post-dated", "Receipt", {cash(10), party(-10)}, 0, {0, 0, 10}},
  };
  for (const auto& test : cases) {
    const auto flow = voucherFlow(test.status, test.kind, test.postings, test.stored_total);
    EXPECT_EQ(flow.inward_paise, test.expected.inward_paise) << test.what;
    EXPECT_EQ(flow.outward_paise, test.expected.outward_paise) << test.what;
    EXPECT_EQ(flow.total_paise, test.expected.total_paise) << test.what;
  }
}

TEST(StatementCounterAccount, IsTheLargestOppositePosting) {
  // The counter ledger is the largest posting of the opposite sign among the other ledgers, ties
  // going to the first posted. For the invoice, Sales at 1000 beats Tax even when Tax's two 90s
  // are taken together. The own ledger is netted first: 300 − 100. If nothing is opposite, as when
  // the party nets to 0, the largest other by size is taken, so −7 beats 5. With no other ledger,
  // the result is empty.
  const std::tuple<const char*, std::vector<FlowPosting>, std::int64_t, std::optional<std::int64_t>> cases[] = {
      {"two-line voucher", {party(500), other(kSales, -500)}, kParty, kSales},
      {"invoice: sales over tax", {party(1180), other(kTax, -90), other(kSales, -1000), other(kTax, -90)}, kParty,
       kSales},
      {"from the sales side: the party", {party(1180), other(kSales, -1000), other(kTax, -180)}, kSales, kParty},
      {"tie goes to the first posted", {other(kRent, -50), other(kTax, -50), party(100)}, kParty, kRent},
      {"netted own postings", {party(300), party(-100), other(kSales, -200)}, kParty, kSales},
      {"nothing opposite: largest other", {party(0), other(kSales, 5), other(kTax, -7)}, kParty, kTax},
      {"no other ledger", {party(100), party(-100)}, kParty, std::nullopt},
  };
  for (const auto& [what, postings, ledger, expected] : cases) {
    EXPECT_EQ(counterLedger(postings, ledger), expected) << what;
  }
  // The largest posting is judged by absolute value: 590 beats 500. Between 800 and −800, the
  // first posted wins.
  EXPECT_EQ(largestPostingLedger({cash(590), other(kSales, -500), other(kTax, -90)}), kCash);
  EXPECT_EQ(largestPostingLedger({other(kRent, 800), party(-800)}), kRent);
  EXPECT_EQ(largestPostingLedger({}), std::nullopt);
}

TEST(ReturnReminders, NearTheEleventhAndTheTwentieth) {
  // (today, forms reminded with days left)
  const std::tuple<Date, std::vector<std::pair<std::string, int>>> cases[] = {
      {{2026, 12, 5}, {}},
      {{2026, 12, 6}, {{"GSTR-1", 5}}},
      {{2026, 12, 11}, {{"GSTR-1", 0}}},
      {{2026, 12, 12}, {}},
      {{2026, 12, 15}, {{"GSTR-3B", 5}}},
      {{2026, 12, 20}, {{"GSTR-3B", 0}}},
      {{2026, 12, 21}, {}},
  };
  for (const auto& [today, expected] : cases) {
    std::vector<std::pair<std::string, int>> got;
    for (const auto& reminder : returnsDueSoon(today)) got.emplace_back(reminder.form, reminder.days_left);
    EXPECT_EQ(got, expected) << formatIsoDate(today);
  }
  // The period named is the month before the due date's month, which here crosses into the
  // previous year.
  const auto january = returnsDueSoon({2027, 1, 9});
  ASSERT_EQ(january.size(), 1u);
  EXPECT_EQ(january[0].period, "Dec 2026");  // the return covers the month before
  EXPECT_EQ(january[0].due, (Date{2027, 1, 11}));
}

TEST(DayNumbers, CountDaysAcrossMonthsYearsAndLeapDays) {
  // Day 0 is 1970-01-01 and earlier dates are negative. 1970-03-01 is 31 + 28 = 59 days later.
  // Each case is checked in both directions.
  const std::tuple<Date, std::int64_t> cases[] = {
      {{1970, 1, 1}, 0}, {{1970, 3, 1}, 59}, {{2000, 2, 29}, 11016}, {{2024, 3, 1}, 19783}, {{1969, 12, 31}, -1},
  };
  for (const auto& [date, number] : cases) {
    EXPECT_EQ(dayNumber(date), number) << formatIsoDate(date);
    EXPECT_EQ(dateOfDayNumber(number), date) << number;
  }
  // April has 30 days, so the same date a month apart differs by 30.
  EXPECT_EQ(dayNumber({2025, 5, 5}) - dayNumber({2025, 4, 5}), 30);
  EXPECT_EQ(shortMonthName(4), "Apr");
  // A month outside 1–12 gives an empty name.
  EXPECT_EQ(shortMonthName(13), "");
}
