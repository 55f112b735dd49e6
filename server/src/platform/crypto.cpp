#include "platform/crypto.hpp"

#include <sodium.h>

#include <stdexcept>

namespace tavrello::platform {
namespace {

std::string encodeWith(std::span<const unsigned char> bytes, int variant) {
  std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
  text.resize(text.size() - 1);  // drop the terminating NUL libsodium writes
  return text;
}

std::optional<Bytes> decodeWith(std::string_view text, int variant) {
  Bytes bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        variant) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace

void initialiseCrypto() {
  if (sodium_init() < 0) throw std::runtime_error("the cryptography library could not start");
}

Bytes randomBytes(std::size_t count) {
  Bytes bytes(count);
  randombytes_buf(bytes.data(), bytes.size());
  return bytes;
}

std::string base64Encode(std::span<const unsigned char> bytes) {
  return encodeWith(bytes, sodium_base64_VARIANT_ORIGINAL);
}

std::optional<Bytes> base64Decode(std::string_view text) {
  return decodeWith(text, sodium_base64_VARIANT_ORIGINAL);
}

std::string base64UrlEncode(std::span<const unsigned char> bytes) {
  return encodeWith(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::optional<Bytes> base64UrlDecode(std::string_view text) {
  return decodeWith(text, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

Sha256Mac hmacSha256(std::span<const unsigned char> key, std::string_view message) {
  // The streaming form takes keys of any length; the one-shot
  // crypto_auth_hmacsha256 insists on exactly 32 bytes.
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.data(), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  Sha256Mac mac{};
  crypto_auth_hmacsha256_final(&state, mac.data());
  sodium_memzero(&state, sizeof state);
  return mac;
}

bool constantTimeEquals(std::span<const unsigned char> a, std::span<const unsigned char> b) {
  if (a.size() != b.size()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tavrello::platform
