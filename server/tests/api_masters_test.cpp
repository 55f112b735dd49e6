// Ledger groups, ledgers, item groups, items and voucher types through the
// real server: create, alter, list, delete, and what is refused.

#include "api_masters_support.hpp"

using namespace api_test;
using nlohmann::json;

using Masters = MastersApiTest;

// The name goes in with blanks around it and a balance as text. The test expects the name trimmed,
// the balance as a number, addresses sent as JSON text listed as a list, and an unknown field
// kept.
TEST_F(Masters, LedgerLifecycleKeepsUnknownFieldsAndAnswersBothBalances) {
  const auto id = createLedger({{"ledger_name", "  Gupta Traders "},
                                {"group_name", "Sundry Debtors"},
                                {"opening_balance", "2500.50"},
                                {"balance_type", "Cr"},
                                {"gstin", "23AAPFU0939F1Z3"},
                                {"shipping_addresses", R"([{"title":"Address 1","gstin":"27AAPFU0939F1ZV"}])"},
                                {"bill_wise_details", json::array({{{"ref_no", "B-7"}, {"amount", 2500.5}}})},
                                {"future_field", {{"nested", true}}}});
  // ASSERT stops here, since every later step uses this id.
  ASSERT_GT(id, 0);
  // The lookup uses the trimmed name, so it finds the record only if the server removed the
  // blanks.
  auto ledger = named(list("/api/ledgers/all/1"), "ledger_name", "Gupta Traders");
  ASSERT_TRUE(ledger.is_object());
  EXPECT_EQ(ledger["group_name"], "Sundry Debtors");
  // The list answer carries the opening side twice, as base_balance/base_type and as
  // opening_balance/balance_type, and both must agree.
  EXPECT_EQ(ledger["base_balance"], 2500.5);
  EXPECT_EQ(ledger["base_type"], "Cr");
  EXPECT_EQ(ledger["opening_balance"], 2500.5);
  EXPECT_EQ(ledger["balance_type"], "Cr");
  EXPECT_EQ(ledger["future_field"], json({{"nested", true}}));
  EXPECT_EQ(ledger["shipping_addresses"][0]["gstin"], "27AAPFU0939F1ZV");  // text in, list out
  EXPECT_EQ(ledger["bill_wise_details"][0]["ref_no"], "B-7");

  // The screen sends back every field as read, with its changes.
  ledger["ledger_name"] = "Gupta Traders Indore";
  // The whole record read back is sent, future_field included, so the reread after the alter shows
  // unknown fields surviving a round trip.
  ledger["opening_balance"] = 100;
  ledger["balance_type"] = "Dr";
  const auto altered = call("PUT", "/api/ledgers/" + std::to_string(id), ledger);
  ASSERT_EQ(altered["success"], true) << altered.dump();
  const auto reread = named(list("/api/ledgers/all/1"), "ledger_name", "Gupta Traders Indore");
  // The number 100 and side Dr sent in the alter must come back under the base_ names too.
  EXPECT_EQ(reread["base_balance"], 100);
  EXPECT_EQ(reread["base_type"], "Dr");
  EXPECT_EQ(reread["future_field"], json({{"nested", true}}));
  // The alter body carried the bill-wise details as read, so they must come back unchanged.
  EXPECT_EQ(reread["bill_wise_details"], ledger["bill_wise_details"]);

  EXPECT_EQ(call("DELETE", "/api/ledgers/" + std::to_string(id) + "?company_id=1")["success"], true);
  EXPECT_TRUE(named(list("/api/ledgers/all/1"), "ledger_name", "Gupta Traders Indore").is_null());
  // A second delete of the same id is refused, so deleting a record that is gone counts as a
  // failure, not as success.
  EXPECT_EQ(call("DELETE", "/api/ledgers/" + std::to_string(id) + "?company_id=1")["success"], false);
}

// Names clash ignoring case and surrounding blanks, and also with built-in records: the Cash
// ledger, the Sundry Debtors group, the Primary item group and the Sales voucher type.
TEST_F(Masters, DuplicateNamesAreRefusedWhateverTheCaseAndBlanks) {
  createLedger({{"ledger_name", "Sharma Suppliers"}, {"group_name", "Sundry Creditors"}});
  createItem({{"item_name", "Cotton Shirt"}});
  const std::pair<const char*, json> cases[] = {
      {"/api/ledgers", {{"ledger_name", "sharma suppliers"}, {"group_name", "Sundry Creditors"}}},
      {"/api/ledgers", {{"ledger_name", "  SHARMA SUPPLIERS  "}, {"group_name", "Sundry Debtors"}}},
      {"/api/ledgers", {{"ledger_name", "cash"}, {"group_name", "Cash-in-Hand"}}},
      {"/api/items", {{"item_name", " cotton shirt"}}},
      {"/api/ledger-groups", {{"group_name", "sundry debtors "}, {"primary_type", "Assets"}}},
      {"/api/item-groups", {{"group_name", "PRIMARY"}}},
      {"/api/voucher-types", {{"name", "sales"}, {"parent_type", "Sales"}}},
  };
  // Copied by value, because the case table is const and company_id has to be added to each body.
  for (auto [path, record] : cases) {
    record["company_id"] = 1;
    const auto answer = call("POST", path, record);
    EXPECT_EQ(answer["success"], false) << path << " " << record.dump();
    // Only a part of the message is checked, so the rest of its wording may change.
    EXPECT_NE(answer["message"].get<std::string>().find("already exists"), std::string::npos) << answer.dump();
  }
  // Renaming onto another record's name is refused too.
  const auto other = createLedger({{"ledger_name", "Verma Stores"}, {"group_name", "Sundry Debtors"}});
  // The PUT renames Verma Stores onto the other ledger's name, written in another case.
  const auto renamed = call("PUT", "/api/ledgers/" + std::to_string(other),
                            {{"company_id", 1}, {"ledger_name", "SHARMA suppliers"}, {"group_name", "Sundry Debtors"}});
  EXPECT_EQ(renamed["success"], false);
}

TEST_F(Masters, BadLedgerInputIsRefusedAndChangesNothing) {
  // This snapshot is compared with the full list at the end, so a refused create that still wrote
  // a row would fail the test.
  const auto before = list("/api/ledgers/all/1");
  const json base = {{"company_id", 1}, {"ledger_name", "Bad Input Co"}, {"group_name", "Sundry Debtors"}};
  // Each case changes one field of a valid ledger, so the expected message is the one for that
  // field alone. A 16-character GSTIN gets the length-limit message. A 14-character one gets the
  // validity message.
  const std::pair<json, const char*> cases[] = {
      {{{"ledger_name", "   "}}, "Ledger name is required."},
      {{{"group_name", "No Such Group"}},
       "There is no ledger group named 'No Such Group'. Choose the group or the nature it goes under, and it is "
       "created with the ledger."},
      {{{"group_name", "Custom"}, {"custom_group", ""}}, "Choose the group the ledger is under."},
      {{{"opening_balance", "12abc"}}, "Opening balance must be an amount in rupees, like 1250.50."},
      {{{"balance_type", "Debit"}}, "The side of the opening balance must be Dr or Cr."},
      {{{"credit_limit", "thirty"}}, "Credit limit must be a number."},
      {{{"gstin", "23AAPFU0939F1Z5X"}}, "GSTIN / UIN can have at most 15 characters."},
      // A typing mistake that only the check character catches.
      {{{"gstin", "23AAACB1234F1ZX"}},
       "GSTIN / UIN '23AAACB1234F1ZX' is not a valid GSTIN: The GSTIN's last character does not match: please "
       "check it for a typing mistake."},
      {{{"gstin", "23aaacb1234f1zx"}},
       "GSTIN / UIN '23aaacb1234f1zx' is not a valid GSTIN: The GSTIN's last character does not match: please "
       "check it for a typing mistake."},
      {{{"gstin", "98AAACB1234F1Z6"}},
       "GSTIN / UIN '98AAACB1234F1Z6' is not a valid GSTIN: The GSTIN does not start with a known state code."},
      {{{"gstin", "23AAACB1234F1Z"}}, "GSTIN / UIN '23AAACB1234F1Z' is not a valid GSTIN: A GSTIN has exactly 15 "
                                      "characters."},
      {{{"consignee_gstin", "27AAPFU0939F1ZW"}},
       "Consignee GSTIN / UIN '27AAPFU0939F1ZW' is not a valid GSTIN: The GSTIN's last character does not match: "
       "please check it for a typing mistake."},
      {{{"shipping_addresses", json::array({{{"title", "Pune"}, {"gstin", "27AAPFU0939F1ZW"}}})}},
       "GSTIN / UIN of a further address '27AAPFU0939F1ZW' is not a valid GSTIN: The GSTIN's last character does "
       "not match: please check it for a typing mistake."},
      {{{"pan_no", "AAPFU0939FX"}}, "PAN can have at most 10 characters."},
      {{{"bank_ifsc", "HDFC00012345"}}, "IFSC code can have at most 11 characters."},
      {{{"pincode", "4520011"}}, "Pincode can have at most 6 characters."},
      {{{"mobile_no", "+91 98260 12345 6"}}, "Mobile No. can have at most 15 characters."},
      {{{"shipping_addresses", "not a list"}}, "Multiple mailing details must be a list."},
  };
  for (const auto& [change, message] : cases) {
    // Starting from base each time keeps one case's change from leaking into the next.
    json record = base;
    // update overwrites the keys the case names and keeps the rest of base.
    record.update(change);
    const auto answer = call("POST", "/api/ledgers", record);
    EXPECT_EQ(answer["success"], false) << change.dump();
    EXPECT_EQ(answer["message"], message) << change.dump();
  }
  EXPECT_EQ(list("/api/ledgers/all/1"), before);
}

TEST_F(Masters, CustomGroupIsResolvedAndNewGroupsNeedAnExistingParent) {
  // A new group needs a parent that exists or, with a null parent, a known nature; 'Nowhere' and
  // 'Stuff' are refused.
  const std::pair<json, bool> groups[] = {
      {{{"group_name", "Branch Debtors"}, {"parent_group", "Sundry Debtors"}, {"primary_type", "Assets"}}, true},
      {{{"group_name", "Misc Income"}, {"parent_group", nullptr}, {"primary_type", "Incomes"}}, true},
      {{{"group_name", "Orphans"}, {"parent_group", "Nowhere"}, {"primary_type", "Assets"}}, false},
      {{{"group_name", "No Nature"}, {"parent_group", nullptr}, {"primary_type", "Stuff"}}, false},
  };
  // Copied so company_id can be set on a body from the const table.
  for (auto [group, accepted] : groups) {
    group["company_id"] = 1;
    EXPECT_EQ(call("POST", "/api/ledger-groups", group)["success"], accepted) << group.dump();
  }
  const auto list_answer = list("/api/ledger-groups/1");
  EXPECT_EQ(named(list_answer, "group_name", "Branch Debtors")["parent_group"], "Sundry Debtors");
  EXPECT_EQ(named(list_answer, "group_name", "Misc Income")["primary_type"], "Incomes");
  // A group saved with a null parent lists with a null parent, as a main group.
  EXPECT_TRUE(named(list_answer, "group_name", "Misc Income")["parent_group"].is_null());

  // With group_name 'Custom' the real group comes from custom_group, and the ledger is listed
  // under that group.
  createLedger({{"ledger_name", "Ujjain Branch Party"}, {"group_name", "Custom"}, {"custom_group", "Branch Debtors"}});
  EXPECT_EQ(named(list("/api/ledgers/all/1"), "ledger_name", "Ujjain Branch Party")["group_name"], "Branch Debtors");
}

// A typed or guessed group that does not exist yet is created with the
// ledger in one step: under the group or nature the form names, and never
// without the ledger.
TEST_F(Masters, ANewGroupIsCreatedWithTheLedgerOrNotAtAll) {
  // Both lists are snapshotted so the refusals below can be shown to leave groups and ledgers as
  // they were.
  const auto groupsBefore = list("/api/ledger-groups/1");
  const auto ledgersBefore = list("/api/ledgers/all/1");
  createLedger({{"ledger_name", "Verma Stores"}, {"group_name", "Sundry Debtors"}});
  // Taken after Verma Stores exists, so the duplicate-name refusal below is checked against a list
  // that already has it.
  const auto ledgersWithVerma = list("/api/ledgers/all/1");
  const std::pair<json, const char*> refused[] = {
      // no say where the group goes
      {{{"ledger_name", "Pune Party"}, {"group_name", "Custom"}, {"custom_group", "Pune Debtors"}},
       "There is no ledger group named 'Pune Debtors'. Choose the group or the nature it goes under, and it is "
       "created with the ledger."},
      {{{"ledger_name", "Pune Party"}, {"group_name", "Custom"}, {"custom_group", "Pune Debtors"},
        {"custom_group_parent", "Nowhere"}},
       "There is no ledger group named 'Nowhere' to put the group under."},
      {{{"ledger_name", "Pune Party"}, {"group_name", "Custom"}, {"custom_group", "Pune Debtors"},
        {"custom_group_primary_type", "Stuff"}},
       "Choose the nature of a main group: Assets, Liabilities, Expenses or Incomes."},
      // the group would be fine, the ledger is not: neither is kept
      {{{"ledger_name", "Verma Stores"}, {"group_name", "Custom"}, {"custom_group", "Pune Debtors"},
        {"custom_group_parent", "Sundry Debtors"}},
       "A ledger named 'Verma Stores' already exists. Choose another name."},
      {{{"ledger_name", "Pune Party"}, {"group_name", "Custom"}, {"custom_group", "Pune Debtors"},
        {"custom_group_parent", "Sundry Debtors"}, {"opening_balance", "12abc"}},
       "Opening balance must be an amount in rupees, like 1250.50."},
  };
  for (auto [record, message] : refused) {
    record["company_id"] = 1;
    const auto answer = call("POST", "/api/ledgers", record);
    EXPECT_EQ(answer["success"], false) << record.dump();
    EXPECT_EQ(answer["message"], message) << record.dump();
  }
  // Unchanged groups show that no refused ledger left its new group behind, even when the group
  // part alone was valid.
  EXPECT_EQ(list("/api/ledger-groups/1"), groupsBefore);
  EXPECT_EQ(list("/api/ledgers/all/1"), ledgersWithVerma);
  // Guards the check above: the Verma Stores create must have changed the list, or the comparison
  // would prove nothing.
  EXPECT_NE(ledgersWithVerma, ledgersBefore);

  // Under a group the user chose; as a main group of the nature a guess named.
  createLedger({{"ledger_name", "Pune Party"}, {"group_name", "Custom"}, {"custom_group", "Pune Debtors"},
                {"custom_group_parent", "Sundry Debtors"}});
  // Given only a nature, the new group becomes a main group with a null parent.
  createLedger({{"ledger_name", "Stall Rent"}, {"group_name", "Custom"}, {"custom_group", "Fair Expenses"},
                {"custom_group_primary_type", "Expenses"}});
  const auto groups = list("/api/ledger-groups/1");
  EXPECT_EQ(named(groups, "group_name", "Pune Debtors")["parent_group"], "Sundry Debtors");
  EXPECT_EQ(named(groups, "group_name", "Pune Debtors")["primary_type"], "Assets");
  EXPECT_TRUE(named(groups, "group_name", "Fair Expenses")["parent_group"].is_null());
  EXPECT_EQ(named(groups, "group_name", "Fair Expenses")["primary_type"], "Expenses");
  const auto ledgers = list("/api/ledgers/all/1");
  EXPECT_EQ(named(ledgers, "ledger_name", "Pune Party")["group_name"], "Pune Debtors");
  // custom_group_parent only guides where the group goes; it is not kept on the ledger.
  EXPECT_FALSE(named(ledgers, "ledger_name", "Pune Party").contains("custom_group_parent"));

  // Altering a ledger into a new group works the same way.
  auto verma = named(ledgers, "ledger_name", "Verma Stores");
  verma["group_name"] = "Custom";
  verma["custom_group"] = "Indore Debtors";
  verma["custom_group_parent"] = "Sundry Debtors";
  ASSERT_EQ(call("PUT", "/api/ledgers/" + std::to_string(verma["ledger_id"].get<std::int64_t>()), verma)["success"],
            true);
  EXPECT_EQ(named(list("/api/ledgers/all/1"), "ledger_name", "Verma Stores")["group_name"], "Indore Debtors");

  // The guess says where its group stands in the standard chart.
  const auto guess = call("POST", "/api/smart/guess-group", {{"ledgerName", "HDFC Bank"}, {"apiKey", ""}});
  EXPECT_EQ(guess["group"], "Bank Accounts");
  EXPECT_EQ(guess["parent_group"], "Current Assets");
  EXPECT_EQ(guess["primary_type"], "Assets");
  const auto income = call("POST", "/api/smart/guess-group", {{"ledgerName", "Interest Received"}, {"apiKey", ""}});
  EXPECT_EQ(income["primary_type"], "Incomes") << income.dump();
}

TEST_F(Masters, ItemLifecycleWithGroupsAndRates) {
  // Items, unlike ledgers, get no group made for them, so the item group has to exist before the
  // item names it.
  ASSERT_EQ(call("POST", "/api/item-groups", {{"company_id", 1}, {"group_name", "Garments"}, {"parent_group", nullptr}})
                ["success"],
            true);
  const auto id = createItem({{"item_name", "Silk Saree"},
                              {"item_group", "Garments"},
                              {"gst_rate", "5"},
                              {"taxability_type", "Taxable"},
                              {"opening_value", "1499.00"},
                              {"maintain_batches", true},
                              {"item_size", "Free"}});
  auto item = named(list("/api/items/all/1"), "item_name", "Silk Saree");
  EXPECT_EQ(item["item_group"], "Garments");
  // The rate sent as the text 5 comes back as the number 5.
  EXPECT_EQ(item["gst_rate"], 5);
  // No quantity was sent, so current_stock reads 0 even though an opening value was given.
  EXPECT_EQ(item["current_stock"], 0);
  EXPECT_EQ(item["maintain_batches"], true);
  EXPECT_EQ(item["item_size"], "Free");

  item["gst_rate"] = 40;  // the 40 percent slab
  item["item_size"] = "L";
  ASSERT_EQ(call("PUT", "/api/items/" + std::to_string(id), item)["success"], true);
  const auto reread = named(list("/api/items/all/1"), "item_name", "Silk Saree");
  EXPECT_EQ(reread["gst_rate"], 40);
  EXPECT_EQ(reread["item_size"], "L");

  // Not taxable: saved at 0 whatever rate is chosen.
  createItem({{"item_name", "Loose Wheat"}, {"gst_rate", 18}, {"taxability_type", "Exempt"}});
  EXPECT_EQ(named(list("/api/items/all/1"), "item_name", "Loose Wheat")["gst_rate"], 0);

  // These cases show that 15 percent is outside the allowed slabs, and that an unknown item group
  // is refused rather than created.
  const std::pair<json, const char*> refused[] = {
      {{{"item_name", "Odd Rate"}, {"gst_rate", 15}},
       "The GST rate must be one of 0, 0.1, 0.25, 3, 5, 12, 18, 28 or 40 percent."},
      {{{"item_name", "No Group"}, {"item_group", "Shoes"}}, "There is no item group named 'Shoes'. Create the group first."},
      {{{"item_name", "Bad Price"}, {"purchase_price", "ten"}}, "Purchase rate must be a number."},
      {{{"item_name", ""}}, "Stock item name is required."},
  };
  for (auto [record, message] : refused) {
    record["company_id"] = 1;
    // Only the message is compared; each case must be refused with exactly that text.
    EXPECT_EQ(call("POST", "/api/items", record)["message"], message) << record.dump();
  }
  EXPECT_EQ(call("DELETE", "/api/items/" + std::to_string(id) + "?company_id=1")["success"], true);
  EXPECT_TRUE(named(list("/api/items/all/1"), "item_name", "Silk Saree").is_null());
}

TEST_F(Masters, VoucherTypeLifecycleKeepsNumberingRules) {
  // One rule, sent below as JSON text through dump, must list back as this same array.
  const json rules = json::array({{{"applicable_from", "2025-04-01"}, {"starting_number", "1"}, {"prefix", "CS/"},
                                   {"suffix", "/25-26"}}});
  const auto created = call("POST", "/api/voucher-types",
                            {{"company_id", 1}, {"name", "Cash Sales"}, {"parent_type", "Sales"},
                             {"numbering_method", "Automatic"}, {"numbering_rules", rules.dump()},
                             {"default_terms", "Goods once sold..."}});
  ASSERT_EQ(created["success"], true) << created.dump();
  // Voucher types answer with data.id, where ledgers and items use their own id field names.
  const auto id = created["data"]["id"].get<std::int64_t>();
  auto type = named(list("/api/voucher-types/all/1"), "name", "Cash Sales");
  EXPECT_EQ(type["numbering_rules"], rules);  // JSON text in, list out
  EXPECT_EQ(type["default_terms"], "Goods once sold...");

  type["alias"] = "CS";
  // The record as listed is sent back with only the alias added.
  ASSERT_EQ(call("PUT", "/api/voucher-types/" + std::to_string(id), type)["success"], true);
  EXPECT_EQ(named(list("/api/voucher-types/all/1"), "name", "Cash Sales")["alias"], "CS");

  const std::pair<json, const char*> refused[] = {
      {{{"name", "X"}, {"parent_type", ""}}, "Name and Voucher Type are mandatory!"},
      {{{"name", "X"}, {"parent_type", "Gift"}}, "'Gift' is not a type of voucher."},
      {{{"name", "X"}, {"parent_type", "Sales"}, {"numbering_method", "Sometimes"}},
       "The numbering method must be Automatic, Automatic (Manual Override), Manual or None."},
      {{{"name", "X"}, {"parent_type", "Sales"}, {"numbering_rules", json::array({{{"applicable_from", "1/4/25"}}})}},
       "The date a numbering rule applies from must be a date like 2025-04-01."},
  };
  for (auto [record, message] : refused) {
    record["company_id"] = 1;
    EXPECT_EQ(call("POST", "/api/voucher-types", record)["message"], message) << record.dump();
  }

  // Sales is a built-in type, so its delete is refused, while the unused Cash Sales just made can
  // be deleted.
  const auto sales = named(list("/api/voucher-types/all/1"), "name", "Sales");
  EXPECT_EQ(call("DELETE", "/api/voucher-types/" + std::to_string(sales["id"].get<int>()))["success"], false);
  EXPECT_EQ(call("DELETE", "/api/voucher-types/" + std::to_string(id))["success"], true);
}

TEST_F(Masters, UsedOrBuiltInRecordsAreNotDeleted) {
  const auto party = createLedger({{"ledger_name", "Joshi & Sons"}, {"group_name", "Sundry Debtors"}});
  const auto item = createItem({{"item_name", "Steel Utensils"}});
  // The answer is kept for its data.id, used in the delete check below.
  const auto used_type = call("POST", "/api/voucher-types",
                              {{"company_id", 1}, {"name", "Counter Sales"}, {"parent_type", "Sales"}});
  // The party takes 590 and Sales Account -590, so the postings balance, and two Steel Utensils go
  // out at a value of -590. This gives the party, the item and the new type each a voucher.
  ASSERT_EQ(postVoucher("Counter Sales", "1", "2025-05-02", {{party, 590}, {ledgerId("Sales Account"), -590}},
                        json::array({{{"item_id", item}, {"qty", -2}, {"value", -590}}}))["success"],
            true);

  // Each pair is a delete path and a phrase its refusal message must contain.
  const std::pair<std::string, std::string> refused[] = {
      {"/api/ledgers/" + std::to_string(party) + "?company_id=1", "This ledger has vouchers posted to it"},
      {"/api/items/" + std::to_string(item) + "?company_id=1", "This item is used in vouchers"},
      {"/api/ledgers/" + std::to_string(ledgerId("Cash")) + "?company_id=1", "is a built-in ledger"},
      {"/api/voucher-types/" + std::to_string(used_type["data"]["id"].get<int>()), "Vouchers of this type exist"},
  };
  for (const auto& [path, reason] : refused) {
    const auto answer = call("DELETE", path);
    EXPECT_EQ(answer["success"], false) << path;
    EXPECT_NE(answer["message"].get<std::string>().find(reason), std::string::npos) << answer.dump();
  }
  // Both records still list after the refused deletes.
  EXPECT_FALSE(named(list("/api/ledgers/all/1"), "ledger_name", "Joshi & Sons").is_null());
  EXPECT_FALSE(named(list("/api/items/all/1"), "item_name", "Steel Utensils").is_null());
}

TEST_F(Masters, StaffRightsAreEnforcedByTheServer) {
  // ravi may add but neither edit nor delete.
  ASSERT_EQ(call("POST", "/api/users",
                 {{"username", "ravi"}, {"password", "pw-1"}, {"role", "Staff"},
                  {"permissions", {{"canAdd", true}, {"canEdit", false}, {"canDelete", false}}}})["success"],
            true);
  const auto staff = bearer(loginToken(1, "ravi", "pw-1"));
  const auto added = call("POST", "/api/ledgers",
                          {{"company_id", 1}, {"ledger_name", "Staff Party"}, {"group_name", "Sundry Debtors"}}, &staff);
  ASSERT_EQ(added["success"], true) << added.dump();
  // The new ledger's id, used in the paths the staff user is refused.
  const auto id = std::to_string(added["data"]["ledger_id"].get<int>());

  const std::pair<std::string, std::string> refused[] = {
      {"PUT", "/api/ledgers/" + id},
      {"DELETE", "/api/ledgers/" + id + "?company_id=1"},
  };
  for (const auto& [method, path] : refused) {
    // The same body goes with both methods, but call sends no body with DELETE, so only the PUT
    // uses it.
    const auto answer =
        call(method, path, {{"company_id", 1}, {"ledger_name", "Renamed"}, {"group_name", "Sundry Debtors"}}, &staff);
    EXPECT_EQ(answer["success"], false) << method;
    EXPECT_NE(answer["message"].get<std::string>().find("permission"), std::string::npos) << answer.dump();
  }
  EXPECT_EQ(call("GET", "/api/ledgers/all/1", nullptr, &staff)["success"], true);  // reading needs only a token
  // Staff Party still lists under its own name, so the refused PUT renamed nothing and the refused
  // DELETE removed nothing.
  EXPECT_FALSE(named(list("/api/ledgers/all/1"), "ledger_name", "Staff Party").is_null());
  // A null headers pointer means the Admin's headers in call, so this read is made as Admin.
  EXPECT_EQ(call("GET", "/api/ledgers/all/1", nullptr, nullptr)["success"], true);
  const httplib::Headers none;
  // An empty header set carries no token, and the read is refused.
  EXPECT_EQ(call("GET", "/api/ledgers/all/1", nullptr, &none)["success"], false);
}
