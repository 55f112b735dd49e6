#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>

namespace tavrello::platform {

// Compact JSON Web Tokens signed with HMAC-SHA256 ("HS256"), written here
// rather than taken from a library so that no other algorithm, and in
// particular no unsigned "alg":"none" token, can ever be accepted.

enum class JwtProblem {
  None,
  Malformed,             // not three base64url parts, or header/payload not JSON objects
  UnsupportedAlgorithm,  // header alg is anything but "HS256" (incl. "none", "HS512")
  BadSignature,
};

struct JwtVerification {
  JwtProblem problem = JwtProblem::Malformed;
  nlohmann::json payload;  // the claims object when problem == None
};

std::string signHs256(const nlohmann::json& payload, std::span<const unsigned char> key);

// Checks form, algorithm and signature only; claims such as "exp" are the
// caller's business.
JwtVerification verifyHs256(std::string_view token, std::span<const unsigned char> key);

}  // namespace tavrello::platform
