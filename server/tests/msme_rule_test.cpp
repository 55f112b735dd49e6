// The MSME payment rule: due dates under the 45-day cap and the 15-day
// default, and payments set against no bill.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/msme_rule.hpp"

using namespace tavrello::domain;

// The due date is the agreed date, or else the bill date plus the credit days, and either way at
// most 45 days after the bill; with neither given it is 15 days. For example, 2025-04-01 plus 45
// days is 2025-05-16 and plus 30 is 2025-05-01, while 2025-02-20 plus 10 is 2025-03-02 across
// February's 28 days. An unreadable bill date gives an empty due date.
TEST(MsmeRule, TheDueDateIsTheAgreedOneCappedAtFortyFiveDaysOrFifteenWithoutAgreement) {
  struct Case {
    std::string bill_date, agreed_due;
    std::int64_t credit_days;
    std::string due;
  };
  const std::vector<Case> cases = {
      {"2025-04-01", "", 60, "2025-05-16"},            // 60 days agreed: the law allows 45
      {"2025-04-01", "", 45, "2025-05-16"},
      {"2025-04-01", "", 30, "2025-05-01"},
      {"2025-04-01", "", 0, "2025-04-16"},             // nothing agreed: 15 days
      {"2025-04-01", "2025-06-30", 0, "2025-05-16"},   // a stored due date is capped too
      {"2025-04-01", "2025-04-10", 60, "2025-04-10"},  // and wins over the credit period
      {"2025-02-20", "", 10, "2025-03-02"},
      {"not a date", "", 30, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(msmeDueDate(c.bill_date, c.agreed_due, c.credit_days), c.due)
        << c.bill_date << " " << c.agreed_due << " " << c.credit_days;
  }
}

TEST(MsmeRule, MediumEnterprisesAreNotBoundAndAnUnstatedClassIs) {
  // Class text is matched ignoring case and surrounding spaces, and empty text is Unstated.
  EXPECT_EQ(msmeClassOf("micro"), MsmeClass::Micro);
  EXPECT_EQ(msmeClassOf(" Small "), MsmeClass::Small);
  EXPECT_EQ(msmeClassOf("MEDIUM"), MsmeClass::Medium);
  EXPECT_EQ(msmeClassOf(""), MsmeClass::Unstated);
  EXPECT_TRUE(boundByPaymentRule(MsmeClass::Micro));
  EXPECT_TRUE(boundByPaymentRule(MsmeClass::Small));
  // An unstated class is held to the payment rule like micro and small ones; only Medium is
  // exempt.
  EXPECT_TRUE(boundByPaymentRule(MsmeClass::Unstated));
  EXPECT_FALSE(boundByPaymentRule(MsmeClass::Medium));
}

TEST(MsmeRule, UnallocatedPaymentsPayTheOldestBillsFirst) {
  // Two bills, each with a reference, a bill date, no agreed due date and a pending amount in
  // paise; P-1 is the older.
  const std::vector<MsmeBill> bills = {{"P-1", "2025-04-01", "", 100000, 1}, {"P-2", "2025-05-01", "", 50000, 2}};
  struct Case {
    std::int64_t unallocated;
    std::vector<std::pair<std::string, std::int64_t>> left;
  };
  // Money not set against any bill clears the oldest bill first and drops fully paid bills. For
  // 120000, P-1's 100000 is cleared and the remaining 20000 leaves P-2 at 30000. Zero or a
  // negative amount changes nothing.
  const std::vector<Case> cases = {
      {0, {{"P-1", 100000}, {"P-2", 50000}}},
      {-500, {{"P-1", 100000}, {"P-2", 50000}}},
      {30000, {{"P-1", 70000}, {"P-2", 50000}}},
      {100000, {{"P-2", 50000}}},
      {120000, {{"P-2", 30000}}},
      {200000, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, std::int64_t>> left;
    for (const auto& bill : afterUnallocatedPayments(bills, c.unallocated)) left.emplace_back(bill.ref_no, bill.pending_paise);
    EXPECT_EQ(left, c.left) << c.unallocated;
  }
}
