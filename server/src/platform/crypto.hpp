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

// Secrets kept at rest (passwords of mail and portal accounts, API keys):
// authenticated encryption (XSalsa20-Poly1305, libsodium secretbox) under a
// 32-byte key with a fresh random nonce per value. The sealed form is text:
// "enc1:" + base64(nonce || ciphertext).
std::string sealSecret(std::span<const unsigned char> key, std::string_view plain_text);
// The plain text, or absent when the text is not sealed, was sealed under
// another key, or was altered.
std::optional<std::string> openSecret(std::span<const unsigned char> key, std::string_view sealed);
bool looksSealed(std::string_view text);

// SHA-256, fed in pieces (a backup's database is hashed while it streams).
class Sha256 {
 public:
  Sha256();
  void update(std::span<const unsigned char> bytes);
  void update(std::string_view text);
  std::string hexDigest();  // lower-case hex; call once

 private:
  alignas(64) unsigned char state_[256];
};

inline std::span<const unsigned char> asBytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

}  // namespace tavrello::platform
