/*
 * Test fixture that starts each test with one company and an Admin session, and wraps the HTTP
 * calls the master screens make. SetUp stores the Admin's headers in admin_. Every helper sends
 * through call, which uses those headers unless the caller passes others. The create helpers fix
 * company_id to 1, because SetUp creates only that company.
 */
#pragma once

// A company with a logged-in Admin, and the calls the master screens make.

#include "api_support.hpp"

namespace api_test {

class MastersApiTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    // The company made here is the one every helper addresses as company_id 1.
    createCompany("Sharma Traders");
    admin_ = bearer(loginToken(1));
  }

  // Any method other than GET, DELETE or PUT is sent as a POST. The body is sent only for PUT and
  // POST; a null body goes out as the JSON text null.
  nlohmann::json call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                      const httplib::Headers* headers = nullptr) {
    auto client = server_->client();
    // Passing a null headers pointer falls back to the Admin's headers, not to no headers. A
    // caller that wants an unauthenticated request must pass an empty Headers object.
    const auto& auth = headers ? *headers : admin_;
    httplib::Result result = method == "GET"      ? client.Get(path, auth)
                             : method == "DELETE" ? client.Delete(path, auth)
                             : method == "PUT"    ? client.Put(path, auth, body.dump(), "application/json")
                                                  : client.Post(path, auth, body.dump(), "application/json");
    return envelopeOf(result);
  }

  nlohmann::json list(const std::string& path) { return call("GET", path)["data"]; }

  // The record named `name` in a list answer (null when absent).
  static nlohmann::json named(const nlohmann::json& records, const std::string& key, const std::string& name) {
    for (const auto& record : records) {
      // Takes the first record whose field equals the name exactly, so case and blanks must match
      // what the server stored.
      if (record[key] == name) return record;
    }
    return nullptr;
  }

  std::int64_t createLedger(nlohmann::json record) {
    record["company_id"] = 1;
    const auto answer = call("POST", "/api/ledgers", record);
    // EXPECT rather than ASSERT lets the test go on. A refused create returns 0, which callers
    // catch with ASSERT_GT or later lookups.
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"].value("ledger_id", std::int64_t{0});
  }

  std::int64_t createItem(nlohmann::json record) {
    record["company_id"] = 1;
    const auto answer = call("POST", "/api/items", record);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer["data"].value("item_id", std::int64_t{0});
  }

  std::int64_t ledgerId(const std::string& name) {
    return named(list("/api/ledgers/all/1"), "ledger_name", name).value("ledger_id", std::int64_t{0});
  }

  // A voucher through the test route: postings as (ledger id, rupees).
  nlohmann::json postVoucher(const std::string& type, const std::string& vch_no, const std::string& date,
                             const std::vector<std::pair<std::int64_t, double>>& postings,
                             const nlohmann::json& movements = nlohmann::json::array()) {
    nlohmann::json lines = nlohmann::json::array();
    // Each posting becomes one line; the amounts of a voucher are expected to sum to zero, e.g.
    // 590 and -590.
    for (const auto& [ledger, amount] : postings) lines.push_back({{"ledger_id", ledger}, {"amount", amount}});
    return call("POST", "/api/test/post-voucher",
                {{"company_id", 1}, {"voucher_type", type}, {"vch_no", vch_no}, {"date", date},
                 {"postings", lines}, {"movements", movements}});
  }

  httplib::Headers admin_;
};

}  // namespace api_test
