// The item-wise sales register with its corrections, and the comparative
// MIS, through the real server. A correction must leave the books exactly as
// the same alteration through the invoice entry does, so each test books
// two identical invoices, changes one each way and compares the company
// file's rows.

#include <cmath>

#include "api_masters_support.hpp"
#include "store/sqlite.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Converts a rupee figure from a reply to whole paise, rounding to the nearest so that binary
// fractions compare exactly; 201.6 becomes 20160, not 20159.
std::int64_t paise(const json& rupees) { return std::llround(rupees.get<double>() * 100); }

// Fixture for the register, correction and MIS tests. Each test starts with one debtor, one
// creditor and two stocked items, which the helpers below refer to by name.
class SalesAnalysis : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    createLedger({{"ledger_name", "Agarwal Kirana"}, {"group_name", "Sundry Debtors"}});
    createLedger({{"ledger_name", "Gupta Wholesale"}, {"group_name", "Sundry Creditors"}});
    // Both items open with 100 units, which is enough stock for every sale these tests book.
    // Basmati Rice carries 5% GST and Toor Dal 12%.
    ASSERT_GT(createItem({{"item_name", "Basmati Rice"}, {"gst_rate", 5}, {"opening_qty", "100"}, {"opening_rate", 400}}), 0);
    ASSERT_GT(createItem({{"item_name", "Toor Dal"}, {"gst_rate", 12}, {"opening_qty", "100"}, {"opening_rate", 80}}), 0);
  }

  // Builds one invoice line as the entry screen sends it, with the line total after the percentage
  // discount and before GST; 2 at 100 less 10% gives 180.
  static json line(const char* item, double qty, double rate, double gst, double discount_percent = 0) {
    return {{"item_name", item},    {"qty", qty},      {"unit", "Nos"},
            {"rate", rate},         {"tax_percent", gst}, {"discount_percent", discount_percent},
            {"total", qty * rate * (1 - discount_percent / 100)}};
  }

  // A local sale (CGST + SGST) of the two items; its unique reference.
  std::string sale(const std::string& date, const json& items, double total, const std::string& edit = "") {
    // vch_no is sent empty. A null edit_vch_no books a new sale, while a unique id there makes the
    // same call alter that voucher, as the correction test does.
    json body{{"company_id", 1},  {"hub_id", 1},          {"vch_type", "Sales"},      {"vch_no", ""},
              {"party_name", "Agarwal Kirana"}, {"total_amount", total}, {"voucher_date", date},
              {"narration", "counter sale"}, {"items", items}, {"edit_vch_no", edit.empty() ? json(nullptr) : json(edit)}};
    const auto answer = call("POST", "/api/vouchers/sales", body);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    // Returns an empty string when the reply has no unique_id, so a failed booking is reported by
    // the EXPECT above instead of throwing here.
    return answer["data"].value("unique_id", std::string());
  }

  // Fetches the item-wise register for a from–to date range. Amounts in its rows are in rupees.
  json rows(const std::string& from, const std::string& to) {
    const auto answer =
        call("POST", "/api/reports/item-wise-sales", {{"company_id", 1}, {"from_date", from}, {"to_date", to}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"];
  }

  // Sends a register row back as a correction request. The row's own fields are the starting
  // values, and original_invoice_number is copied from bill_no. Any field in changes, including
  // those two, overrides them.
  json correct(const json& row, const json& changes) {
    json body = row;
    body["company_id"] = 1;
    body["original_invoice_number"] = row["bill_no"];
    body.update(changes);
    return call("PUT", "/api/reports/update-sale-item", body);
  }

  // What the books hold of a voucher: its postings by ledger, its stock
  // movements by item, its lines' figures and its party's bill reference.
  json booked(const std::string& unique_id) {
    // Drops the first four characters of the unique id (as in "VCH-999") and reads the rest as the
    // voucher's row id in the company file.
    const std::int64_t id = std::stoll(unique_id.substr(4));
    // Opens the company file read-only, so reading the books cannot change what is being compared.
    auto db = tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
    json out = {{"postings", json::object()}, {"stock", json::object()}, {"lines", json::array()}};
    // Runs one query with the voucher id bound to ?1 and hands each result row to the callback.
    const auto read = [&](const char* sql, auto&& each) {
      auto query = db.prepare(sql);
      query.bindAll(id);
      while (query.step()) each(query);
    };
    // Sums postings per ledger name, so two vouchers compare equal however their posting rows are
    // split or numbered. Credits come out negative, as the Output CGST check shows.
    read("SELECT l.name, SUM(p.amount_paise) FROM postings p JOIN ledgers l ON l.ledger_id = p.ledger_id "
         "WHERE p.voucher_id = ?1 GROUP BY l.name",
         [&](auto& q) { out["postings"][q.columnText(0)] = q.columnInt64(1); });
    // Stock is summed per item as a pair of quantity in thousandths and value in paise; a sale of
    // 3 units shows as -3000.
    read("SELECT i.name, SUM(m.qty_milli), SUM(m.value_paise) FROM stock_movements m JOIN items i ON i.item_id = m.item_id "
         "WHERE m.voucher_id = ?1 GROUP BY i.name",
         [&](auto& q) { out["stock"][q.columnText(0)] = {q.columnInt64(1), q.columnInt64(2)}; });
    // Reads the lines in line_no order with every stored figure, including the extra text column.
    // The comparison therefore catches any difference in how a line is stored, not just in its
    // totals.
    read("SELECT name, qty_milli, rate_centipaise, discount_centi, taxable_paise, cgst_paise, sgst_paise, igst_paise, extra "
         "FROM voucher_lines WHERE voucher_id = ?1 ORDER BY line_no",
         [&](auto& q) {
           out["lines"].push_back({q.columnText(0), q.columnInt64(1), q.columnInt64(2), q.columnInt64(3), q.columnInt64(4),
                                   q.columnInt64(5), q.columnInt64(6), q.columnInt64(7), q.columnText(8)});
         });
    read("SELECT date, total_paise FROM vouchers WHERE voucher_id = ?1",
         [&](auto& q) { out["voucher"] = {q.columnText(0), q.columnInt64(1)}; });
    // If the voucher has several bill_refs rows, only the last one read is kept, because each row
    // overwrites the same key.
    read("SELECT ref_type, amount_paise, date FROM bill_refs WHERE voucher_id = ?1",
         [&](auto& q) { out["bill"] = {q.columnText(0), q.columnInt64(1), q.columnText(2)}; });
    return out;
  }

  // Counts 'alter' entries in the edit log for one voucher, parsing the id the same way as booked.
  std::int64_t alterLogRows(const std::string& unique_id) {
    auto db = tavrello::store::Database::open(data_dir_ / "Company_1.db", tavrello::store::OpenMode::ReadOnly);
    auto query = db.prepare("SELECT COUNT(*) FROM edit_log WHERE action = 'alter' AND entity_id = ?1");
    query.bindAll(static_cast<std::int64_t>(std::stoll(unique_id.substr(4))));
    // COUNT(*) yields exactly one row, so the single step needs no check.
    query.step();
    return query.columnInt64(0);
  }

  // Finds a register row by invoice and line number. It returns null when the row is absent, which
  // callers catch with is_object().
  static json rowOf(const json& rows, const std::string& unique_id, std::int64_t line_no) {
    for (const auto& row : rows) {
      if (row["unique_id"] == unique_id && row["line_no"] == line_no) return row;
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(SalesAnalysis, RegisterListsEveryGoodsLineOfTheSales) {
  // 4 × 500 at 5% is 2,100. 2 × 100 less 10% is 180, plus 12% GST of 21.60, giving 201.60. The
  // invoice therefore totals 2,301.60.
  const auto first = sale("2025-05-10", json::array({line("Basmati Rice", 4, 500, 5), line("Toor Dal", 2, 100, 12, 10)}), 2301.6);
  sale("2025-06-10", json::array({line("Basmati Rice", 1, 500, 5)}), 525);
  // The May range must leave out the June sale, leaving the two lines of the first invoice.
  const auto may = rows("2025-05-01", "2025-05-31");
  ASSERT_EQ(may.size(), 2u) << may.dump();
  const auto dal = rowOf(may, first, 2);
  ASSERT_TRUE(dal.is_object()) << may.dump();
  EXPECT_EQ(dal["item"], "Toor Dal");
  EXPECT_EQ(dal["name"], "Agarwal Kirana");
  EXPECT_EQ(dal["date"], "2025-05-10");
  EXPECT_EQ(paise(dal["discount"]), 2000);       // 10% of 200, in rupees
  EXPECT_EQ(paise(dal["basic_amount"]), 18000);
  EXPECT_EQ(dal["gst_per"], 12);
  EXPECT_EQ(paise(dal["gst"]), 2160);
  EXPECT_EQ(paise(dal["total_amount"]), 20160);
  // The wider range takes in all three lines from both months.
  EXPECT_EQ(rows("2025-04-01", "2025-06-30").size(), 3u);
  // A from date after the to date must be refused.
  EXPECT_EQ(call("POST", "/api/reports/item-wise-sales", {{"company_id", 1}, {"from_date", "2025-06-30"}, {"to_date", "2025-06-01"}})["success"],
            false);
}

TEST_F(SalesAnalysis, CorrectionBooksExactlyWhatTheInvoiceEntryAlterationBooks) {
  const json items = json::array({line("Basmati Rice", 4, 500, 5), line("Toor Dal", 2, 100, 12)});
  // Two identical invoices of 2,100 + 224 = 2,324. One is corrected through the register and the
  // other altered through the invoice entry, and their books must then match.
  const auto corrected = sale("2025-05-10", items, 2324);
  const auto altered = sale("2025-05-10", items, 2324);

  // The register's row, corrected in place: 3 at 520 less ₹60 (a discount
  // of 60 / 1,560 = 3.846154 %), and a new date.
  const auto row = rowOf(rows("2025-05-01", "2025-05-31"), corrected, 1);
  ASSERT_TRUE(row.is_object());
  // Amounts are sent in rupees: 3 × 520 = 1,560, less 60 gives a basic 1,500, and 5% GST brings
  // the line to 1,575.
  const auto answer = correct(row, {{"qty", 3}, {"rate", 520}, {"discount", 60}, {"date", "2025-05-12"},
                                    {"basic_amount", 1500}, {"total_amount", 1575}});
  ASSERT_EQ(answer["success"], true) << answer.dump();

  // The same change through the invoice entry: the whole invoice, with the
  // total the screen shows (1,500 + 75 + 200 + 24).
  const json changed = json::array({line("Basmati Rice", 3, 520, 5, 3.846154), line("Toor Dal", 2, 100, 12)});
  // 3.846154 is the 60-rupee discount as a percentage of 1,560, rounded to six places. With it,
  // line() gives a total within a fraction of a paisa of 1,500.
  const auto again = call("POST", "/api/vouchers/sales",
                          {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Sales"}, {"vch_no", ""},
                           {"party_name", "Agarwal Kirana"}, {"total_amount", 1799}, {"voucher_date", "2025-05-12"},
                           {"narration", "counter sale"}, {"items", changed}, {"edit_vch_no", altered}});
  ASSERT_EQ(again["success"], true) << again.dump();

  const auto a = booked(corrected);
  const auto b = booked(altered);
  EXPECT_EQ(a["postings"], b["postings"]);
  EXPECT_EQ(a["stock"], b["stock"]);
  EXPECT_EQ(a["lines"], b["lines"]);
  EXPECT_EQ(a["voucher"], b["voucher"]);
  // Of the bill reference, only its amount is compared between the two vouchers.
  EXPECT_EQ(a["bill"][1], b["bill"][1]);
  // 1,500 + 75 + 200 + 24 = 1,799, stored as 179,900 paise under the new date.
  EXPECT_EQ(a["voucher"], json({"2025-05-12", 179900}));
  EXPECT_EQ(a["stock"]["Basmati Rice"][0], -3000);
  // Output CGST is half of each line's GST: 75 / 2 = 37.50 and 24 / 2 = 12. It is a credit, so it
  // reads -(3,750 + 1,200) paise.
  EXPECT_EQ(a["postings"]["Output CGST"], -(3750 + 1200));
  // The correction must leave exactly one alteration entry for the corrected voucher.
  EXPECT_EQ(alterLogRows(corrected), 1);

  // The register shows the corrected line.
  const auto now = rowOf(rows("2025-05-01", "2025-05-31"), corrected, 1);
  ASSERT_TRUE(now.is_object());
  EXPECT_EQ(now["qty"], 3);
  EXPECT_EQ(now["date"], "2025-05-12");
  // The register gives basic_amount in rupees, so 1,500 becomes 150,000 paise.
  EXPECT_EQ(paise(now["basic_amount"]), 150000);
}

TEST_F(SalesAnalysis, CorrectionIsRefusedOnALockedDateAndForBadInputWithNothingWritten) {
  const auto locked_sale = sale("2025-05-10", json::array({line("Basmati Rice", 4, 500, 5)}), 2100);
  const auto open_sale = sale("2025-06-10", json::array({line("Basmati Rice", 4, 500, 5)}), 2100);
  // Locks every date up to and including 31 May. The May sale can no longer be altered, while the
  // June sale stays open.
  const auto lock = call("POST", "/api/settings/lock", {{"company_id", 1}, {"lock_date", "2025-05-31"}});
  ASSERT_EQ(lock["success"], true) << lock.dump();
  const auto all = rows("2025-04-01", "2025-06-30");
  const auto in_lock = rowOf(all, locked_sale, 1);
  const auto after_lock = rowOf(all, open_sale, 1);
  // The books of both sales are captured after the lock and compared once every refused correction
  // has been tried.
  const auto before_a = booked(locked_sale);
  const auto before_b = booked(open_sale);

  struct Case {
    const char* why;
    json row;
    json changes;
  };
  const Case cases[] = {
      {"a voucher dated on or before the lock date", in_lock, {{"qty", 2}}},
      {"a new date inside the locked period", after_lock, {{"date", "2025-05-20"}}},
      {"a quantity of zero", after_lock, {{"qty", 0}}},
      {"a discount above quantity x rate", after_lock, {{"discount", 5000}}},
      {"a line the invoice does not have", after_lock, {{"line_no", 7}}},
      {"a bill number that no longer matches the invoice", after_lock, {{"original_invoice_number", "S-OLD"}}},
      {"an invoice that does not exist", after_lock, {{"unique_id", "VCH-999"}, {"original_invoice_number", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto answer = correct(c.row, c.changes);
    EXPECT_EQ(answer["success"], false) << answer.dump();
    // Every refusal must carry a non-empty message.
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
  }
  EXPECT_EQ(booked(locked_sale), before_a);
  EXPECT_EQ(booked(open_sale), before_b);
  // No refused attempt may leave an alteration entry.
  EXPECT_EQ(alterLogRows(open_sale), 0);
}

// The May 2025 column of the MIS must match the final accounts for May 2025, group by group. A
// year's total must match that year's accounts.
TEST_F(SalesAnalysis, MisMonthEqualsTheFinalAccountsOfThatMonth) {
  const auto expenses = createLedger({{"ledger_name", "Shop Rent"}, {"group_name", "Indirect Expenses"}});
  const auto freight = createLedger({{"ledger_name", "Freight Inward"}, {"group_name", "Direct Expenses"}});
  const auto cash = ledgerId("Cash");
  const auto party = ledgerId("Agarwal Kirana");
  // A sale in June 2024 falls in the 2024-25 financial year, giving the report a second year with
  // 10 × 500 = 5,000 of sales.
  sale("2024-06-15", json::array({line("Basmati Rice", 10, 500, 5)}), 5250);
  sale("2025-05-10", json::array({line("Basmati Rice", 4, 500, 5), line("Toor Dal", 2, 100, 12)}), 2324);
  const json purchase = {{"company_id", 1}, {"hub_id", 1}, {"vch_type", "Purchase"}, {"vch_no", "P-1"},
                         {"party_name", "Gupta Wholesale"}, {"total_amount", 4200}, {"voucher_date", "2025-05-20"},
                         {"narration", ""}, {"items", json::array({line("Basmati Rice", 10, 420, 0)})}, {"edit_vch_no", nullptr}};
  // The purchase goes through the same vouchers endpoint, marked by vch_type Purchase: 10 × 420
  // with no GST.
  ASSERT_EQ(call("POST", "/api/vouchers/sales", purchase)["success"], true);
  // Accounting vouchers as their screen sends them (a payment names the
  // account paid as the debit, the cash as the credit).
  const auto voucher = [&](const char* type, std::int64_t debit, std::int64_t credit, double amount, const char* date) {
    // Ledger ids are sent as strings, and the amount is repeated as the taxable amount.
    const json body = {{"company_id", 1},         {"hub_id", 1},          {"voucher_date", date},
                       {"voucher_type", type},    {"vch_no", ""},         {"debit_ledger_id", std::to_string(debit)},
                       {"credit_ledger_id", std::to_string(credit)},       {"amount", amount},
                       {"taxable_amount", amount}, {"narration", ""},      {"bill_references", json::array()},
                       {"is_optional", false},    {"is_post_dated", false}};
    const auto answer = call("POST", "/api/voucher/universal", body);
    EXPECT_EQ(answer["success"], true) << answer.dump();
  };
  // Rent is an indirect expense and freight a direct one, so they fall below and above gross
  // profit respectively.
  voucher("Payment", expenses, cash, 1500, "2025-05-25");
  voucher("Payment", freight, cash, 300, "2025-05-26");
  voucher("Receipt", cash, party, 2000, "2025-05-28");

  const auto answer = call("POST", "/api/reports/comparative-mis", {{"company_id", 1}});
  ASSERT_EQ(answer["success"], true) << answer.dump();
  // Financial years run April to March, hence "2024-25" for the June 2024 sale and months from Apr
  // to Mar.
  EXPECT_EQ(answer["fys"], json({"2024-25", "2025-26"}));
  EXPECT_EQ(answer["months"][0], "Apr");
  EXPECT_EQ(answer["months"][11], "Mar");
  const auto& data = answer["data"];

  const auto accounts = call("POST", "/api/reports/final-accounts",
                             {{"company_id", 1}, {"from_date", "2025-05-01"}, {"to_date", "2025-05-31"}});
  ASSERT_EQ(accounts["success"], true) << accounts.dump();
  const auto& pnl = accounts["data"]["pnl"];
  // Sums, in paise, the final-accounts lines of one group on one side of a statement.
  const auto groupTotal = [](const json& lines, const std::string& group) {
    std::int64_t total = 0;
    for (const auto& l : lines) {
      if (l["group"] == group) total += paise(l["amount"]);
    }
    return total;
  };
  const auto may = [&](const char* parameter) { return paise(data[parameter]["2025-26"]["May"]); };
  EXPECT_EQ(may("Sales"), groupTotal(pnl["trading"]["right"], "Sales Accounts"));
  // May's sales are the goods value before GST: 2,000 + 200 = 2,200 rupees.
  EXPECT_EQ(may("Sales"), 220000);
  EXPECT_EQ(may("Purchase"), groupTotal(pnl["trading"]["left"], "Purchase Accounts"));
  EXPECT_EQ(may("Direct Expenses"), groupTotal(pnl["trading"]["left"], "Direct Expenses"));
  EXPECT_EQ(may("Indirect Expenses"), groupTotal(pnl["pnl"]["left"], "Indirect Expenses"));
  EXPECT_EQ(may("Gross Profit"), paise(pnl["grossProfit"]));
  EXPECT_EQ(may("Net Profit"), paise(pnl["netProfit"]));
  // Makes sure the gross-profit match is not just two zeros agreeing.
  EXPECT_NE(may("Gross Profit"), 0);
  // May's receipts are 2,000 and its payments 1,500 + 300 = 1,800, checked here in paise.
  EXPECT_EQ(may("Receipt"), 200000);
  EXPECT_EQ(may("Payment"), 180000);

  // A year's total is its months' sum, and equals that year's final accounts.
  const auto year = call("POST", "/api/reports/final-accounts",
                         {{"company_id", 1}, {"from_date", "2024-04-01"}, {"to_date", "2025-03-31"}});
  // The 2024-25 total for net profit must equal the accounts run from 1 April 2024 to 31 March
  // 2025.
  EXPECT_EQ(paise(data["Net Profit"]["2024-25"]["total"]), paise(year["data"]["pnl"]["netProfit"]));
  EXPECT_EQ(paise(data["Sales"]["2024-25"]["Jun"]), 500000);
  EXPECT_EQ(paise(data["Sales"]["2024-25"]["total"]), 500000);

  // from_year drops earlier years from both the year list and the data, and a year as early as
  // 1850 is refused.
  const auto bounded = call("POST", "/api/reports/comparative-mis", {{"company_id", 1}, {"from_year", 2025}});
  EXPECT_EQ(bounded["fys"], json({"2025-26"}));
  EXPECT_FALSE(bounded["data"]["Sales"].contains("2024-25"));
  EXPECT_EQ(call("POST", "/api/reports/comparative-mis", {{"company_id", 1}, {"from_year", 1850}})["success"], false);
}
