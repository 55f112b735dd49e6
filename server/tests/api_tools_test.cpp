// The floating tools' calls against the real server: the books assistant
// answers with the figures of the reports the screens show, the restock
// prediction follows its stated formula, and neither reaches another
// company's books.

#include <cmath>
#include <ctime>

#include "api_masters_support.hpp"

namespace api_test {
namespace {

using nlohmann::json;

// The local calendar date `days_ago` days before today, as the server's
// "today" is the local date.
std::string localDay(int days_ago) {
  // Whole days of 86400 seconds are subtracted from the current moment before converting to the
  // local calendar. A negative days_ago moves forward, which the restock test uses for its run-out
  // date as localDay(-days_left).
  const std::time_t moment = std::time(nullptr) - static_cast<std::time_t>(days_ago) * 86400;
  std::tm parts{};
  localtime_r(&moment, &parts);
  // Eleven bytes hold the ten characters of "YYYY-MM-DD" plus the terminating null that strftime
  // writes.
  char text[11];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// Converts a JSON rupee amount to integer paise, rounding to nearest so that a double such as
// 1050.0 always becomes exactly 105000. All money comparisons below are made in paise for this
// reason.
std::int64_t paise(const json& rupees) { return std::llround(rupees.get<double>() * 100.0); }

// Builds a one-line item array: Sugar in Kg at 5% tax with no discount, where the line total is
// qty times rate before tax. For example, sugar(20, 50) gives a line total of 1000, and the
// invoice total passed alongside it (1050) adds the 5%.
json sugar(double qty, double rate) {
  return json::array({{{"item_name", "Sugar"}, {"qty", qty}, {"unit", "Kg"}, {"rate", rate}, {"tax_percent", 5},
                       {"total", qty * rate}, {"discount_percent", 0}}});
}

// Every test starts from the same books: company 1 with two debtors, one creditor, the Sugar item,
// one purchase, three sales and a purchase order. The fixed figures the tests assert are all
// traced from these entries.
class ToolsApi : public MastersApiTest {
 protected:
  void SetUp() override {
    // The server must be up before any company, ledger or voucher can be created through it.
    ApiTest::SetUp();
    createCompany("Sharma Traders", "asha", "secret-1", {{"gstin", "23AAHCV5512K1ZA"}});
    admin_ = bearer(loginToken(1));
    createLedger({{"ledger_name", "Ramesh Traders"}, {"group_name", "Sundry Debtors"}, {"state", "Madhya Pradesh"}});
    createLedger({{"ledger_name", "Suresh Stores"}, {"group_name", "Sundry Debtors"}, {"state", "Madhya Pradesh"}});
    // Only the creditor's and the item's ids are kept, because the purchase order names both by
    // id, and the restock test expects this ledger as Sugar's supplier.
    supplier_ = createLedger(
        {{"ledger_name", "Gupta Wholesale"}, {"group_name", "Sundry Creditors"}, {"state", "Madhya Pradesh"}});
    sugar_ = createItem({{"item_name", "Sugar"}, {"gst_rate", 5}, {"unit", "Kg"}, {"hsn_code", "17011490"}});

    // 80 kg bought before the sales window, 60 kg sold within it at a
    // steady 20 kg every ten days, 4 kg still on order.
    invoice("Purchase", "Gupta Wholesale", localDay(35), sugar(80, 40), 3360);
    // Stock trace: 80 kg bought less three sales of 20 kg leaves 20 kg, the closing figure the
    // stock tests expect. Ramesh Traders gets two of the three sales, so 2 × 1050 = 2100 rupees,
    // or 210000 paise.
    invoice("Sales", "Ramesh Traders", localDay(20), sugar(20, 50), 1050);
    invoice("Sales", "Suresh Stores", localDay(10), sugar(20, 50), 1050);
    // Today's only sale is 1050 rupees (105000 paise); this is the figure the today's-sales test
    // pins.
    invoice("Sales", "Ramesh Traders", localDay(0), sugar(20, 50), 1050);
    // A 4 kg purchase order dated yesterday is what the predictor reports as on_order. The ledger
    // and item ids are sent as strings.
    const auto order = call("POST", "/api/orders",
                            {{"company_id", 1}, {"order_type", "Purchase Order"}, {"order_date", localDay(1)},
                             {"order_no", "PO/001"}, {"ledger_id", std::to_string(supplier_)},
                             {"items", json::array({{{"item_id", std::to_string(sugar_)}, {"item_name", ""},
                                                     {"size", ""}, {"qty", 4}, {"rate", 40}, {"taxRate", 5},
                                                     {"tax_percent", 5}, {"item_size", ""}}})},
                             {"narration", ""}});
    // An ASSERT in SetUp ends the test before it runs against partly built books.
    ASSERT_EQ(order["success"], true) << order.dump();
  }

  // Every voucher type, purchases included, is posted through the sales vouchers endpoint with a
  // blank voucher number. The total is passed by the caller, not computed here.
  void invoice(const std::string& type, const std::string& party, const std::string& date, const json& items,
               double total) {
    const auto answer = call("POST", "/api/vouchers/sales",
                             {{"company_id", 1}, {"hub_id", 1}, {"vch_type", type}, {"vch_no", ""},
                              {"party_name", party}, {"voucher_date", date}, {"total_amount", total},
                              {"items", items}, {"narration", ""}, {"eway_bill_no", ""}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  }

  // Asks the assistant and returns its data object after checking that the envelope succeeded and
  // that the top-level answer mirrors data.answer. By default it sends no extra headers and names
  // company 1; tests override these to probe who may see what.
  json ask(const std::string& question, const httplib::Headers* headers = nullptr, std::int64_t company_id = 1) {
    const auto answer =
        call("POST", "/api/smart/ask-vizor", {{"question", question}, {"apiKey", ""}, {"company_id", company_id}},
             headers);
    // EXPECT rather than ASSERT, so the caller still gets the data and can report its own
    // failures.
    EXPECT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(answer["answer"], answer["data"]["answer"]);
    return answer["data"];
  }

  // What the day book lists as sales in the range: its normal Sales vouchers.
  std::int64_t daybookSales(const std::string& from, const std::string& to) {
    const auto book = call("GET", "/api/reports/daybook?company_id=1&from=" + from + "&to=" + to);
    std::int64_t total = 0;
    for (const auto& entry : book["entries"]) {
      // Only vouchers whose status is normal and whose parent type is Sales count toward the
      // total; every other entry in the day book is skipped.
      if (entry["status"] == "normal" && entry["parent_type"] == "Sales") total += paise(entry["total_amount"]);
    }
    return total;
  }

  std::int64_t supplier_ = 0;
  std::int64_t sugar_ = 0;
};

TEST_F(ToolsApi, TodaysSalesAreTheDaybookSalesInEveryLanguage) {
  const auto expected = daybookSales(localDay(0), localDay(0));
  // Pins the fixture: of the three sales, only today's 1050.00 rupees falls within today.
  ASSERT_EQ(expected, 105000);
  // The same question in Hinglish, Hindi and English must all resolve to the sales intent and the
  // same figure.
  for (const std::string question : {"aaj ki sale kitni hui", "आज की टोटल सेल कितनी है?", "What are today's sales?"}) {
    const auto answer = ask(question);
    EXPECT_EQ(answer["intent"], "sales") << question;
    EXPECT_EQ(paise(answer["figures"]["sales"]), expected) << question;
    // The answer text must show the amount with the rupee sign, Indian digit grouping and two
    // decimals.
    EXPECT_NE(answer["answer"].get<std::string>().find("₹1,050.00"), std::string::npos) << answer.dump();
  }
  // The month runs from the first: substr(0, 8) of "YYYY-MM-DD" keeps "YYYY-MM-", to which "01" is
  // appended. Whether the 10- and 20-day-old sales fall in that range depends on today's date, so
  // the figure is compared with the day book over the same range rather than with a constant.
  const auto month = ask("sales this month");
  EXPECT_EQ(paise(month["figures"]["sales"]),
            daybookSales(localDay(0).substr(0, 8) + "01", localDay(0)));
}

TEST_F(ToolsApi, PartyBalanceIsTheLedgerStatementsClosing) {
  // The statement is asked for by party name with a null ledger id and a blank from date, running
  // up to today.
  const auto statement = call("POST", "/api/reports/ledger",
                              {{"company_id", 1}, {"ledger_id", nullptr}, {"party_name", "Ramesh Traders"},
                               {"from_date", ""}, {"to_date", localDay(0)}});
  ASSERT_EQ(statement["success"], true) << statement.dump();
  // Only the first word of the party's name is given; it must still resolve to Ramesh Traders.
  const auto answer = ask("Ramesh ka balance");
  EXPECT_EQ(answer["intent"], "party_balance");
  EXPECT_EQ(answer["figures"]["party"], "Ramesh Traders");
  EXPECT_EQ(paise(answer["figures"]["closing_balance"]), paise(statement["closing_balance"]));
  EXPECT_EQ(answer["figures"]["closing_type"], statement["closing_type"]);
  // Two sales of 1050 rupees and no receipts give a closing balance of 2100 rupees (210000 paise).
  EXPECT_EQ(paise(answer["figures"]["closing_balance"]), 210000);
}

TEST_F(ToolsApi, GstPayableIsTheGstr3bNetPayable) {
  const std::string from = localDay(0).substr(0, 8) + "01";
  const auto report = call("POST", "/api/reports/gst",
                           {{"company_id", 1}, {"from_date", from}, {"to_date", localDay(0)}, {"hub_id", "ALL"}});
  ASSERT_EQ(report["success"], true) << report.dump();
  std::int64_t payable = 0;
  // Net payable is taken as the sum of the GSTR-3B cash heads: igst, cgst, sgst and cess.
  for (const char* head : {"igst", "cgst", "sgst", "cess"}) payable += paise(report["data"]["gstr3b"]["cash"][head]);
  const auto answer = ask("GST payable this month");
  EXPECT_EQ(answer["intent"], "gst_payable");
  EXPECT_EQ(paise(answer["figures"]["net_payable"]), payable);
  // A positive figure keeps the equality above from passing on two zeros.
  EXPECT_GT(payable, 0);
}

TEST_F(ToolsApi, StockTopCustomersAndOverdueBillsComeFromTheirReports) {
  const auto low = ask("kaunsa maal khatam ho raha hai");
  EXPECT_EQ(low["intent"], "low_stock");
  EXPECT_NE(low["answer"].get<std::string>().find("Sugar"), std::string::npos) << low.dump();

  const auto stock = ask("chini ka stock kitna hai");
  EXPECT_EQ(stock["intent"], "item_stock");
  EXPECT_EQ(stock["figures"]["item"], "Sugar");
  // 80 kg bought minus 60 kg sold leaves 20 kg; the question uses "chini" rather than the item's
  // name.
  EXPECT_EQ(stock["figures"]["closing"], 20);

  const auto top = ask("top 5 customers this year");
  EXPECT_EQ(top["intent"], "top_customers");
  const auto& customers = top["figures"]["customers"];
  // Only the two debtors have sales. They are ordered by amount: Ramesh Traders with 2100 rupees
  // first, ahead of Suresh Stores with 1050.
  ASSERT_EQ(customers.size(), 2u) << top.dump();
  EXPECT_EQ(customers[0]["party"], "Ramesh Traders");
  EXPECT_EQ(paise(customers[0]["sales"]), 210000);
  EXPECT_EQ(customers[1]["party"], "Suresh Stores");

  const auto outstanding = call("GET", "/api/reports/outstanding?company_id=1&to=" + localDay(0));
  std::int64_t overdue = 0;
  std::size_t count = 0;
  for (const auto& party : outstanding["data"]) {
    // Only receivables count; payable parties such as the supplier are skipped.
    if (party["type"] != "Receivable") continue;
    for (const auto& bill : party["bills"]) {
      // overdue_days is counted only when it is an integer above zero and the bill still has a
      // pending amount; a null or non-integer value skips the bill.
      if (bill["overdue_days"].is_number_integer() && bill["overdue_days"].get<int>() > 0 &&
          paise(bill["pending_amount"]) > 0) {
        overdue += paise(bill["pending_amount"]);
        ++count;
      }
    }
  }
  const auto bills = ask("overdue bills");
  EXPECT_EQ(bills["intent"], "overdue_bills");
  EXPECT_EQ(bills["figures"]["bills"], count);
  EXPECT_EQ(paise(bills["figures"]["total"]), overdue);
  // Ensures the report has at least one overdue bill, so matching counts are not both zero.
  EXPECT_GT(count, 0u);
}

TEST_F(ToolsApi, UnknownQuestionGetsExamplesAndBlankIsRefused) {
  // A question outside the books must come back as not understood, with an example question in the
  // text and an empty figures object.
  const auto answer = ask("will it rain in Delhi tomorrow");
  EXPECT_EQ(answer["understood"], false);
  EXPECT_EQ(answer["intent"], "unknown");
  EXPECT_NE(answer["answer"].get<std::string>().find("aaj ki sale kitni hui"), std::string::npos);
  EXPECT_EQ(answer["figures"], json::object());

  // A question of only spaces, sent with no company id, is rejected outright with a non-empty
  // message.
  const auto blank = call("POST", "/api/smart/ask-vizor", {{"question", "   "}});
  EXPECT_EQ(blank["success"], false);
  EXPECT_FALSE(blank["message"].get<std::string>().empty());
}

TEST_F(ToolsApi, AnotherCompanysPartyIsNeverAnswered) {
  createCompany("Other Company", "vijay", "secret-2");
  const auto other = bearer(loginToken(2, "vijay", "secret-2"));
  // The ledger is created with company 2's own token and an opening debit balance of 98765 rupees.
  const auto created = call("POST", "/api/ledgers",
                            {{"company_id", 2}, {"ledger_name", "Zorawar Traders"}, {"group_name", "Sundry Debtors"},
                             {"opening_balance", 98765}, {"balance_type", "Dr"}},
                            &other);
  ASSERT_EQ(created["success"], true) << created.dump();
  // Company 1's token, with company 2 named in the body.
  const auto answer = ask("Zorawar Traders ka balance", nullptr, 2);
  // Neither figures nor answer text may carry company 2's data; the formatted amount "98,765" must
  // not appear anywhere in the text.
  EXPECT_EQ(answer["figures"], json::object()) << answer.dump();
  EXPECT_EQ(answer["answer"].get<std::string>().find("98,765"), std::string::npos) << answer.dump();
  EXPECT_NE(answer["answer"].get<std::string>().find("could not find"), std::string::npos) << answer.dump();
  // Company 2's own token sees it.
  const auto own = ask("Zorawar Traders ka balance", &other, 2);
  // 98765 rupees × 100 = 9876500 paise, seen once the matching token is used.
  EXPECT_EQ(paise(own["figures"]["closing_balance"]), 9876500) << own.dump();
}

TEST_F(ToolsApi, RestockPredictsRunOutAndSuggestsByTheFormula) {
  const auto answer = call("POST", "/api/smart/inventory-predictor", {{"company_id", 1}});
  ASSERT_EQ(answer["success"], true) << answer.dump();
  // Sugar is the only item, so exactly one line is expected.
  ASSERT_EQ(answer["raw_data"].size(), 1u) << answer.dump();
  const auto& line = answer["raw_data"][0];
  // The window and cover lengths are read from the response, so the expected values below follow
  // whatever the server uses.
  const int window = answer["data"]["window_days"], cover = answer["data"]["cover_days"];
  EXPECT_EQ(line["item_name"], "Sugar");
  EXPECT_EQ(line["current_stock"], 20);
  EXPECT_EQ(line["sold_in_window"], 60);
  EXPECT_EQ(line["on_order"], 4);
  // 60 kg over the window: stock of 20 lasts 20 / (60 / window) days.
  const int days_left = static_cast<int>(std::floor(20.0 / (60.0 / window)));
  EXPECT_EQ(line["days_left"], days_left);
  // The run-out date lies days_left days ahead, hence the negative argument.
  EXPECT_EQ(line["run_out_date"], localDay(-days_left));
  // The suggestion covers cover days at the window's daily rate, less stock in hand and on order,
  // rounded up. With a 30-day window and 30-day cover: 2 × 30 − 20 − 4 = 36 kg.
  const double suggested = std::ceil(60.0 / window * cover - 20 - 4);
  EXPECT_EQ(line["suggested_qty"], suggested);
  EXPECT_EQ(line["supplier"], "Gupta Wholesale");
  // The last purchase rate comes from the 40-rupee purchase.
  EXPECT_EQ(line["last_rate"], 40);
  const auto& grouped = answer["grouped_orders"]["Gupta Wholesale"];
  ASSERT_EQ(grouped.size(), 1u);
  EXPECT_EQ(grouped[0]["suggested_qty"], suggested);
  EXPECT_EQ(grouped[0]["unit"], line["unit"]);
  // The estimated cost is the suggested quantity at the last rate of 40 rupees, i.e. 4000 paise
  // per kg.
  EXPECT_EQ(paise(answer["total_estimated_cost"]), std::llround(suggested * 4000));
}

}  // namespace
// The assistant shows a Staff user only what the matching report would:
// a sales clerk sees today's sales but not the GST position or the stock.
TEST_F(ToolsApi, StaffAreAnsweredOnlyFromReportsTheyMayOpen) {
  // The clerk is a Staff user whose only screen is the day book report.
  ASSERT_EQ(call("POST", "/api/users",
                 {{"company_id", 1}, {"username", "clerk"}, {"password", "pw-1"}, {"role", "Staff"},
                  {"permissions", {{"canAdd", true}, {"screens", {"DaybookReport"}}}}})["success"],
            true);
  const auto clerk = bearer(loginToken(1, "clerk", "pw-1"));
  // Each case pairs a question with whether the clerk may be answered: only sales, which the day
  // book shows.
  const struct {
    std::string question;
    bool answered;
  } cases[] = {
      {"aaj ki sale kitni hui", true},
      {"GST payable this month", false},
      {"kaunsa maal khatam ho raha hai", false},
      {"overdue bills", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const auto answer = ask(c.question, &clerk);
    // An intent of "refused" is what marks a question as not answered.
    EXPECT_EQ(answer["intent"] != "refused", c.answered) << answer.dump();
    if (!c.answered) {
      // A refusal must carry no figures at all.
      EXPECT_EQ(answer["figures"], json::object()) << answer.dump();
    }
  }
  // The restock predictor refuses the clerk outright, even with an empty body.
  const auto restock = call("POST", "/api/smart/inventory-predictor", json::object(), &clerk);
  EXPECT_EQ(restock["success"], false) << restock.dump();
}

}  // namespace api_test
