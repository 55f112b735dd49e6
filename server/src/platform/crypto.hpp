#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::platform {

using Bytes = std::vector<unsigned char>;
using Sha256Mac = std::array<unsigned char, 32>;

// Must run once before any other function here; safe to call again.
// Throws std::runtime_error when libsodium cannot start.
void initialiseCrypto();

Bytes randomBytes(std::size_t count);

// Standard alphabet with '=' padding (the installation file's keys).
std::string base64Encode(std::span<const unsigned char> bytes);
std::optional<Bytes> base64Decode(std::string_view text);

// URL-safe alphabet without padding, as JSON Web Tokens use it. Decoding is
// strict: padding, other alphabets and non-canonical trailing bits are
// refused, so one token has exactly one spelling.
std::string base64UrlEncode(std::span<const unsigned char> bytes);
std::optional<Bytes> base64UrlDecode(std::string_view text);

Sha256Mac hmacSha256(std::span<const unsigned char> key, std::string_view message);

// Compares in time independent of where the first difference is, so a
// caller guessing a MAC learns nothing from response times.
bool constantTimeEquals(std::span<const unsigned char> a, std::span<const unsigned char> b);

inline std::span<const unsigned char> asBytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

}  // namespace tavrello::platform
