// The bank reconciliation statement's figures, on the cases the bank
// reconciliation screen's tests read too.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "domain/bank_reconciliation.hpp"

using namespace tavrello::domain;

TEST(BankReconciliation, SharedCasesComeToTheScreensFigures) {
  // The file named by TAVRELLO_TESTDATA_DIR holds the cases that the screen's tests also read.
  std::ifstream file(TAVRELLO_TESTDATA_DIR "/bank_reconciliation.json");
  const auto cases = nlohmann::json::parse(file)["cases"];
  // Without this check, an empty case list would pass the loop vacuously.
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    UnclearedAmounts carried;
    carried.withdrawals_paise = c["carried"]["withdrawals_paise"];
    carried.deposits_paise = c["carried"]["deposits_paise"];
    std::vector<BankBookLine> lines;
    for (const auto& line : c["lines"]) lines.push_back({line["amount_paise"], line["bank_date"]});
    // The statement is built from the book balance, the carried uncleared amounts, the bank book
    // lines and the as-of date; its four figures must match the case.
    const auto statement = bankStatement(c["book_balance_paise"], carried, lines, c["as_of"]);
    EXPECT_EQ(statement.book_balance_paise, c["book_balance_paise"]);
    EXPECT_EQ(statement.uncleared.withdrawals_paise, c["uncleared_withdrawals_paise"]);
    EXPECT_EQ(statement.uncleared.deposits_paise, c["uncleared_deposits_paise"]);
    EXPECT_EQ(statement.bank_balance_paise, c["bank_balance_paise"]);
  }
}
