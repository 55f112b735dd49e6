/*
 * Turns session records into signed HS256 tokens and back again. mint packs a Session into a
 * payload and signs it with the key held since construction. verify checks the signature first,
 * then reads the claims through sessionFromClaims, then tests the expiry. A token yields a Session
 * only when all three steps pass, and each failure maps to exactly one Problem with no session.
 */
#include "app/session_tokens.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/jwt.hpp"

namespace tavrello::app {
namespace {

// Rejects the payload unless sub is a non-empty string, cid is a positive integer and exp is a
// finite number. role may be absent, which leaves an empty role, but when present it must be a
// string.
std::optional<Session> sessionFromClaims(const nlohmann::json& claims) {
  const auto sub = claims.find("sub");
  const auto cid = claims.find("cid");
  const auto exp = claims.find("exp");
  if (sub == claims.end() || !sub->is_string() || sub->get_ref<const std::string&>().empty()) return std::nullopt;
  if (cid == claims.end() || !cid->is_number_integer() || cid->get<std::int64_t>() <= 0) return std::nullopt;
  if (exp == claims.end() || !exp->is_number() || !std::isfinite(exp->get<double>())) return std::nullopt;
  Session session;
  session.user = sub->get<std::string>();
  session.company_id = cid->get<std::int64_t>();
  // NumericDate may carry a fraction; the whole second before it is the
  // last second the token is good for.
  // Clamped so an absurd exp (1e300) cannot overflow the conversion.
  constexpr double kFarFuture = 9.0e15;
  // For exp 1700000000.9 this stores 1700000000, and verify then treats now = 1700000000 as
  // expired.
  session.expires_at = static_cast<std::int64_t>(std::floor(std::clamp(exp->get<double>(), -kFarFuture, kFarFuture)));
  if (const auto role = claims.find("role"); role != claims.end()) {
    if (!role->is_string()) return std::nullopt;
    session.role = role->get<std::string>();
  }
  return session;
}

}  // namespace

std::string SessionTokens::mint(const Session& session, std::int64_t issued_at) const {
  const nlohmann::json payload = {
      {"sub", session.user}, {"cid", session.company_id}, {"role", session.role},
      {"iat", issued_at},    {"exp", session.expires_at},
  };
  // role is always written, even when empty, and exp is the integer expires_at, so verify reads
  // back exactly the second stored here.
  return platform::signHs256(payload, key_);
}

SessionTokens::Check SessionTokens::verify(std::string_view token, std::int64_t now_unix_seconds) const {
  // An empty token is reported as Missing without touching the key or the signature code.
  if (token.empty()) return {Problem::Missing, std::nullopt};
  const auto verified = platform::verifyHs256(token, key_);
  switch (verified.problem) {
    case platform::JwtProblem::None:
      break;
    case platform::JwtProblem::Malformed:
      return {Problem::Malformed, std::nullopt};
    case platform::JwtProblem::UnsupportedAlgorithm:
      return {Problem::WrongAlgorithm, std::nullopt};
    case platform::JwtProblem::BadSignature:
      return {Problem::BadSignature, std::nullopt};
  }
  auto session = sessionFromClaims(verified.payload);
  if (!session) return {Problem::MissingClaims, std::nullopt};
  // Claims are read only after the signature passed, so an unsigned payload never reaches this
  // expiry test.
  if (now_unix_seconds >= session->expires_at) return {Problem::Expired, std::nullopt};
  return {Problem::None, std::move(session)};
}

}  // namespace tavrello::app
