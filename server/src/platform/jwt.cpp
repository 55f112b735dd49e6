/*
 * Signs and checks compact JWTs using HMAC-SHA256 only. verifyHs256 splits the token, checks the
 * header, then checks the signature over the header and payload text as received, and decodes the
 * payload last, so claims are never read from a token whose signature failed. Each failure maps to
 * a JwtProblem kind rather than an exception.
 */
#include "platform/jwt.hpp"

#include "platform/crypto.hpp"

namespace tavrello::platform {
namespace {

// A bad base64url part and JSON that is not an object both give nullopt, which callers report as
// Malformed.
std::optional<nlohmann::json> decodeJsonObject(std::string_view part) {
  auto bytes = base64UrlDecode(part);
  if (!bytes) return std::nullopt;
  auto value = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

bool headerNamesHs256(const nlohmann::json& header) {
  const auto alg = header.find("alg");
  if (alg == header.end() || !alg->is_string() || alg->get_ref<const std::string&>() != "HS256") return false;
  // "typ" is optional; when present it must say this is a plain JWT.
  const auto typ = header.find("typ");
  if (typ != header.end() && (!typ->is_string() || typ->get_ref<const std::string&>() != "JWT")) return false;
  // Extensions marked critical must be understood by the receiver; we know none.
  return !header.contains("crit");
}

}  // namespace

std::string signHs256(const nlohmann::json& payload, std::span<const unsigned char> key) {
  // The header never changes, so it is encoded once, on first use.
  static const std::string header = base64UrlEncode(asBytes(R"({"alg":"HS256","typ":"JWT"})"));
  std::string signing_input = header + "." + base64UrlEncode(asBytes(payload.dump()));
  const Sha256Mac mac = hmacSha256(key, signing_input);
  return signing_input + "." + base64UrlEncode(mac);
}

JwtVerification verifyHs256(std::string_view token, std::span<const unsigned char> key) {
  const auto first_dot = token.find('.');
  const auto second_dot = first_dot == std::string_view::npos ? first_dot : token.find('.', first_dot + 1);
  // Exactly two dots are required; "a.b" and "a.b.c.d" are both Malformed.
  if (second_dot == std::string_view::npos || token.find('.', second_dot + 1) != std::string_view::npos) {
    return {JwtProblem::Malformed, {}};
  }
  const std::string_view header_part = token.substr(0, first_dot);
  const std::string_view payload_part = token.substr(first_dot + 1, second_dot - first_dot - 1);
  const std::string_view signature_part = token.substr(second_dot + 1);

  const auto header = decodeJsonObject(header_part);
  if (!header) return {JwtProblem::Malformed, {}};
  // The algorithm is checked before any MAC work, so a token naming another algorithm, such as
  // "none", is UnsupportedAlgorithm.
  if (!headerNamesHs256(*header)) return {JwtProblem::UnsupportedAlgorithm, {}};

  const auto signature = base64UrlDecode(signature_part);
  if (!signature) return {JwtProblem::Malformed, {}};
  // The MAC is recomputed over the exact received bytes up to the second dot, not over a
  // re-encoding, and compared in constant time.
  const Sha256Mac expected = hmacSha256(key, token.substr(0, second_dot));
  if (!constantTimeEquals(*signature, expected)) return {JwtProblem::BadSignature, {}};

  auto payload = decodeJsonObject(payload_part);
  if (!payload) return {JwtProblem::Malformed, {}};
  return {JwtProblem::None, std::move(*payload)};
}

}  // namespace tavrello::platform
