/*
 * Exercises the HTTP layer's parts in isolation: route matching and declaration checks, host and
 * origin checks, bearer-token extraction, JSON body and field readers, the reply envelope, request
 * descriptions, and the embedded UI's gzip and path rules. Refusals arrive as ApiError exceptions
 * carrying a status, which messageOf flattens into "status message" text so each can be compared
 * as one string. Routes come from a helper whose handler always replies ok, since only matching
 * and declaration rules are under test.
 */
#include <gtest/gtest.h>

#include "http/auth_guard.hpp"
#include "http/envelope.hpp"
#include "http/json_body.hpp"
#include "http/origin_policy.hpp"
#include "http/route_table.hpp"
#include "http/ui_pages.hpp"

using namespace tavrello::http;
using nlohmann::json;

namespace {

Route route(std::string method, std::string pattern, Access access = Access::Token,
            CompanyFrom company = CompanyFrom::None, BodyKind body = BodyKind::None) {
  return Route{std::move(method), std::move(pattern), company, access, body,
               [](const RequestContext&) { return ok(); }};
}

// Returns "no error" when the action completes, so a refusal that never throws shows up as a
// mismatch.
std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ApiError& e) {
    return std::to_string(e.status()) + " " + e.what();
  }
  return "no error";
}

}  // namespace

// A :name segment captures its text, HEAD falls back to the GET route, and one trailing slash is
// ignored. Empty segments, a missing leading slash, extra segments or an empty path miss with no
// allowed methods. A path known only under other methods lists them instead.
TEST(RouteTable, MatchesBySegmentsAndCapturesParameters) {
  RouteTable table;
  table.add(route("GET", "/api/ledgers"));
  table.add(route("POST", "/api/ledgers"));
  table.add(route("GET", "/api/ledgers/:id"));
  table.add(route("GET", "/api/ledgers/all/:company_id"));

  auto m = table.match("GET", "/api/ledgers/17");
  ASSERT_NE(m.route, nullptr);
  EXPECT_EQ(m.route->pattern, "/api/ledgers/:id");
  EXPECT_EQ(m.path_params.at("id"), "17");

  EXPECT_EQ(table.match("GET", "/api/ledgers/all/3").route->pattern, "/api/ledgers/all/:company_id");
  EXPECT_EQ(table.match("HEAD", "/api/ledgers").route->method, "GET");
  EXPECT_EQ(table.match("GET", "/api/ledgers/").route->pattern, "/api/ledgers");

  for (const char* path : {"/api/ledger", "/api/ledgers/1/2", "/api//ledgers", "/api/ledgers//", "api/ledgers", ""}) {
    SCOPED_TRACE(path);
    const auto miss = table.match("GET", path);
    EXPECT_EQ(miss.route, nullptr);
    EXPECT_TRUE(miss.allowed_methods.empty());
  }
  const auto wrong_method = table.match("DELETE", "/api/ledgers");
  EXPECT_EQ(wrong_method.route, nullptr);
  EXPECT_EQ(wrong_method.allowed_methods, (std::vector<std::string>{"GET", "POST"}));
}

// add throws logic_error for a repeated method and pattern, a pattern without a leading slash, a
// public route taking its company from the token, a company read from a body the route does not
// accept, and a null handler.
TEST(RouteTable, RefusesContradictoryDeclarations) {
  RouteTable table;
  table.add(route("GET", "/api/x"));
  EXPECT_THROW(table.add(route("GET", "/api/x")), std::logic_error);
  EXPECT_THROW(table.add(route("GET", "api/y")), std::logic_error);
  EXPECT_THROW(table.add(route("GET", "/api/y", Access::Public, CompanyFrom::Token)), std::logic_error);
  EXPECT_THROW(table.add(route("GET", "/api/z", Access::Token, CompanyFrom::Body, BodyKind::None)), std::logic_error);
  Route no_handler = route("GET", "/api/w");
  no_handler.handler = nullptr;
  EXPECT_THROW(table.add(no_handler), std::logic_error);
}

// Ports and a trailing dot are dropped and names lower-cased. An IPv6 literal keeps its brackets;
// an unclosed bracket or text after it gives an empty host.
TEST(HostHeader, HostPartIsLowerCasedWithoutPort) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1:5000", "127.0.0.1"}, {"LocalHost:5000", "localhost"}, {"localhost.", "localhost"},
      {"[::1]:5000", "[::1]"},         {"[::1]", "[::1]"},              {"[::1", ""},
      {"[::1]x", ""},                  {"", ""},                        {"192.168.1.15", "192.168.1.15"},
  };
  for (const auto& [header, host] : cases) EXPECT_EQ(hostOfHostHeader(header), host) << header;
}

TEST(OriginPolicy, AllowsThisMachineAndTheConfiguredOrigins) {
  OriginPolicy policy(5123, {"http://127.0.0.1:4173"});
  for (const char* host : {"127.0.0.1:5123", "localhost", "[::1]:5123", "[::1]", "LOCALHOST:1", "127.0.0.2:5000",
                           "127.255.255.254", "[::ffff:127.0.0.9]:5123"}) {
    EXPECT_TRUE(policy.hostAllowed(host)) << host;
  }
  for (const char* host : {"evil.example", "evil.example:5123", "127.0.0.1.evil.example", "", "1.2.3.4", "128.0.0.1",
                           "127.0.0.256", "127.1", "[::2]", "[127.0.0.1]"}) {
    EXPECT_FALSE(policy.hostAllowed(host)) << host;
  }
  for (const char* origin : {"app://ui", "http://127.0.0.1:5123", "http://localhost:5123", "http://[::1]:5123",
                             "http://127.0.0.1:4173", "HTTP://LOCALHOST:5123"}) {
    EXPECT_TRUE(policy.originAllowed(origin)) << origin;
  }
  for (const char* origin : {"http://evil.example", "null", "http://127.0.0.1:5124", "https://127.0.0.1:5123",
                             "app://ui.evil", "http://localhost:4173", ""}) {
    EXPECT_FALSE(policy.originAllowed(origin)) << origin;
  }
}

// The scheme is matched case-blind and needs whitespace after it; the token is trimmed, and
// anything else yields empty text.
TEST(BearerToken, TakesTheTokenOfABearerHeaderOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"Bearer abc.def.ghi", "abc.def.ghi"}, {"bearer  abc ", "abc"}, {"BEARER x", "x"},
      {"Bearer", ""},                        {"Bearer ", ""},         {"Basic abc", ""},
      {"Bearerabc", ""},                     {"", ""},
  };
  for (const auto& [header, token] : cases) EXPECT_EQ(bearerToken(header), token) << header;
}

// Every parse failure, including text after a complete object, gives 400 with the same message.
TEST(JsonBody, ParsesOrRefusesWithTheFixedMessage) {
  EXPECT_EQ(parseJsonBody(R"({"a":1})")["a"], 1);
  for (const char* bad : {"", "{", "{'a':1}", "{\"a\":1}}", "nul"}) {
    EXPECT_EQ(messageOf([&] { parseJsonBody(bad); }), "400 The request body is not valid JSON.") << bad;
  }
}

// amount returns paise from numbers or numeric text with at most two decimals, so 12.5 gives 1250
// and 3 gives 300. wholeNumber takes 4.0 but not 12.5. A null field counts as absent.
TEST(JsonFields, ReadsTypedFieldsAndNamesTheWrongOne) {
  const json body = json::parse(R"({
    "name": "Asha", "count": 3, "float_count": 4.0, "big": 18446744073709551615,
    "amount": 12.5, "amount_text": "99.99", "too_fine": 1.234, "flag": true, "nothing": null
  })");
  const JsonFields fields(body);
  EXPECT_EQ(fields.text("name"), "Asha");
  EXPECT_EQ(fields.wholeNumber("count"), 3);
  EXPECT_EQ(fields.wholeNumber("float_count"), 4);
  EXPECT_EQ(fields.amount("amount").value, 1250);
  EXPECT_EQ(fields.amount("amount_text").value, 9999);
  EXPECT_EQ(fields.amount("count").value, 300);
  EXPECT_TRUE(fields.flag("flag"));
  EXPECT_FALSE(fields.has("nothing"));
  EXPECT_EQ(fields.optionalText("nothing"), std::nullopt);
  EXPECT_EQ(fields.optionalWholeNumber("count"), 3);

  const std::pair<std::function<void()>, const char*> refusals[] = {
      {[&] { fields.text("count"); }, "400 The field 'count' must be text."},
      {[&] { fields.text("missing"); }, "400 The field 'missing' is required."},
      {[&] { fields.text("nothing"); }, "400 The field 'nothing' is required."},
      {[&] { fields.wholeNumber("name"); }, "400 The field 'name' must be a whole number."},
      {[&] { fields.wholeNumber("amount"); }, "400 The field 'amount' must be a whole number."},
      {[&] { fields.wholeNumber("big"); }, "400 The field 'big' is too large."},
      {[&] { fields.amount("too_fine"); }, "400 The field 'too_fine' must be an amount in rupees with at most two decimals."},
      {[&] { fields.amount("flag"); }, "400 The field 'flag' must be an amount in rupees with at most two decimals."},
      {[&] { fields.flag("name"); }, "400 The field 'name' must be true or false."},
  };
  for (const auto& [action, expected] : refusals) EXPECT_EQ(messageOf(action), expected);
  EXPECT_EQ(messageOf([] { JsonFields fields(json::array()); }), "400 The request body must be a JSON object.");
}

// Zero, signs, fractions, booleans, null and digit text beyond the integer range all give nullopt.
TEST(JsonFields, CompanyIdsFromNumbersOrDigitTexts) {
  EXPECT_EQ(positiveIdFromJson(json(7)), 7);
  EXPECT_EQ(positiveIdFromJson(json("7")), 7);
  for (const json& bad : {json(0), json(-1), json(1.5), json("7a"), json(""), json("-7"), json(true), json(nullptr),
                          json("99999999999999999999")}) {
    EXPECT_EQ(positiveIdFromJson(bad), std::nullopt) << bad.dump();
  }
}

// ok places extra keys beside success, data and message; fail sets the status and an empty object
// as data.
TEST(Envelope, HasTheThreeKeysAndExtras) {
  const auto good = json::parse(ok(json::array({1, 2}), "Saved", {{"token", "t"}}).body);
  EXPECT_EQ(good, json::parse(R"({"success":true,"data":[1,2],"message":"Saved","token":"t"})"));
  const Reply refused = fail("No.", 409);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(json::parse(refused.body), json::parse(R"({"success":false,"data":{},"message":"No."})"));
  // Invalid UTF-8 from a damaged file must not make the answer throw.
  EXPECT_NO_THROW(ok({{"name", std::string("bad \xff byte")}}));
}

// Each control or non-ASCII byte becomes ?, so é gives two marks. Paths are cut to 120 characters
// plus "...".
TEST(Envelope, DescribesRequestsWithoutEchoingControlBytes) {
  EXPECT_EQ(describeRequest("GET", "/api/x"), "GET /api/x");
  EXPECT_EQ(describeRequest("GET", "/api/a\nb\x01\xc3\xa9"), "GET /api/a?b???");
  EXPECT_EQ(describeRequest("GET", "/" + std::string(500, 'a')), "GET /" + std::string(119, 'a') + "...");
}

// gzip or * counts unless its q is zero in any spelling, such as 0.000; coding names must match
// whole and case-blind.
TEST(UiPages, GzipIsTakenUnlessTheBrowserRefusesIt) {
  const std::pair<std::string, bool> cases[] = {
      {"gzip, deflate, br", true}, {"br;q=1.0, GZIP;q=0.5", true}, {"*", true},       {"gzip;q=0.001", true},
      {"", false},                 {"identity", false},              {"gzip;q=0", false}, {"gzip; q=0.000, br", false},
      {"deflate, br", false},      {"x-gzip2", false},
  };
  for (const auto& [header, accepted] : cases) EXPECT_EQ(acceptsGzip(header), accepted) << header;
}

// Only paths under /app/ are looked up. A missing file name gives nothing, as does /app/assets,
// while routes like catalog/share/5 fall back to index.html. Dot segments and backslashes get no
// asset.
TEST(UiPages, OnlyPathsThatCannotBeFilesFallBackToThePage) {
  const unsigned char bytes[] = {0};
  const tavrello::embedded_ui::EmbeddedAsset table[] = {
      {"/index.html", bytes, 1, 1, "text/html", "1111111111111111"},
      {"/assets/index-3f2a.js", bytes, 1, 1, "text/javascript", "2222222222222222"},
  };
  const std::pair<std::string, std::string> cases[] = {
      {"/app/", "/index.html"},
      {"/app/index.html", "/index.html"},
      {"/app/assets/index-3f2a.js", "/assets/index-3f2a.js"},
      {"/app/catalog/share/5", "/index.html"},
      {"/app/assets/index-0000.js", ""},
      {"/app/assets", ""},
      {"/app/logo.png", ""},
      {"/app/../secret", ""},
      {"/app/a/./b", ""},
      {"/app/a\\b", ""},
      {"/app", ""},
      {"/apps/", ""},
      {"/index.html", ""},
  };
  for (const auto& [path, expected] : cases) {
    const auto* asset = uiAssetFor(table, path);
    EXPECT_EQ(asset ? std::string(asset->path) : "", expected) << path;
  }
}
