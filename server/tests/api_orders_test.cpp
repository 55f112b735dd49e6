// Orders and estimates through the real server: status from the quantities
// invoiced against each order line, reopening by cancel and delete, the
// links from a quotation to an order and an invoice, the totals of the
// shared case file, and refusals that write nothing.

#include <fstream>

#include "api_masters_support.hpp"
#include "store/sqlite.hpp"

namespace api_test {
namespace {

using nlohmann::json;
using tavrello::store::Database;
using tavrello::store::OpenMode;

// Fixture that adds two buyers in different states and two items on top of the masters fixture,
// plus builders for order, quotation and invoice bodies. It also has a reader that counts rows in
// the company database directly.
class OrdersApiTest : public MastersApiTest {
 protected:
  void SetUp() override {
    MastersApiTest::SetUp();
    // The ids are kept so bodies and paths can name the buyers. The other item, Gadget, is created
    // without keeping its id.
    buyer_ = createLedger({{"ledger_name", "Local Buyer"}, {"group_name", "Sundry Debtors"}, {"state", "Madhya Pradesh"}});
    other_buyer_ = createLedger({{"ledger_name", "Gujarat Buyer"}, {"group_name", "Sundry Debtors"}, {"state", "Gujarat"}});
    item_ = createItem({{"item_name", "Widget"}, {"gst_rate", 18}, {"opening_value", 100}});
    createItem({{"item_name", "Gadget"}, {"gst_rate", 5}});
  }

  static json line(std::int64_t item_id, const json& qty, const json& rate, const json& gst) {
    // The line carries the item id as text and blank names and sizes. The GST rate goes under both
    // taxRate and tax_percent.
    return {{"item_id", std::to_string(item_id)}, {"item_name", ""}, {"size", ""}, {"qty", qty}, {"rate", rate},
            {"taxRate", gst}, {"tax_percent", gst}, {"item_size", ""}};
  }

  json order(const std::string& number, const json& items, const json& overrides = json::object()) {
    json body = {{"company_id", 1},          {"order_type", "Sales Order"},
                 {"order_date", "2025-05-10"}, {"order_no", number},
                 {"ledger_id", std::to_string(buyer_)}, {"items", items},
                 {"narration", "deliver by Friday"}};
    // update replaces only the keys given, e.g. an order_type of Purchase Order or a different
    // ledger_id.
    body.update(overrides);
    return body;
  }

  json quotation(const std::string& number, const json& items) {
    // The date, notes and narration are fixed; only the number and lines change between
    // quotations.
    return {{"company_id", 1},           {"estimate_type", "Quotation"}, {"estimate_date", "2025-05-02"},
            {"estimate_no", number},     {"ledger_id", std::to_string(buyer_)}, {"items", items},
            {"notes", "Generated against Ref: "}, {"narration", "valid 15 days"}};
  }

  // A sales invoice of `qty` Widgets at 100 + 18 %, fulfilling order line
  // `order_line_id` when given.
  json invoiceBody(double qty, const json& order_line_id, const json& overrides = json::object()) {
    // Each Widget is 100 plus 18 percent, so total_amount is qty times 118, e.g. 6 gives 708.
    json item = {{"item_name", "Widget"}, {"qty", qty}, {"unit", "Nos"}, {"rate", 100}, {"tax_percent", 18},
                 {"discount_percent", 0}};
    // With no order line the key is left out, not sent as null.
    if (!order_line_id.is_null()) item["order_line_id"] = order_line_id;
    json body = {{"company_id", 1},        {"hub_id", 1},       {"vch_type", "Sales"},
                 {"vch_no", ""},           {"party_name", "Local Buyer"}, {"ledger_id", buyer_},
                 {"total_amount", qty * 118}, {"voucher_date", "2025-05-12"}, {"items", json::array({item})},
                 {"narration", ""},        {"edit_vch_no", nullptr}};
    body.update(overrides);
    return body;
  }

  json printOf(const std::string& number, const std::string& type = "Sales Order") {
    // Only two types are mapped: any type other than Sales Order asks for a purchase order. The
    // space is sent as %20.
    return call("GET", "/api/orders/print/" + number + "?type=" + (type == "Sales Order" ? "Sales%20Order" : "Purchase%20Order"));
  }

  // Gives an empty string when the printed header has no status.
  std::string statusOf(const std::string& number) { return printOf(number)["invoice"].value("status", ""); }

  std::int64_t scalar(const std::string& sql) {
    // Reads company 1's own file read-only, opening it afresh on each call, so the count reflects
    // what the server has written.
    auto db = Database::open(data_dir_ / "Company_1.db", OpenMode::ReadOnly);
    auto query = db.prepare(sql);
    // The first column of the first row, or -1 when the query returns no row.
    return query.step() ? query.columnInt64(0) : -1;
  }

  // Zero until SetUp stores the created ids.
  std::int64_t buyer_ = 0, other_buyer_ = 0, item_ = 0;
};

TEST_F(OrdersApiTest, StatusFollowsTheQuantityInvoicedAndCancellingReopensIt) {
  // One line of 10 Widgets, so the quantities below are counted against 10.
  ASSERT_EQ(call("POST", "/api/orders", order("SO/001", json::array({line(item_, 10, 100, 18)})))["success"], true);
  EXPECT_EQ(statusOf("SO/001"), "Pending");
  const auto order_line = printOf("SO/001")["items"][0]["order_line_id"];
  // The invoices name this id to fulfil the line, so it must be an integer.
  ASSERT_TRUE(order_line.is_number_integer());

  const auto first = call("POST", "/api/vouchers/sales", invoiceBody(6, order_line));
  ASSERT_EQ(first["success"], true) << first.dump();
  // After 6 of 10 the order is Partly Invoiced, and the pending list shows the 4 still open.
  EXPECT_EQ(statusOf("SO/001"), "Partly Invoiced");
  auto pending = call("GET", "/api/orders/pending/Sales%20Order/" + std::to_string(buyer_));
  ASSERT_EQ(pending["data"].size(), 1u);
  EXPECT_EQ(pending["data"][0]["order_no"], "SO/001");
  EXPECT_EQ(pending["data"][0]["items"][0]["open_qty"], 4.0);

  const auto second = call("POST", "/api/vouchers/sales", invoiceBody(4, order_line));
  ASSERT_EQ(second["success"], true) << second.dump();
  // 6 plus 4 covers all 10, so the order is Completed and leaves the pending list.
  EXPECT_EQ(statusOf("SO/001"), "Completed");
  EXPECT_TRUE(call("GET", "/api/orders/pending/Sales%20Order/" + std::to_string(buyer_))["data"].empty());

  // A completed order is not deleted: its invoices refer to it.
  const auto refused = call("DELETE", "/api/orders/SO/001?type=Sales%20Order");
  EXPECT_EQ(refused["success"], false);
  EXPECT_NE(refused["message"].get<std::string>().find("invoiced"), std::string::npos) << refused.dump();
  // The order is still the only row in trade_documents after the refused delete.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM trade_documents"), 1);

  // Cancelling the second invoice reopens its 4.
  const auto cancelled = call("POST", "/api/vouchers/cancel",
                              {{"vch_no", second["vch_no"]}, {"vch_type", "Sales"}, {"company_id", 1}});
  ASSERT_EQ(cancelled["success"], true) << cancelled.dump();
  EXPECT_EQ(statusOf("SO/001"), "Partly Invoiced");
  pending = call("GET", "/api/orders/pending/Sales%20Order/" + std::to_string(buyer_));
  ASSERT_EQ(pending["data"].size(), 1u);
  // Only the 6 of the first invoice still count, leaving 4 open.
  EXPECT_EQ(pending["data"][0]["items"][0]["open_qty"], 4.0);

  // Deleting the first reopens its 6 as well.
  const auto deleted = call("DELETE", "/api/vouchers/" + first["unique_id"].get<std::string>() + "?type=Sales&company_id=1");
  ASSERT_EQ(deleted["success"], true) << deleted.dump();
  // With neither invoice counting, all 10 are open again.
  EXPECT_EQ(printOf("SO/001")["items"][0]["open_qty"], 10.0);
  EXPECT_EQ(statusOf("SO/001"), "Pending");
}

TEST_F(OrdersApiTest, AnAlteredInvoiceKeepsTheOrderLineItFulfils) {
  ASSERT_EQ(call("POST", "/api/orders", order("SO/002", json::array({line(item_, 10, 100, 18)})))["success"], true);
  const auto order_line = printOf("SO/002")["items"][0]["order_line_id"];
  const auto saved = call("POST", "/api/vouchers/sales", invoiceBody(6, order_line));
  ASSERT_EQ(saved["success"], true) << saved.dump();
  const auto loaded = call("GET", "/api/vouchers/" + saved["unique_id"].get<std::string>() + "?type=Sales&company_id=1");
  // A saved invoice loads with the order line it fulfils.
  EXPECT_EQ(loaded["data"]["items"][0]["order_line_id"], order_line);

  // Alter to 10 as the screen sends it back: the line still names the order line.
  const auto altered = call("POST", "/api/vouchers/sales",
                            invoiceBody(10, order_line, {{"edit_vch_no", saved["unique_id"]}}));
  ASSERT_EQ(altered["success"], true) << altered.dump();
  EXPECT_EQ(statusOf("SO/002"), "Completed");
}

TEST_F(OrdersApiTest, InvoiceLinksThatDoNotFitAreRefusedWithNothingWritten) {
  ASSERT_EQ(call("POST", "/api/orders", order("SO/003", json::array({line(item_, 5, 100, 18)})))["success"], true);
  const auto order_line = printOf("SO/003")["items"][0]["order_line_id"].get<std::int64_t>();
  // The voucher count before the refused saves, compared once they are all done.
  const std::int64_t before = scalar("SELECT COUNT(*) FROM vouchers");
  struct Case {
    const char* name;
    json body;
  };
  const std::vector<Case> cases = {
      {"an order line that does not exist", invoiceBody(1, order_line + 99)},
      {"another party's order", invoiceBody(1, order_line, {{"party_name", "Gujarat Buyer"}, {"ledger_id", other_buyer_}})},
      {"a purchase drawing on a sales order",
       invoiceBody(1, order_line, {{"vch_type", "Purchase"}, {"party_name", "Local Buyer"}})},
      {"a quotation that does not exist", invoiceBody(1, nullptr, {{"quotation_no", "Q/404"}})},
  };
  for (const auto& c : cases) {
    const auto answer = call("POST", "/api/vouchers/sales", c.body);
    EXPECT_EQ(answer["success"], false) << c.name << ": " << answer.dump();
  }
  // Equal counts, and no fulfilment rows at all, show that each refused invoice wrote neither the
  // voucher nor its link.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers"), before);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM order_fulfilments"), 0);
}

TEST_F(OrdersApiTest, AQuotationBecomesAnOrderThenAnInvoiceKeepingItsLinks) {
  ASSERT_EQ(call("POST", "/api/estimates", quotation("Q/001", json::array({line(item_, 3, 100, 18)})))["success"], true);
  auto single = call("GET", "/api/estimates/single/Q/001?type=Quotation");
  ASSERT_EQ(single["success"], true) << single.dump();
  // A quotation no order or invoice is made from yet reads Open, and its notes come back as sent.
  EXPECT_EQ(single["data"]["status"], "Open");
  EXPECT_EQ(single["data"]["notes"], "Generated against Ref: ");

  const auto made = call("POST", "/api/orders", order("SO/010", json::array({line(item_, 3, 100, 18)}),
                                                      {{"quotation_no", "Q/001"}}));
  ASSERT_EQ(made["success"], true) << made.dump();
  const auto order_print = printOf("SO/010");
  EXPECT_EQ(order_print["invoice"]["quotation_no"], "Q/001");
  single = call("GET", "/api/estimates/single/Q/001?type=Quotation");
  EXPECT_EQ(single["data"]["status"], "Converted");
  // converted_to lists each document made from the quotation as its type and number.
  EXPECT_EQ(single["data"]["converted_to"], json::array({"Sales Order SO/010"}));

  const auto invoice = call("POST", "/api/vouchers/sales", invoiceBody(3, order_print["items"][0]["order_line_id"]));
  ASSERT_EQ(invoice["success"], true) << invoice.dump();
  EXPECT_EQ(statusOf("SO/010"), "Completed");

  // A second quotation goes straight to an invoice.
  ASSERT_EQ(call("POST", "/api/estimates", quotation("Q/002", json::array({line(item_, 1, 100, 18)})))["success"], true);
  // No order line, only quotation_no: the quotation is converted by the invoice itself.
  const auto direct = call("POST", "/api/vouchers/sales", invoiceBody(1, nullptr, {{"quotation_no", "Q/002"}}));
  ASSERT_EQ(direct["success"], true) << direct.dump();
  single = call("GET", "/api/estimates/single/Q/002?type=Quotation");
  // The invoice's entry reads Sales and then the number the server gave it.
  EXPECT_EQ(single["data"]["converted_to"], json::array({"Sales " + direct["vch_no"].get<std::string>()}));
  const auto loaded = call("GET", "/api/vouchers/" + direct["unique_id"].get<std::string>() + "?type=Sales&company_id=1");
  EXPECT_EQ(loaded["data"]["quotation_no"], "Q/002");

  // Converted quotations stay: what was made from them refers to them.
  for (const char* number : {"Q/001", "Q/002"}) {
    const auto refused = call("DELETE", std::string("/api/estimates/") + number + "?type=Quotation");
    EXPECT_EQ(refused["success"], false) << refused.dump();
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM trade_documents WHERE kind = 'estimate'"), 2);
}

TEST_F(OrdersApiTest, OrdersAndEstimatesChangeNoBalanceAndNoStock) {
  ASSERT_EQ(call("POST", "/api/orders", order("SO/020", json::array({line(item_, 4, 100, 18)})))["success"], true);
  ASSERT_EQ(call("POST", "/api/orders",
                 order("PO/020", json::array({line(item_, 4, 80, 18)}), {{"order_type", "Purchase Order"}}))["success"],
            true);
  ASSERT_EQ(call("POST", "/api/estimates", quotation("Q/020", json::array({line(item_, 2, 100, 18)})))["success"], true);
  json proforma = quotation("PF/020", json::array({line(item_, 2, 100, 18)}));
  proforma["estimate_type"] = "Proforma Invoice";
  ASSERT_EQ(call("POST", "/api/estimates", proforma)["success"], true);

  // None of the four documents wrote a voucher, a posting or a day total.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vouchers"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM postings"), 0);
  // Only stock movements tied to a voucher are counted, so rows without a voucher do not affect
  // this check.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM stock_movements WHERE voucher_id IS NOT NULL"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger_day_totals"), 0);
  // Each is in the edit log like any voucher.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM edit_log WHERE entity IN ('order', 'estimate') AND action = 'create'"), 4);

  // The register lists them with party, items and status.
  const auto orders = list("/api/orders/all/1");
  ASSERT_EQ(orders.size(), 2u);
  // The register lists orders in the order they were created: the sales order first, then the
  // purchase order.
  EXPECT_EQ(orders[0]["order_type"], "Sales Order");
  EXPECT_EQ(orders[0]["party_name"], "Local Buyer");
  EXPECT_EQ(orders[0]["items"][0]["item_name"], "Widget");
  EXPECT_EQ(orders[0]["status"], "Pending");
  EXPECT_EQ(orders[1]["order_type"], "Purchase Order");
  const auto estimates = list("/api/estimates/all/1");
  ASSERT_EQ(estimates.size(), 2u);
  EXPECT_EQ(estimates[1]["estimate_type"], "Proforma Invoice");
}

TEST_F(OrdersApiTest, NumbersFollowTheTypeSeriesAndRepeatsAreRefused) {
  // An empty order_no lets the server give the number, returned as doc_no.
  const auto first = call("POST", "/api/orders", order("", json::array({line(item_, 1, 100, 18)})));
  ASSERT_EQ(first["success"], true) << first.dump();
  const auto proposed = call("GET", "/api/vouchers/next-number?vch_type=Sales%20Order&company_id=1&date=2025-05-10");
  ASSERT_EQ(proposed["success"], true) << proposed.dump();
  // Once a number is used, the next one proposed for the type differs from it.
  EXPECT_NE(proposed["next_vch_no"], first["doc_no"]);
  const auto second = call("POST", "/api/orders", order("", json::array({line(item_, 1, 100, 18)})));
  ASSERT_EQ(second["success"], true) << second.dump();
  // The next order without a number takes the number that was proposed.
  EXPECT_EQ(second["doc_no"], proposed["next_vch_no"]);
  const auto repeated = call("POST", "/api/orders", order(first["doc_no"], json::array({line(item_, 1, 100, 18)})));
  EXPECT_EQ(repeated["success"], false);
  // The repeated number wrote nothing: only the first two orders exist.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM trade_documents"), 2);
}

TEST_F(OrdersApiTest, MalformedBodiesAreRefusedWithNothingWritten) {
  // Rent is under Indirect Expenses, so it serves below as a party that is neither a debtor nor a
  // creditor.
  createLedger({{"ledger_name", "Rent"}, {"group_name", "Indirect Expenses"}});
  ASSERT_EQ(call("POST", "/api/orders", order("SO/100", json::array({line(item_, 1, 100, 18)})))["success"], true);
  // Taken after the setup writes, so any byte a refused call writes in the data folder shows up in
  // the comparison.
  const auto before = folderFingerprint(data_dir_);
  struct Case {
    const char* name;
    std::string method;
    std::string path;
    json body;
  };
  const json good = json::array({line(item_, 1, 100, 18)});
  const std::vector<Case> cases = {
      {"not an object", "POST", "/api/orders", json::array({1, 2})},
      {"no document type", "POST", "/api/orders", order("SO/101", good, {{"order_type", ""}})},
      {"an estimate type on the orders call", "POST", "/api/orders", order("SO/101", good, {{"order_type", "Quotation"}})},
      {"an unknown party", "POST", "/api/orders", order("SO/101", good, {{"ledger_id", "Nobody"}})},
      {"no party", "POST", "/api/orders", order("SO/101", good, {{"ledger_id", ""}})},
      {"a party that is no debtor or creditor", "POST", "/api/orders", order("SO/101", good, {{"ledger_id", "Rent"}})},
      {"an unknown item", "POST", "/api/orders",
       order("SO/101", json::array({{{"item_name", "Nothing"}, {"qty", 1}, {"rate", 1}}}))},
      {"an unknown item id", "POST", "/api/orders", order("SO/101", json::array({line(item_ + 50, 1, 1, 0)}))},
      {"a zero quantity", "POST", "/api/orders", order("SO/101", json::array({line(item_, 0, 100, 18)}))},
      {"a negative quantity", "POST", "/api/orders", order("SO/101", json::array({line(item_, -2, 100, 18)}))},
      {"a quantity that is not a number", "POST", "/api/orders", order("SO/101", json::array({line(item_, "ten", 100, 18)}))},
      {"a GST rate above 100", "POST", "/api/orders", order("SO/101", json::array({line(item_, 1, 100, 180)}))},
      {"items not a list", "POST", "/api/orders", order("SO/101", json{{"qty", 1}})},
      {"a bad date", "POST", "/api/orders", order("SO/101", good, {{"order_date", "10/05/2025"}})},
      {"a duplicate number", "POST", "/api/orders", order("so/100", good)},
      {"a total far from the lines", "POST", "/api/orders", order("SO/101", good, {{"total_amount", 500}})},
      {"a quotation that does not exist", "POST", "/api/orders", order("SO/101", good, {{"quotation_no", "Q/none"}})},
      {"altering an order that does not exist", "PUT", "/api/orders/SO/999?type=Sales%20Order", order("SO/999", good)},
      {"deleting an order that does not exist", "DELETE", "/api/orders/SO/999?type=Sales%20Order", nullptr},
      {"an estimate with a zero quantity", "POST", "/api/estimates", quotation("Q/1", json::array({line(item_, 0, 1, 0)}))},
  };
  for (const auto& c : cases) {
    const auto answer = call(c.method, c.path, c.body);
    EXPECT_EQ(answer["success"], false) << c.name << ": " << answer.dump();
    // Each refusal must also say why, with a non-empty message.
    EXPECT_FALSE(answer["message"].get<std::string>().empty()) << c.name;
  }
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

TEST_F(OrdersApiTest, LockedDatesRefuseOrdersLikeVouchers) {
  ASSERT_EQ(call("POST", "/api/orders", order("SO/200", json::array({line(item_, 1, 100, 18)})))["success"], true);
  // Locks every date up to 31 May 2025, which covers the order dates the order builder gives.
  const auto locked = call("POST", "/api/settings/lock", {{"company_id", 1}, {"lock_date", "2025-05-31"}});
  ASSERT_EQ(locked["success"], true) << locked.dump();
  // Both creating an order and deleting one dated inside the locked period are refused.
  EXPECT_EQ(call("POST", "/api/orders", order("SO/201", json::array({line(item_, 1, 100, 18)})))["success"], false);
  EXPECT_EQ(call("DELETE", "/api/orders/SO/200?type=Sales%20Order")["success"], false);
  // A date after the lock is accepted.
  EXPECT_EQ(call("POST", "/api/orders",
                 order("SO/202", json::array({line(item_, 1, 100, 18)}), {{"order_date", "2025-06-02"}}))["success"],
            true);
}

TEST_F(OrdersApiTest, AClosedOrderLeavesThePendingListAndReopeningBringsItBack) {
  ASSERT_EQ(call("POST", "/api/orders", order("SO/400", json::array({line(item_, 10, 100, 18)})))["success"], true);
  const auto order_line = printOf("SO/400")["items"][0]["order_line_id"];
  // Invoicing 6 of 10 leaves the order partly open and on the pending list.
  ASSERT_EQ(call("POST", "/api/vouchers/sales", invoiceBody(6, order_line))["success"], true);
  // Asks again on each call, so each check sees the list as it is at that moment.
  const auto pendingNow = [&] { return call("GET", "/api/orders/pending/Sales%20Order/" + std::to_string(buyer_))["data"]; };
  ASSERT_EQ(pendingNow().size(), 1u);
  const auto before = printOf("SO/400");
  // The alter count before closing; closing must add exactly one entry.
  const std::int64_t logged = scalar("SELECT COUNT(*) FROM edit_log WHERE entity = 'order' AND action = 'alter'");

  // Closing marks the order Cancelled and takes it off the pending list, but keeps its quantities
  // and every other header field.
  const auto closed = call("POST", "/api/orders/close/SO/400?type=Sales%20Order", {{"company_id", 1}, {"closed", true}});
  ASSERT_EQ(closed["success"], true) << closed.dump();
  EXPECT_TRUE(pendingNow().empty());
  auto after = printOf("SO/400");
  EXPECT_EQ(after["invoice"]["status"], "Cancelled");
  EXPECT_EQ(after["invoice"]["closed"], true);
  // The 6 invoiced and 4 open are unchanged by closing.
  EXPECT_EQ(after["items"], before["items"]);  // invoiced 6, open 4: the quantities stay
  json header_after = after["invoice"], header_before = before["invoice"];
  // Only status and closed may differ, so both are removed from copies of the two headers before
  // comparing them.
  for (auto* header : {&header_after, &header_before}) {
    header->erase("status");
    header->erase("closed");
  }
  EXPECT_EQ(header_after, header_before);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM edit_log WHERE entity = 'order' AND action = 'alter'"), logged + 1);
  const auto listed = call("GET", "/api/orders/all/1")["data"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["status"], "Cancelled");

  // This body has no company_id, and the reopen still succeeds.
  const auto reopened = call("POST", "/api/orders/close/SO/400?type=Sales%20Order", {{"closed", false}});
  ASSERT_EQ(reopened["success"], true) << reopened.dump();
  const auto pending = pendingNow();
  ASSERT_EQ(pending.size(), 1u);
  // Reopening brings back the same 4 open, and the status again follows the quantities.
  EXPECT_EQ(pending[0]["items"][0]["open_qty"], 4.0);
  EXPECT_EQ(statusOf("SO/400"), "Partly Invoiced");

  // Staff without the edit right (the screen is theirs).
  ASSERT_EQ(call("POST", "/api/users",
                 {{"company_id", 1}, {"username", "clerk"}, {"password", "secret-2"}, {"role", "Staff"},
                  {"permissions", {{"canAdd", true}, {"canEdit", false}, {"screens", {"Sales"}}}}})["success"],
            true);
  const auto clerk = bearer(loginToken(1, "clerk", "secret-2"));
  // Taken after the clerk is created, so only the refused close is compared.
  const auto clerk_fingerprint = folderFingerprint(data_dir_);
  EXPECT_EQ(call("POST", "/api/orders/close/SO/400?type=Sales%20Order", {{"closed", true}}, &clerk)["success"], false);
  EXPECT_EQ(folderFingerprint(data_dir_), clerk_fingerprint);

  // Refusals change nothing: a locked date, a body without the flag, the
  // state it already has, an unknown order.
  ASSERT_EQ(call("POST", "/api/settings/lock", {{"company_id", 1}, {"lock_date", "2025-05-31"}})["success"], true);
  // The snapshot follows the lock, so only the refused calls below are compared.
  const auto untouched = folderFingerprint(data_dir_);
  const struct {
    const char* name;
    const char* path;
    json body;
  } refusals[] = {
      {"locked date", "/api/orders/close/SO/400?type=Sales%20Order", {{"closed", true}}},
      {"no flag", "/api/orders/close/SO/400?type=Sales%20Order", json::object()},
      {"flag as text", "/api/orders/close/SO/400?type=Sales%20Order", {{"closed", "yes"}}},
      {"already open", "/api/orders/close/SO/400?type=Sales%20Order", {{"closed", false}}},
      {"unknown order", "/api/orders/close/SO/999?type=Sales%20Order", {{"closed", true}}},
  };
  for (const auto& c : refusals) {
    const auto answer = call("POST", c.path, c.body);
    EXPECT_EQ(answer["success"], false) << c.name << ": " << answer.dump();
    EXPECT_FALSE(answer["message"].get<std::string>().empty()) << c.name;
  }
  EXPECT_EQ(folderFingerprint(data_dir_), untouched);
  EXPECT_EQ(statusOf("SO/400"), "Partly Invoiced");
}

TEST_F(OrdersApiTest, ACompletedOrderIsNotClosed) {
  ASSERT_EQ(call("POST", "/api/orders", order("SO/401", json::array({line(item_, 2, 100, 18)})))["success"], true);
  const auto order_line = printOf("SO/401")["items"][0]["order_line_id"];
  // Both units are invoiced, so the order is Completed and closing it is refused.
  ASSERT_EQ(call("POST", "/api/vouchers/sales", invoiceBody(2, order_line))["success"], true);
  const auto refused = call("POST", "/api/orders/close/SO/401?type=Sales%20Order", {{"closed", true}});
  EXPECT_EQ(refused["success"], false) << refused.dump();
  EXPECT_EQ(statusOf("SO/401"), "Completed");
}

TEST_F(OrdersApiTest, TotalsOfTheSharedCasesAreSavedToThePaisa) {
  // The cases come from a JSON file in the test data folder, read through its cases array.
  std::ifstream file(TAVRELLO_TESTDATA_DIR "/order_totals.json");
  ASSERT_TRUE(file.good());
  const auto cases = json::parse(file)["cases"];
  int number = 0;
  for (const auto& c : cases) {
    json items = json::array();
    // Every line uses Widget; only quantity, rate and GST come from the case.
    for (const auto& item : c["items"]) items.push_back(line(item_, item["qty"], item["rate"], item["gst"]));
    // Orders are numbered T/1, T/2 and so on, one per case.
    const std::string no = "T/" + std::to_string(++number);
    // The local flag picks the buyer in Madhya Pradesh, otherwise the one in Gujarat; the CGST and
    // IGST checks depend on that choice.
    const auto party = c["local"].get<bool>() ? buyer_ : other_buyer_;
    // The expected figures are in hundredths of a rupee, so 11800 becomes 118.
    const double total = c["expect"]["rounded_total"].get<double>() / 100;
    const auto saved = call("POST", "/api/orders",
                            order(no, items, {{"ledger_id", std::to_string(party)}, {"total_amount", total}}));
    ASSERT_EQ(saved["success"], true) << c["name"] << ": " << saved.dump();
    const auto printed = printOf(no)["invoice"];
    // The printed figures must equal the divided numbers exactly, with no tolerance.
    EXPECT_EQ(printed["total_amount"], total) << c["name"];
    EXPECT_EQ(printed["taxable_amount"], c["expect"]["taxable"].get<double>() / 100) << c["name"];
    EXPECT_EQ(printed["cgst_amount"], c["expect"]["cgst"].get<double>() / 100) << c["name"];
    EXPECT_EQ(printed["igst_amount"], c["expect"]["igst"].get<double>() / 100) << c["name"];
  }
}

// Staff rights as for vouchers: the add, edit and delete rights, and a screen
// that offers the document (its own, or the sales or purchase grant).
TEST_F(OrdersApiTest, StaffNeedTheRightAndAScreenThatOffersTheDocument) {
  const struct {
    const char* user;
    bool can_add;
    const char* screen;
    const char* type;
    bool allowed;
  } cases[] = {
      {"seller", true, "Sales", "Sales Order", true},
      {"orderer", true, "SalesOrder", "Sales Order", true},
      {"buyer", true, "Purchase", "Purchase Order", true},
      {"buyer2", true, "Sales", "Purchase Order", false},
      {"viewer", false, "Sales", "Sales Order", false},
  };
  int number = 0;
  for (const auto& c : cases) {
    const auto made = call("POST", "/api/users",
                           {{"company_id", 1}, {"username", c.user}, {"password", "secret-2"}, {"role", "Staff"},
                            {"permissions", {{"canAdd", c.can_add}, {"canEdit", true}, {"screens", {c.screen}}}}});
    ASSERT_EQ(made["success"], true) << made.dump();
    const auto staff = bearer(loginToken(1, c.user, "secret-2"));
    const auto answer = call("POST", "/api/orders",
                             order("ST/" + std::to_string(++number), json::array({line(item_, 1, 100, 18)}),
                                   {{"order_type", c.type}}),
                             &staff);
    // The order goes in under each staff user's own token.
    EXPECT_EQ(answer["success"], c.allowed) << c.user << ": " << answer.dump();
  }
  // Only the three allowed cases wrote an order.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM trade_documents"), 3);
}

TEST_F(OrdersApiTest, MastersAnOrderNamesAreNotDeleted) {
  ASSERT_EQ(call("POST", "/api/orders", order("SO/300", json::array({line(item_, 1, 100, 18)})))["success"], true);
  // The ledger and item delete refusals give the order as the reason.
  const auto item = call("DELETE", "/api/items/" + std::to_string(item_) + "?company_id=1");
  EXPECT_EQ(item["success"], false) << item.dump();
  EXPECT_NE(item["message"].get<std::string>().find("orders or quotations"), std::string::npos) << item.dump();
  const auto party = call("DELETE", "/api/ledgers/" + std::to_string(buyer_) + "?company_id=1");
  EXPECT_EQ(party["success"], false) << party.dump();
  EXPECT_NE(party["message"].get<std::string>().find("orders or quotations"), std::string::npos) << party.dump();
  // The order still prints with its item after the refused deletes.
  EXPECT_EQ(printOf("SO/300")["items"][0]["item_name"], "Widget");
}

}  // namespace
}  // namespace api_test
