// CORS and the Host check, through the real server.

#include <unistd.h>

#include <climits>

#include "api_support.hpp"

using namespace api_test;
using nlohmann::json;

// Fixture that starts the server with one extra allowed origin taken from the environment, so the
// tests can tell a listed origin apart from the built-in ones.
class Origins : public ApiTest {
 protected:
  // The browser tests serve the page from here and allow it this way.
  ServerOptions initialOptions() override { return {.env = {{"TAVRELLO_ALLOWED_ORIGINS", "http://127.0.0.1:4173"}}}; }

  // Imitates a browser preflight: an OPTIONS request carrying the Origin and the method and
  // headers the page intends to send. The default path needs a login (a plain GET there answers
  // 401), so a 204 shows the preflight is answered before any authentication.
  httplib::Result preflight(const std::string& origin, const std::string& path = "/api/session") {
    return server_->client().Options(path, {{"Origin", origin},
                                            {"Access-Control-Request-Method", "GET"},
                                            {"Access-Control-Request-Headers", "authorization, content-type"}});
  }
  std::string own(const std::string& host) const { return "http://" + host + ":" + std::to_string(server_->port()); }
};

TEST_F(Origins, PreflightFromAllowedOriginsIsAnswered) {
  // Accepted origins: the app scheme, the three spellings of loopback on the server's own port,
  // and the origin listed in the environment.
  for (const std::string& origin : {std::string("app://ui"), own("127.0.0.1"), own("localhost"), own("[::1]"),
                                    std::string("http://127.0.0.1:4173")}) {
    SCOPED_TRACE(origin);
    const auto result = preflight(origin);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 204);
    // The origin is echoed back exactly rather than as a wildcard, which is why the answer also
    // carries Vary: Origin, so caches keep one answer per origin.
    EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"), origin);
    // Searched with find because the allowed-headers value is a list; the request sent the names
    // in lower case and the answer must still name them.
    EXPECT_NE(result->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    EXPECT_NE(result->get_header_value("Access-Control-Allow-Headers").find("Content-Type"), std::string::npos);
    EXPECT_EQ(result->get_header_value("Access-Control-Allow-Methods"), "GET, POST, PUT, DELETE, OPTIONS");
    EXPECT_EQ(result->get_header_value("Access-Control-Max-Age"), "600");
    EXPECT_EQ(result->get_header_value("Vary"), "Origin");
  }
}

TEST_F(Origins, OtherOriginsAreRefusedWithoutCorsHeaders) {
  // Matching is on scheme, host and port together. A foreign host on the server's own port, the
  // listed host on a neighbouring port, and the listed host and port over https are all refused,
  // as is the literal origin "null".
  for (const std::string& origin : {std::string("http://evil.example"), std::string("null"), own("evil.example"),
                                    std::string("http://127.0.0.1:4174"), std::string("https://127.0.0.1:4173")}) {
    SCOPED_TRACE(origin);
    const auto refused_preflight = preflight(origin);
    ASSERT_TRUE(refused_preflight);
    EXPECT_EQ(refused_preflight->status, 403);
    EXPECT_FALSE(refused_preflight->has_header("Access-Control-Allow-Origin"));
    // The refusal comes in the usual JSON envelope, so the page code can show its message.
    EXPECT_EQ(envelopeOf(refused_preflight)["message"], "This page is not allowed to use the Tavrello server.");

    // The actual call is refused too, not only its preflight: a simple
    // request (no preflight) from a foreign page must not reach a handler.
    const auto refused_call = get("/api/companies", {{"Origin", origin}});
    EXPECT_EQ(refused_call->status, 403);
    EXPECT_FALSE(refused_call->has_header("Access-Control-Allow-Origin"));
  }
}

TEST_F(Origins, AnswersCarryTheAllowedOriginIncludingFailures) {
  const auto listed = get("/api/companies", {{"Origin", "app://ui"}});
  EXPECT_EQ(listed->status, 200);
  EXPECT_EQ(listed->get_header_value("Access-Control-Allow-Origin"), "app://ui");
  // The page must be able to read a 401 to react to it.
  const auto unauthorised = get("/api/session", {{"Origin", "app://ui"}});
  EXPECT_EQ(unauthorised->status, 401);
  EXPECT_EQ(unauthorised->get_header_value("Access-Control-Allow-Origin"), "app://ui");
  // No Origin (curl, the tests): fine, and no CORS header.
  const auto plain = get("/api/companies");
  EXPECT_EQ(plain->status, 200);
  EXPECT_FALSE(plain->has_header("Access-Control-Allow-Origin"));
}

TEST_F(Origins, HostMustNameThisMachine) {
  // The buffer is zeroed and one byte is kept back from gethostname, so the name stays
  // null-terminated even if it is truncated.
  char host_name[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(::gethostname(host_name, sizeof host_name - 1), 0);
  const int port = server_->port();
  // Accepted hosts are loopback with the port, localhost with or without it, the machine's own
  // host name, any 127.x address, and the bracketed IPv6 loopback.
  for (const std::string& host : {"127.0.0.1:" + std::to_string(port), "localhost:" + std::to_string(port),
                                  std::string("localhost"), std::string(host_name) + ":" + std::to_string(port),
                                  "127.0.0.2:" + std::to_string(port), "[::1]:" + std::to_string(port)}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(get("/api/companies", {{"Host", host}})->status, 200);
  }
  // The check matches the host as text, so a name that merely begins with a loopback address is
  // refused like any foreign name.
  for (const std::string& host : {std::string("evil.example"), "evil.example:" + std::to_string(port),
                                  std::string("127.0.0.1.nip.io"), std::string("tavrello.attacker.test")}) {
    SCOPED_TRACE(host);
    const auto result = get("/api/companies", {{"Host", host}});
    EXPECT_EQ(result->status, 403);
    EXPECT_EQ(envelopeOf(result)["message"], "This server only answers requests addressed to this computer.");
    // The page root is guarded as well, not only the API paths.
    EXPECT_EQ(get("/", {{"Host", host}})->status, 403);
  }
}
