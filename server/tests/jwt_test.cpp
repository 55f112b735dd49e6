/*
 * Tests HS256 tokens at two levels: the platform functions that sign a JSON payload and verify a
 * token into a problem code plus payload, and SessionTokens, which mints and checks session claims
 * on top of them. The fixture initialises the crypto library once per suite and gives each test a
 * fresh random 32-byte key. A local helper signs any header text, so tests can build headers that
 * signHs256 would never write. Tables of tampered, oddly headed and broken tokens are each checked
 * against the one problem code they must produce. Times are passed in as plain seconds, so expiry
 * is tested without a clock.
 */
#include "platform/jwt.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include "app/session_tokens.hpp"
#include "platform/crypto.hpp"

namespace platform = tavrello::platform;
using tavrello::app::Session;
using tavrello::app::SessionTokens;
using nlohmann::json;

class Jwt : public ::testing::Test {
 protected:
  // Runs once, before any test object of the suite is built, so the key member below draws from an
  // already initialised library.
  static void SetUpTestSuite() { platform::initialiseCrypto(); }

  // Built anew for each test, so no test can pass on a key that another test made.
  const platform::Bytes key = platform::randomBytes(32);
};

namespace {

// Encodes the raw bytes of the text, so the header and payload segments carry exactly the JSON
// text given, byte for byte.
std::string b64url(std::string_view text) { return platform::base64UrlEncode(platform::asBytes(text)); }

// Signs header.payload with HMAC-SHA256 over an arbitrary header text.
std::string signWithHeader(const std::string& header, const std::string& payload, const platform::Bytes& key) {
  // The MAC input is the two encoded segments joined by a dot, the same text a verifier recomputes
  // the MAC over.
  const std::string input = b64url(header) + "." + b64url(payload);
  return input + "." + platform::base64UrlEncode(platform::hmacSha256(key, input));
}

}  // namespace

TEST_F(Jwt, AcceptsTheWidelyPublishedExampleToken) {
  // The HS256 example of RFC 7519's ecosystem (jwt.io), secret "your-256-bit-secret".
  const std::string token =
      "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
      "eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ."
      "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";
  // The secret is used as the raw bytes of the text, not decoded from base64 first.
  const auto result = platform::verifyHs256(token, platform::asBytes("your-256-bit-secret"));
  // ASSERT rather than EXPECT, so the payload is not read from a failed result.
  ASSERT_EQ(result.problem, platform::JwtProblem::None);
  EXPECT_EQ(result.payload["name"], "John Doe");
  EXPECT_EQ(result.payload["iat"], 1516239022);
}

TEST_F(Jwt, SignedTokensVerifyAndCarryThePayload) {
  const json payload = {{"sub", "asha"}, {"cid", 3}, {"exp", 2000000000}};
  const std::string token = platform::signHs256(payload, key);
  const auto result = platform::verifyHs256(token, key);
  ASSERT_EQ(result.problem, platform::JwtProblem::None);
  // Comparing the whole JSON shows that signing and verifying neither add nor drop a claim.
  EXPECT_EQ(result.payload, payload);
}

TEST_F(Jwt, RefusesTamperingWrongKeysAndOtherAlgorithms) {
  const std::string payload = R"({"sub":"asha","cid":3,"exp":2000000000})";
  const std::string good = signWithHeader(R"({"alg":"HS256","typ":"JWT"})", payload, key);
  // dot1 ends the header and dot2 starts the signature; both cut points are reused by the
  // malformed cases below.
  const auto dot1 = good.find('.');
  const auto dot2 = good.rfind('.');
  // Keeps the original header and signature but swaps in another payload, so only the MAC check
  // can catch it.
  const std::string forged_payload = good.substr(0, dot1 + 1) + b64url(R"({"sub":"boss","cid":3,"exp":2000000000})") +
                                     good.substr(dot2);
  // Change the signature's first character: every bit of it is significant
  // (the last one also carries padding bits that must stay zero).
  std::string flipped_signature = good;
  char& first_of_signature = flipped_signature[dot2 + 1];
  // Toggling between two letters always changes the character, even when it already was 'A'.
  first_of_signature = first_of_signature == 'A' ? 'B' : 'A';

  // HS512 with a real HMAC-SHA512 signature made with the right key.
  const std::string hs512_input = b64url(R"({"alg":"HS512","typ":"JWT"})") + "." + b64url(payload);
  unsigned char mac512[crypto_auth_hmacsha512_BYTES];
  crypto_auth_hmacsha512_state state;
  // The HS512 token carries a valid HMAC-SHA512 under the right key, so its rejection must come
  // from the algorithm check and not from a MAC mismatch.
  crypto_auth_hmacsha512_init(&state, key.data(), key.size());
  crypto_auth_hmacsha512_update(&state, reinterpret_cast<const unsigned char*>(hs512_input.data()),
                                hs512_input.size());
  crypto_auth_hmacsha512_final(&state, mac512);
  const std::string hs512 = hs512_input + "." + platform::base64UrlEncode(mac512);

  struct Case {
    const char* name;
    std::string token;
    platform::JwtProblem expected;
  };
  // Each token must fail with exactly this problem; "signed anyway" shows that a valid MAC does
  // not rescue a refused header, and "padded signature" shows that a trailing '=' makes the token
  // Malformed rather than a bad signature.
  const Case cases[] = {
      {"forged payload", forged_payload, platform::JwtProblem::BadSignature},
      {"flipped signature", flipped_signature, platform::JwtProblem::BadSignature},
      {"other key", signWithHeader(R"({"alg":"HS256"})", payload, platform::randomBytes(32)),
       platform::JwtProblem::BadSignature},
      {"alg none, no signature", b64url(R"({"alg":"none","typ":"JWT"})") + "." + b64url(payload) + ".",
       platform::JwtProblem::UnsupportedAlgorithm},
      {"alg none, signed anyway", signWithHeader(R"({"alg":"none"})", payload, key),
       platform::JwtProblem::UnsupportedAlgorithm},
      {"alg hs256 lower case", signWithHeader(R"({"alg":"hs256"})", payload, key),
       platform::JwtProblem::UnsupportedAlgorithm},
      {"HS512", hs512, platform::JwtProblem::UnsupportedAlgorithm},
      {"no alg", signWithHeader(R"({"typ":"JWT"})", payload, key), platform::JwtProblem::UnsupportedAlgorithm},
      {"typ JWE", signWithHeader(R"({"alg":"HS256","typ":"JWE"})", payload, key),
       platform::JwtProblem::UnsupportedAlgorithm},
      {"critical extension", signWithHeader(R"({"alg":"HS256","crit":["b64"],"b64":false})", payload, key),
       platform::JwtProblem::UnsupportedAlgorithm},
      {"two parts", good.substr(0, dot2), platform::JwtProblem::Malformed},
      {"four parts", good + ".x", platform::JwtProblem::Malformed},
      {"padded signature", good + "=", platform::JwtProblem::Malformed},
      {"header not JSON", b64url("hello") + good.substr(dot1), platform::JwtProblem::Malformed},
      {"payload not an object", signWithHeader(R"({"alg":"HS256"})", "[1,2]", key), platform::JwtProblem::Malformed},
      {"empty", "", platform::JwtProblem::Malformed},
  };
  for (const auto& c : cases) {
    // Names the case in any failure message, since all cases share one EXPECT.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::verifyHs256(c.token, key).problem, c.expected);
  }
  // A header without "typ" is fine.
  EXPECT_EQ(platform::verifyHs256(signWithHeader(R"({"alg":"HS256"})", payload, key), key).problem,
            platform::JwtProblem::None);
}

TEST_F(Jwt, SessionTokensRoundTripAndCheckClaims) {
  const SessionTokens tokens(key);
  const std::int64_t now = 1'700'000'000;
  // The fields are user, company id, role and expiry in seconds, matching the checks below; the
  // expiry is one hour after now.
  const Session session{"asha", 3, "Admin", now + 3600};
  const auto check = tokens.verify(tokens.mint(session, now), now);
  ASSERT_EQ(check.problem, SessionTokens::Problem::None);
  EXPECT_EQ(check.session->user, "asha");
  EXPECT_EQ(check.session->company_id, 3);
  EXPECT_EQ(check.session->role, "Admin");
  EXPECT_EQ(check.session->expires_at, now + 3600);
  // isAdmin is true for the role text "Admin".
  EXPECT_TRUE(check.session->isAdmin());

  // Expiry: good up to the second before exp.
  EXPECT_EQ(tokens.verify(tokens.mint(session, now), now + 3599).problem, SessionTokens::Problem::None);
  // At now + 3600 the clock equals exp, and that already counts as Expired, so a token is good
  // only while now is below exp.
  EXPECT_EQ(tokens.verify(tokens.mint(session, now), now + 3600).problem, SessionTokens::Problem::Expired);

  struct Case {
    const char* name;
    json claims;
    SessionTokens::Problem expected;
  };
  // The claims are signed directly with signHs256, bypassing mint, so verify meets values that
  // mint would never write: exp must be a number, sub a non-empty text, cid a non-zero number, and
  // role optional but text when present.
  const Case cases[] = {
      {"no exp", {{"sub", "asha"}, {"cid", 3}}, SessionTokens::Problem::MissingClaims},
      {"exp as text", {{"sub", "asha"}, {"cid", 3}, {"exp", "2000000000"}}, SessionTokens::Problem::MissingClaims},
      {"no sub", {{"cid", 3}, {"exp", now + 60}}, SessionTokens::Problem::MissingClaims},
      {"empty sub", {{"sub", ""}, {"cid", 3}, {"exp", now + 60}}, SessionTokens::Problem::MissingClaims},
      {"no cid", {{"sub", "asha"}, {"exp", now + 60}}, SessionTokens::Problem::MissingClaims},
      {"cid as text", {{"sub", "asha"}, {"cid", "3"}, {"exp", now + 60}}, SessionTokens::Problem::MissingClaims},
      {"cid zero", {{"sub", "asha"}, {"cid", 0}, {"exp", now + 60}}, SessionTokens::Problem::MissingClaims},
      {"role not text", {{"sub", "asha"}, {"cid", 3}, {"exp", now + 60}, {"role", 1}},
       SessionTokens::Problem::MissingClaims},
      {"expired", {{"sub", "asha"}, {"cid", 3}, {"exp", now - 1}}, SessionTokens::Problem::Expired},
      {"fractional exp", {{"sub", "asha"}, {"cid", 3}, {"exp", now + 0.5}}, SessionTokens::Problem::Expired},
      {"no role is fine", {{"sub", "asha"}, {"cid", 3}, {"exp", now + 60}}, SessionTokens::Problem::None},
      {"absurd exp", {{"sub", "asha"}, {"cid", 3}, {"exp", 1e300}}, SessionTokens::Problem::None},
      {"absurd past exp", {{"sub", "asha"}, {"cid", 3}, {"exp", -1e300}}, SessionTokens::Problem::Expired},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every token here has a valid signature under the same key, so each outcome comes from the
    // claim checks alone.
    EXPECT_EQ(tokens.verify(platform::signHs256(c.claims, key), now).problem, c.expected);
  }
  // An empty token is reported as Missing, apart from a three-part token that fails to decode,
  // which is Malformed.
  EXPECT_EQ(tokens.verify("", now).problem, SessionTokens::Problem::Missing);
  EXPECT_EQ(tokens.verify("a.b.c", now).problem, SessionTokens::Problem::Malformed);
  // The same session minted under this key but checked under another key gives BadSignature.
  EXPECT_EQ(SessionTokens(platform::randomBytes(32)).verify(tokens.mint(session, now), now).problem,
            SessionTokens::Problem::BadSignature);
}
