// Outstanding bills from references or from the latest postings, due dates,
// overdue days and interest.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "domain/decimal_figure.hpp"
#include "domain/outstanding.hpp"

using namespace tavrello::domain;

namespace {

// The cases the outstanding screens' tests read too.
nlohmann::json sharedCases() {
  // TAVRELLO_TESTDATA_DIR is joined to the file name by string-literal concatenation, so it must
  // expand to a string literal. A missing or unreadable file leaves the stream empty, and
  // nlohmann::json::parse throws on empty input.
  std::ifstream file(TAVRELLO_TESTDATA_DIR "/overdue_interest.json");
  return nlohmann::json::parse(file)["cases"];
}

}  // namespace

TEST(OverdueInterest, SharedCasesComeToTheScreensFigures) {
  const auto cases = sharedCases();
  // Without this check, an empty "cases" array would let the loop below pass without testing
  // anything.
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // The empty second argument means no stored due date, so the due date is worked out from the
    // bill date and the credit days.
    const auto due = dueDateOf(c["bill_date"], "", c["credit_days"]);
    EXPECT_EQ(due, c["due_date"]);
    const auto days = overdueDays(due, c["as_on"]);
    ASSERT_TRUE(days.has_value());
    EXPECT_EQ(*days, c["overdue_days"]);
    // The rate is kept as text in the case file and converted by decimalTextToMicro, so it never
    // passes through a floating-point JSON number.
    const auto rate = decimalTextToMicro(c["rate"].get<std::string>());
    ASSERT_TRUE(rate.has_value());
    EXPECT_EQ(simpleInterestPaise(c["principal_paise"], *days, *rate), c["interest_paise"]);
  }
}

TEST(OverdueInterest, AStoredDueDateWinsAndNothingIsChargedOnNothing) {
  EXPECT_EQ(dueDateOf("2025-04-01", "2025-04-10", 30), "2025-04-10");
  EXPECT_EQ(dueDateOf("", "", 30), "");
  EXPECT_FALSE(overdueDays("", "2025-04-01").has_value());
  // A negative principal is a balance on the other side, and it earns no interest, just as zero
  // overdue days do.
  EXPECT_EQ(simpleInterestPaise(-500000, 30, 18'000'000), 0);
  EXPECT_EQ(simpleInterestPaise(500000, 0, 18'000'000), 0);
}

TEST(OutstandingBills, ReferencesLeaveTheUnexplainedRestOnAccount) {
  const std::vector<PendingBill> open = {
      {"S-1", "New Ref", "2025-04-01", "", 1'000'000, 600'000, 7},
      {"ADV-1", "Advance", "2025-04-05", "", -200'000, -200'000, 8},
  };
  // The references pending come to 600,000 + (−200,000) = 400,000. The balance of 250,000 leaves
  // 250,000 − 400,000 = −150,000, which is appended as a third, "On Account" bill.
  const auto bills = billsFromReferences(open, 250'000);
  ASSERT_EQ(bills.size(), 3u);
  EXPECT_EQ(bills[2].ref_type, "On Account");
  EXPECT_EQ(bills[2].pending_paise, -150'000);
  std::int64_t total = 0;
  for (const auto& bill : bills) total += bill.pending_paise;
  EXPECT_EQ(total, 250'000);
  // At a balance of 400,000 the references add up exactly, so no On Account row is added.
  EXPECT_EQ(billsFromReferences(open, 400'000).size(), 2u);  // fully explained
}

TEST(OutstandingBills, WithoutReferencesTheNewestPostingsCoverTheBalance) {
  struct Case {
    const char* name;
    std::vector<PartyPosting> newest_first;
    std::int64_t balance;
    std::vector<std::pair<std::string, std::int64_t>> expected;  // ref, pending; oldest first
  };
  // The postings arrive newest first, but the results are checked oldest first. In the first case
  // S-2 covers 800,000 of 1,500,000 and S-1 gives only the remaining 700,000. In the second,
  // −300,000 leaves −200,000 unexplained, which becomes an "Opening Bal." row. In the third, R-1
  // has the opposite sign to the balance, so it is skipped, and S-1 is capped at 300,000.
  const std::vector<Case> cases = {
      // 15,000 from bills of 8,000 (newest, in full) and 10,000 (7,000 of it).
      {"newest in full", {{2, "S-2", "2025-03-10", 800'000}, {1, "S-1", "2025-03-01", 1'000'000}}, 1'500'000,
       {{"S-1", 700'000}, {"S-2", 800'000}}},
      {"the rest undated", {{1, "P-1", "2025-03-01", -300'000}}, -500'000,
       {{"Opening Bal.", -200'000}, {"P-1", -300'000}}},
      {"postings of the other side skipped", {{2, "R-1", "2025-03-05", -100'000}, {1, "S-1", "2025-03-01", 400'000}},
       300'000, {{"S-1", 300'000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bills = billsFromLatestPostings(c.newest_first, c.balance);
    ASSERT_EQ(bills.size(), c.expected.size());
    for (std::size_t i = 0; i < bills.size(); ++i) {
      EXPECT_EQ(bills[i].ref_no, c.expected[i].first);
      EXPECT_EQ(bills[i].pending_paise, c.expected[i].second);
    }
  }
}
