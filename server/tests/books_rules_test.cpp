// Pure rules of the books and masters: double entry, GSTIN check
// character, voucher numbering, the HSN table and the group guess; and the
// store's refusal of an unbalanced voucher.

#include <gtest/gtest.h>

#include "domain/group_guess.hpp"
#include "domain/gstin.hpp"
#include "domain/hsn_table.hpp"
#include "domain/numbering.hpp"
#include "domain/posting.hpp"
#include "store/books_seed.hpp"
#include "store/books_store.hpp"
#include "store/company_database.hpp"
#include "store/company_schema.hpp"
#include "store/masters_store.hpp"
#include "store/migrations.hpp"
#include "test_folder.hpp"

using namespace tavrello;

// postingImbalance gives nothing for a balanced list, an empty one included, and otherwise the
// leftover sum, here 1 paisa.
TEST(Posting, OnlyAmountsSummingToExactlyZeroBalance) {
  const std::vector<std::int64_t> balanced = {118000, -100000, -9000, -9000};
  EXPECT_FALSE(domain::postingImbalance(balanced));
  EXPECT_FALSE(domain::postingImbalance({}));
  const std::vector<std::int64_t> off_by_a_paisa = {118000, -100000, -9000, -8999};
  EXPECT_EQ(domain::postingImbalance(off_by_a_paisa), 1);
  // Two huge debits that would wrap around in 64 bits do not pass as zero.
  const std::vector<std::int64_t> wrapping = {INT64_MAX, INT64_MAX, 2};
  // Summed in 64 bits, INT64_MAX + INT64_MAX + 2 is 2^64, which wraps to exactly 0, so a plain
  // running sum would wrongly call this balanced.
  EXPECT_TRUE(domain::postingImbalance(wrapping));
}

// gstinCheckCharacter takes the first 14 characters and returns the 15th they call for. It returns
// nothing when the length is wrong or a character is outside its alphabet.
TEST(Gstin, CheckCharacterOfKnownNumbers) {
  const std::pair<const char*, char> cases[] = {
      {"27AAPFU0939F1Z", 'V'},
      {"29AAGCB7383J1Z", '4'},
      {"24AAACC1206D1Z", 'M'},
  };
  for (const auto& [first14, expected] : cases) EXPECT_EQ(domain::gstinCheckCharacter(first14), expected) << first14;
  EXPECT_FALSE(domain::gstinCheckCharacter("27aapfu0939f1z"));  // lower case is not in the alphabet
  EXPECT_FALSE(domain::gstinCheckCharacter("27AAPFU0939F1"));
}

// Each bad case differs from the valid first row in a single place (one character, one extra or
// missing, or the first two digits), so each row shows which problem that one change is reported
// as.
TEST(Gstin, ProblemsAreFoundInOrder) {
  using enum domain::GstinProblem;
  const std::pair<const char*, domain::GstinProblem> cases[] = {
      {"27AAPFU0939F1ZV", None},
      {"27AAPFU0939F1ZA", WrongCheckCharacter},
      {"27AAPFU0939F1Z", WrongLength},
      {"27AAPFU0939F1ZV1", WrongLength},
      {"27AAPFU0939F1Z-", BadCharacters},
      {"00AAPFU0939F1ZV", UnknownState},
      {"2712PFU0939F1ZV", BadPan},
  };
  for (const auto& [gstin, expected] : cases) EXPECT_EQ(domain::checkGstin(gstin), expected) << gstin;
  // gstStateName reads a two-digit code and gives nothing for a code it does not know.
  EXPECT_EQ(domain::gstStateName("23"), "Madhya Pradesh");
  EXPECT_FALSE(domain::gstStateName("98"));
}

// pickNumberingRule takes the rule with the latest start not after the voucher date. A date before
// every rule still gets the first rule (2023-05-01 gives "A/"), and an empty list gives a default
// rule starting at 1 with no prefix.
TEST(Numbering, RuleForTheDate) {
  const std::vector<domain::NumberingRule> rules = {{"2024-04-01", 1, "A/", ""}, {"2025-04-01", 5, "B/", ""}};
  const std::pair<const char*, const char*> cases[] = {
      {"2025-06-01", "B/"}, {"2025-04-01", "B/"}, {"2024-12-01", "A/"}, {"2023-05-01", "A/"}};
  for (const auto& [date, prefix] : cases) EXPECT_EQ(domain::pickNumberingRule(rules, date).prefix, prefix) << date;
  const auto none = domain::pickNumberingRule({}, "2025-06-01");
  EXPECT_EQ(none.start, 1);
  // A counter is padded to three digits.
  EXPECT_EQ(domain::formatVoucherNumber(none, 1), "001");
}

TEST(Numbering, NextCounterAndFormat) {
  const domain::NumberingRule rule{"2025-04-01", 1, "TAV/", "/2025-26"};
  // nextCounter reads counters from existing numbers with the rule's prefix and suffix, ignoring
  // case, and skips numbers without digits. It returns the highest plus one: 14 from
  // "tav/014/2025-26" beats 9 and 1, giving 15.
  EXPECT_EQ(domain::nextCounter({"TAV/001/2025-26", "tav/014/2025-26", "TAV/9/2025-26", "no digits"}, rule), 15);
  EXPECT_EQ(domain::formatVoucherNumber(rule, 15), "TAV/015/2025-26");
  // Counters wider than three digits are kept whole, not cut.
  EXPECT_EQ(domain::formatVoucherNumber(rule, 1234), "TAV/1234/2025-26");
  const domain::NumberingRule from_fifty{"", 50, "", ""};
  // The existing 7 and 12 are below the rule's start of 50, so the next number is the start
  // itself, "050".
  EXPECT_EQ(domain::formatVoucherNumber(from_fifty, domain::nextCounter({"7", "12"}, from_fifty)), "050");
  // With no existing numbers the counter is the rule's start.
  EXPECT_EQ(domain::nextCounter({}, rule), 1);
}

// Yearly numbering uses the April-to-March financial year that holds the date, so 2026-03-15 falls
// in 2025-04-01 to 2026-03-31. Continuous numbering gives empty bounds.
TEST(Numbering, YearlyPeriodIsTheFinancialYear) {
  const auto march = domain::numberingPeriodFor({2026, 3, 15}, true);
  EXPECT_EQ(march.from, "2025-04-01");
  EXPECT_EQ(march.to, "2026-03-31");
  EXPECT_EQ(domain::numberingPeriodFor({2026, 4, 1}, true).from, "2026-04-01");
  const auto continuous = domain::numberingPeriodFor({2026, 4, 1}, false);
  EXPECT_EQ(continuous.from, "");
  EXPECT_EQ(continuous.to, "");
}

// A table line holds '|'-separated keywords, then code, rate and description, split by tabs. Lines
// starting with '#' are dropped silently, while a line without tabs is reported by its 1-based
// number, counting the comment line, hence 4.
TEST(HsnTable, ParsesAndPrefersTheLongestMatch) {
  std::vector<int> skipped;
  const auto table = domain::parseHsnTable(
      "# comment\n"
      "iron|electric iron\t8516\t18\tElectric irons\n"
      "iron rod|tmt\t7214\t18\tBars and rods\n"
      "broken line without tabs\n"
      "shirt|t shirt\t6205\t5\tShirts\n",
      &skipped);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(skipped, std::vector<int>{4});
  const std::pair<const char*, const char*> cases[] = {
      {"Philips Electric Iron", "8516"}, {"Iron Rod 12mm", "7214"}, {"Cotton T-Shirt", "6205"}};
  // "Iron Rod 12mm" matches both "iron" and "iron rod"; the longer keyword wins, giving 7214
  // rather than 8516.
  for (const auto& [name, code] : cases) {
    const auto* found = domain::findHsn(table, name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->code, code) << name;
  }
  EXPECT_EQ(domain::findHsn(table, "Shirtings"), nullptr);  // words, not parts of words
}

// guessLedgerGroup picks a group from words of the name: "Bank OD Axis" goes to Bank OD A/c rather
// than Bank Accounts, "Suppliers" points to Sundry Creditors, and a trading name such as "Sharma
// Traders" goes to Sundry Debtors.
TEST(GroupGuess, WordsOfTheName) {
  const std::pair<const char*, const char*> cases[] = {
      {"HDFC Bank", "Bank Accounts"},        {"Petty Cash", "Cash-in-Hand"},
      {"Output CGST 9%", "Duties & Taxes"},  {"TDS Payable", "Duties & Taxes"},
      {"Shop Rent", "Indirect Expenses"},    {"Staff Salary", "Indirect Expenses"},
      {"Freight Inward", "Direct Expenses"}, {"Sales - Local", "Sales Accounts"},
      {"Purchase 18%", "Purchase Accounts"}, {"Car Loan ICICI", "Loans (Liability)"},
      {"Ramesh Capital", "Capital Account"}, {"Sharma Traders", "Sundry Debtors"},
      {"Bansal Enterprises Pvt Ltd", "Sundry Debtors"}, {"Gupta Suppliers", "Sundry Creditors"},
      {"Bank OD Axis", "Bank OD A/c"},
  };
  for (const auto& [name, group] : cases) EXPECT_EQ(domain::guessLedgerGroup(name), group) << name;
}

// withWriter runs the lambda as one write. When postVoucher throws for the 1-paisa imbalance,
// vouchers, postings and day totals all stay empty, so the whole write is undone.
TEST(BooksStore, UnbalancedVoucherWritesNothingAndBalancedOneKeepsTotals) {
  TestFolder folder;
  store::CompanyDatabase company(folder / "Company_1.db", /*create=*/true);
  company.withWriter([](store::Database& db) { store::seedDefaultBooks(db); });
  // count opens a reader and returns COUNT(*) of the named table, pasting the name into the SQL as
  // text.
  const auto count = [&](const char* table) {
    return company.withReader([&](store::Database& db) {
      auto query = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
      query.step();
      return query.columnInt64(0);
    });
  };

  store::VoucherDraft voucher;
  voucher.voucher_type_id = 1;
  voucher.vch_no = "1";
  voucher.date = "2025-05-01";
  voucher.postings = {{1, 10000}, {2, -9999}};
  EXPECT_THROW(company.withWriter([&](store::Database& db) { store::postVoucher(db, voucher); }),
               store::UnbalancedVoucherError);
  for (const char* table : {"vouchers", "postings", "ledger_day_totals"}) EXPECT_EQ(count(table), 0) << table;

  // Two balanced vouchers on the same date make 4 postings but leave one day-total row per ledger,
  // each holding the sum of both vouchers.
  voucher.postings = {{1, 10000}, {2, -10000}};
  company.withWriter([&](store::Database& db) { store::postVoucher(db, voucher); });
  voucher.vch_no = "2";
  company.withWriter([&](store::Database& db) { store::postVoucher(db, voucher); });
  EXPECT_EQ(count("postings"), 4);
  EXPECT_EQ(count("ledger_day_totals"), 2);  // one row per ledger and day, summed
  // ledgerPostedTotals maps each ledger id to its summed amount between two dates, where an empty
  // bound is open. Ending at 2025-04-30, before the only posting date, it yields an empty map.
  const auto totals = company.withReader([](store::Database& db) { return store::ledgerPostedTotals(db, "", ""); });
  EXPECT_EQ(totals.at(1), 20000);
  EXPECT_EQ(totals.at(2), -20000);
  const auto before = company.withReader(
      [](store::Database& db) { return store::ledgerPostedTotals(db, "", "2025-04-30"); });
  EXPECT_TRUE(before.empty());
}

// The file is built with only the first two migrations and seeded. It is then reopened through
// CompanyDatabase with create false, which brings it to the latest schema.
TEST(BooksStore, AFileOfTheEarlierSchemaGainsTheBooksAndKeepsItsLedgers) {
  TestFolder folder;
  const auto path = folder / "Company_1.db";
  {
    auto db = store::openCompanyConnection(path, store::OpenMode::ReadWriteCreate);
    const auto& all = store::companyMigrations();
    store::migrate(db, std::vector<store::Migration>(all.begin(), all.begin() + 2));
    store::seedDefaultBooks(db);
    // This opening balance must survive the later migrations; it is read back as 12345 below.
    db.exec("UPDATE ledgers SET opening_balance_paise = 12345 WHERE system_key = 'cash'");
  }
  store::CompanyDatabase company(path, /*create=*/false);
  company.withReader([](store::Database& db) {
    // After reopening, the schema version equals the number of known migrations, there is one item
    // group named Primary, and nothing is posted.
    EXPECT_EQ(store::schemaVersion(db), static_cast<int>(store::companyMigrations().size()));
    const auto groups = store::listItemGroups(db);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Primary");
    EXPECT_EQ(store::totalOpeningPaise(db), 12345);
    EXPECT_TRUE(store::ledgerPostedTotals(db, "", "").empty());
  });
}

// Cancelling, altering, deleting and the arrival of a post-dated voucher's
// date each keep the day totals equal to the postings of normal vouchers.
TEST(BooksStore, VoucherLifecycleKeepsDayTotalsEqualToCountedPostings) {
  TestFolder folder;
  store::CompanyDatabase company(folder / "Company_1.db", /*create=*/true);
  company.withWriter([](store::Database& db) { store::seedDefaultBooks(db); });
  // The check joins per-ledger, per-day sums of the postings of normal vouchers against the
  // non-zero day totals and counts the pairs that differ. IS NOT compares safely when either side
  // is NULL, and a zero sum with no total row counts as agreement.
  const auto totalsMatchPostings = [&] {
    return company.withReader([](store::Database& db) {
      auto query = db.prepare(
          "SELECT COUNT(*) FROM (SELECT p.ledger_id, p.date, SUM(p.amount_paise) AS s FROM postings p "
          "JOIN vouchers v ON v.voucher_id = p.voucher_id WHERE v.status = 'normal' GROUP BY 1, 2) raw "
          "FULL OUTER JOIN (SELECT * FROM ledger_day_totals WHERE amount_paise <> 0) t "
          "ON t.ledger_id = raw.ledger_id AND t.date = raw.date "
          "WHERE raw.s IS NOT t.amount_paise AND NOT (raw.s = 0 AND t.amount_paise IS NULL)");
      query.step();
      return query.columnInt64(0) == 0;
    });
  };
  // draft builds a two-ledger voucher with one line and one bill reference, so cancelling and
  // deleting can be checked against those rows too.
  const auto draft = [](const std::string& no, const std::string& date, std::int64_t amount,
                        const std::string& status) {
    store::VoucherDraft voucher;
    voucher.voucher_type_id = 1;
    voucher.vch_no = no;
    voucher.date = date;
    voucher.status = status;
    voucher.postings = {{1, amount}, {2, -amount}};
    voucher.lines.push_back({});
    voucher.lines.back().name = "line";
    voucher.bill_refs.push_back({1, "New Ref", no, "", amount});
    return voucher;
  };
  // The third voucher is post-dated, so its 700 stays out of the day totals until it is promoted.
  std::int64_t first = 0, second = 0, later = 0;
  company.withWriter([&](store::Database& db) {
    first = store::postVoucher(db, draft("1", "2025-05-01", 10000, "normal"));
    second = store::postVoucher(db, draft("2", "2025-05-01", 2500, "normal"));
    later = store::postVoucher(db, draft("3", "2025-06-10", 700, "post-dated"));
  });
  EXPECT_TRUE(totalsMatchPostings());
  // Cancelling keeps the voucher's rows but must take its 10000 out of the day totals.
  company.withWriter([&](store::Database& db) { store::setVoucherStatus(db, first, "cancelled"); });
  EXPECT_TRUE(totalsMatchPostings());
  company.withWriter([&](store::Database& db) {
    // Replacing moves the second voucher to 2025-05-02 with 4100. The 2500 on 2025-05-01 must
    // leave the totals, and 4100 must appear on the new day.
    store::replaceVoucher(db, second, draft("2", "2025-05-02", 4100, "normal"));
  });
  EXPECT_TRUE(totalsMatchPostings());
  // promoteDuePostDated returns how many vouchers it made normal. The voucher dated 2025-06-10 is
  // not due on 2025-06-09 but is due on 2025-06-10 itself.
  EXPECT_EQ(company.withWriter([](store::Database& db) { return store::promoteDuePostDated(db, "2025-06-09"); }), 0);
  EXPECT_EQ(company.withWriter([](store::Database& db) { return store::promoteDuePostDated(db, "2025-06-10"); }), 1);
  EXPECT_TRUE(totalsMatchPostings());
  const auto totals = company.withReader([](store::Database& db) { return store::ledgerPostedTotals(db, "", ""); });
  // Ledger 1 now holds only the replaced 4100 and the promoted 700; the cancelled 10000 is left
  // out.
  EXPECT_EQ(totals.at(1), 4100 + 700);
  company.withWriter([&](store::Database& db) { store::deleteVoucher(db, later); });
  EXPECT_TRUE(totalsMatchPostings());
  // After the third voucher is deleted, one line and one bill reference each remain for the
  // cancelled first voucher and the replaced second. So replacement swapped the second voucher's
  // rows rather than adding to them.
  const auto rows = company.withReader([&](store::Database& db) {
    auto query = db.prepare("SELECT (SELECT COUNT(*) FROM voucher_lines), (SELECT COUNT(*) FROM bill_refs)");
    query.step();
    return std::pair(query.columnInt64(0), query.columnInt64(1));
  });
  EXPECT_EQ(rows.first, 2);  // the cancelled voucher keeps its rows
  EXPECT_EQ(rows.second, 2);
}
