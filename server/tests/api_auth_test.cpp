// Session tokens, access classes and company scope, through the real server.

#include <sodium.h>

#include "api_support.hpp"

using namespace api_test;
using nlohmann::json;

// Fixture over ApiTest that adds a claims builder and the HS256 header, for tests that sign their
// own tokens instead of using token().
class Auth : public ApiTest {
 protected:
  // Claims of a good Admin session of company 1, expiring `exp_offset` from now.
  static std::string payload(std::int64_t exp_offset = 3600) {
    // iat and exp both come from nowSeconds(), so payload(-10) gives a token whose expiry is ten
    // seconds before it is sent.
    return json({{"sub", "asha"}, {"cid", 1}, {"role", "Admin"}, {"iat", nowSeconds()}, {"exp", nowSeconds() + exp_offset}})
        .dump();
  }
  // Only the header changes between the alg cases below, so each of them carries the same good
  // claims.
  static constexpr const char* kHs256Header = R"({"alg":"HS256","typ":"JWT"})";
};

namespace {

// Builds a token by hand: HMAC-SHA512 over the base64url header and payload joined by a dot. The
// test can then present a signature made with the right key under an algorithm other than HS256,
// and expects the server to refuse it.
std::string hs512Token(const std::string& header, const std::string& payload, const std::vector<unsigned char>& key) {
  const std::string input = base64UrlText(header) + "." + base64UrlText(payload);
  // crypto_auth_hmacsha512_BYTES is 64, so the third segment encodes 64 raw bytes.
  unsigned char mac[crypto_auth_hmacsha512_BYTES];
  crypto_auth_hmacsha512_state state;
  // The streaming init/update/final calls take a key of any length, unlike the one-shot
  // crypto_auth_hmacsha512, which needs a fixed-size key.
  crypto_auth_hmacsha512_init(&state, key.data(), key.size());
  crypto_auth_hmacsha512_update(&state, reinterpret_cast<const unsigned char*>(input.data()), input.size());
  crypto_auth_hmacsha512_final(&state, mac);
  return input + "." + base64UrlText(std::string(reinterpret_cast<const char*>(mac), sizeof mac));
}

}  // namespace

TEST_F(Auth, GoodTokenOpensTheSession) {
  // now is read before the token is made, so an exp of at least now + 600 shows the session
  // reports the token's own expiry.
  const auto now = nowSeconds();
  const auto result = get("/api/session", bearer(token("asha", 1, "Admin", 600)));
  const json body = envelopeOf(result);
  ASSERT_EQ(result->status, 200);
  EXPECT_EQ(body["success"], true);
  EXPECT_EQ(body["data"]["user"], "asha");
  EXPECT_EQ(body["data"]["company_id"], 1);
  EXPECT_EQ(body["data"]["role"], "Admin");
  EXPECT_GE(body["data"]["exp"].get<std::int64_t>(), now + 600);
}

// Every case expects 401 with success false. The two with no bearer token get the login prompt,
// and all the others get the invalid-session message.
TEST_F(Auth, MissingBadOrExpiredTokensGet401) {
  const auto key = readTokenKey(data_dir_);
  // The real key from the data folder, so each tampered case differs from a valid token in one
  // respect only.
  const std::string good = signToken(kHs256Header, payload(), key);
  // A good token's header and signature around another payload.
  const std::string swapped = good.substr(0, good.find('.') + 1) +
                              base64UrlText(R"({"sub":"boss","cid":1,"role":"Admin","exp":9999999999})") +
                              good.substr(good.rfind('.'));
  // The header says none and the signature segment is empty after the trailing dot.
  const std::string unsigned_none = base64UrlText(R"({"alg":"none","typ":"JWT"})") + "." + base64UrlText(payload()) + ".";

  struct Case {
    const char* name;
    httplib::Headers headers;
    const char* message;
  };
  const char* kInvalid = "Your session has expired or is not valid. Please log in again.";
  // The bad-signature case uses a made-up 32-byte key instead of the data folder's. The no-exp,
  // no-sub and no-cid tokens are correctly signed, so their refusal rests on the missing claim
  // alone.
  const Case cases[] = {
      {"no header", {}, "Please log in to continue."},
      {"not bearer", {{"Authorization", "Basic YXNoYTpwdw=="}}, "Please log in to continue."},
      {"garbage", bearer("not-a-token"), kInvalid},
      {"bad signature", bearer(signToken(kHs256Header, payload(), std::vector<unsigned char>(32, 7))), kInvalid},
      {"swapped payload", bearer(swapped), kInvalid},
      {"expired", bearer(signToken(kHs256Header, payload(-10), key)), kInvalid},
      {"alg none, unsigned", bearer(unsigned_none), kInvalid},
      {"alg none, signed anyway", bearer(signToken(R"({"alg":"none"})", payload(), key)), kInvalid},
      {"alg HS512", bearer(hs512Token(R"({"alg":"HS512","typ":"JWT"})", payload(), key)), kInvalid},
      {"no exp", bearer(signToken(kHs256Header, R"({"sub":"asha","cid":1,"role":"Admin"})", key)), kInvalid},
      {"no sub", bearer(signToken(kHs256Header, json({{"cid", 1}, {"exp", nowSeconds() + 60}}).dump(), key)), kInvalid},
      {"no cid", bearer(signToken(kHs256Header, json({{"sub", "asha"}, {"exp", nowSeconds() + 60}}).dump(), key)), kInvalid},
  };
  for (const auto& c : cases) {
    // All cases run inside one test, so the trace tags any failure with the case name.
    SCOPED_TRACE(c.name);
    const auto result = get("/api/session", c.headers);
    const json body = envelopeOf(result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(body["success"], false);
    EXPECT_EQ(body["message"], c.message);
  }
}

// The same route three ways: Admin passes, Staff gets 403 with its own message, and no token gets
// 401.
TEST_F(Auth, AdminRoutesNeedTheAdminRole) {
  EXPECT_EQ(get("/api/test/admin", bearer(token("asha", 1, "Admin")))->status, 200);
  const auto staff = get("/api/test/admin", bearer(token("ravi", 1, "Staff")));
  EXPECT_EQ(staff->status, 403);
  EXPECT_EQ(envelopeOf(staff)["message"], "Only the Admin can do this.");
  EXPECT_EQ(get("/api/test/admin")->status, 401);
}

TEST_F(Auth, CompanyScopeComesFromWhereTheRouteSaysAndMustBeTheTokens) {
  // One Admin token of company 1 for every case, so only where company_id is read from and its
  // value vary.
  const auto headers = bearer(token("asha", 1, "Admin"));
  struct Case {
    const char* name;
    std::function<httplib::Result(httplib::Client&)> send;
    int status;
    std::string message;  // empty on success
  };
  // body is captured by value because the parameter dies when post returns. headers is captured by
  // reference and lives until the test ends.
  const auto post = [&](const std::string& body) {
    return [&, body](httplib::Client& c) { return c.Post("/api/test/company", headers, body, "application/json"); };
  };
  // company_id may come in the query string, in the JSON body as a number or numeric string, or as
  // the last path segment. 1%20OR%201 reaches the server as "1 OR 1", which is not a whole number,
  // and 0 fails the positive rule.
  const Case cases[] = {
      {"query, own company", [&](auto& c) { return c.Get("/api/test/company?company_id=1", headers); }, 200, ""},
      {"query, other company", [&](auto& c) { return c.Get("/api/test/company?company_id=2", headers); }, 403,
       "You do not have access to this company."},
      {"query, missing", [&](auto& c) { return c.Get("/api/test/company", headers); }, 400, "company_id is required."},
      {"query, not a number", [&](auto& c) { return c.Get("/api/test/company?company_id=1%20OR%201", headers); }, 400,
       "company_id must be a positive whole number."},
      {"query, zero", [&](auto& c) { return c.Get("/api/test/company?company_id=0", headers); }, 400,
       "company_id must be a positive whole number."},
      {"body, number", post(R"({"company_id":1})"), 200, ""},
      {"body, text from local storage", post(R"({"company_id":"1"})"), 200, ""},
      {"body, other company", post(R"({"company_id":2})"), 403, "You do not have access to this company."},
      {"body, missing", post(R"({"name":"x"})"), 400, "company_id is required."},
      {"body, wrong type", post(R"({"company_id":[1]})"), 400, "company_id must be a positive whole number."},
      {"last segment, own", [&](auto& c) { return c.Get("/api/test/company/all/1", headers); }, 200, ""},
      {"last segment, other", [&](auto& c) { return c.Get("/api/test/company/all/2", headers); }, 403,
       "You do not have access to this company."},
      {"last segment, not a number", [&](auto& c) { return c.Get("/api/test/company/all/x", headers); }, 400,
       "company_id must be a positive whole number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh client for each case, passed to the case's send function.
    auto client = server_->client();
    const auto result = c.send(client);
    const json body = envelopeOf(result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    // An empty message marks a success case, where the route echoes the scoped company, always 1
    // here.
    if (c.message.empty()) {
      EXPECT_EQ(body["data"]["company_id"], 1);
    } else {
      EXPECT_EQ(body["message"], c.message);
    }
  }
  // Without a token the scope is never looked at: 401 first.
  EXPECT_EQ(get("/api/test/company?company_id=1")->status, 401);
}
