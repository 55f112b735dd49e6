/*
 * A thin layer over libsodium: base64 in two alphabets, random bytes, HMAC-SHA-256, constant-time
 * comparison, secretbox sealing of stored secrets and streaming SHA-256. sealSecret and openSecret
 * mirror each other through base64Encode, base64Decode and the "enc1:" prefix. Sha256 holds
 * libsodium's hash state in a fixed, aligned byte buffer whose size a static_assert checks.
 * initialiseCrypto must succeed before the rest is used.
 */
#include "platform/crypto.hpp"

#include <sodium.h>

#include <stdexcept>

namespace tavrello::platform {
namespace {

std::string encodeWith(std::span<const unsigned char> bytes, int variant) {
  // The length libsodium reports counts a terminating NUL, so 3 bytes give 4 characters plus 1.
  std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
  text.resize(text.size() - 1);  // drop the terminating NUL libsodium writes
  return text;
}

std::optional<Bytes> decodeWith(std::string_view text, int variant) {
  // Every 4 characters decode to at most 3 bytes; the extra 3 cover an unpadded tail, e.g. 6
  // URL-safe characters give 4 bytes within the 6 reserved.
  Bytes bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // With no characters to ignore, whitespace or any character outside the alphabet fails; the end
  // check also refuses text where decoding stopped early.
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
  // The state holds material derived from the key, so it is wiped before the stack frame is left.
  sodium_memzero(&state, sizeof state);
  return mac;
}

bool constantTimeEquals(std::span<const unsigned char> a, std::span<const unsigned char> b) {
  // Differing lengths return at once; only equal-length contents go through the constant-time
  // comparison.
  if (a.size() != b.size()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

namespace {
constexpr std::string_view kSealedPrefix = "enc1:";
// Sha256 keeps this state in its 256-byte, 64-aligned buffer; the build fails if the library's
// state needs more.
static_assert(sizeof(crypto_hash_sha256_state) <= 256 && alignof(crypto_hash_sha256_state) <= 64);
}  // namespace

bool looksSealed(std::string_view text) { return text.starts_with(kSealedPrefix); }

std::string sealSecret(std::span<const unsigned char> key, std::string_view plain_text) {
  if (key.size() != crypto_secretbox_KEYBYTES) throw std::invalid_argument("secret key must be 32 bytes");
  // The layout is nonce, then the MAC and ciphertext as crypto_secretbox_easy writes them: 24 + 16
  // + n bytes.
  Bytes sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain_text.size());
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  // The random nonce at the front of the buffer is also the nonce argument, so the stored nonce is
  // the one used.
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain_text.data()), plain_text.size(), sealed.data(),
                        key.data());
  return std::string(kSealedPrefix) + base64Encode(sealed);
}

std::optional<std::string> openSecret(std::span<const unsigned char> key, std::string_view sealed) {
  if (key.size() != crypto_secretbox_KEYBYTES || !looksSealed(sealed)) return std::nullopt;
  const auto bytes = base64Decode(sealed.substr(kSealedPrefix.size()));
  // Anything shorter than nonce plus MAC cannot be a sealed value; the check also keeps the
  // subtraction below from wrapping.
  if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  std::string plain(bytes->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // Fails when the MAC does not verify: a wrong key or altered bytes.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 bytes->data() + crypto_secretbox_NONCEBYTES,
                                 bytes->size() - crypto_secretbox_NONCEBYTES, bytes->data(), key.data()) != 0) {
    return std::nullopt;
  }
  return plain;
}

Sha256::Sha256() { crypto_hash_sha256_init(reinterpret_cast<crypto_hash_sha256_state*>(state_)); }

void Sha256::update(std::span<const unsigned char> bytes) {
  crypto_hash_sha256_update(reinterpret_cast<crypto_hash_sha256_state*>(state_), bytes.data(), bytes.size());
}

void Sha256::update(std::string_view text) { update(asBytes(text)); }

// Finalises the state in place, which is why the header allows one call.
std::string Sha256::hexDigest() {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(reinterpret_cast<crypto_hash_sha256_state*>(state_), digest);
  // Two hex characters per byte plus the NUL that sodium_bin2hex writes.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace tavrello::platform
